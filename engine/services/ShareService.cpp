/*
 * Shares a picture on the desktop by saving a copy of it. Share reads the file, takes the folder
 * from PicturesFolder and the name from StampedName, writes the copy and reports through the
 * callback. Errors travel as exceptions inside Share and come out as a Failed result.
 */
#include "engine/services/ShareService.h"

#include "engine/services/Clock.h"
#include "engine/services/Files.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace Tolvane::Engine {

namespace {
std::optional<std::string> ReadProcessVariable(const char* name) {
    // A variable that is set but empty counts as unset, so PicturesFolder moves on to its next
    // choice instead of building a relative path.
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        return std::string(value);
    }
    return std::nullopt;
}
} // namespace

// Keeps a reference to the clock, which must therefore outlive the service. An empty Environment
// is replaced by the process reader above.
DesktopShareService::DesktopShareService(std::filesystem::path fallbackFolder, const Clock& clock,
                                         Environment environment)
    : m_fallbackFolder(std::move(fallbackFolder)), m_clock(clock),
      m_environment(environment ? std::move(environment) : Environment(&ReadProcessVariable)) {}

std::filesystem::path DesktopShareService::PicturesFolder() const {
    if (const auto pictures = m_environment("XDG_PICTURES_DIR")) {
        return std::filesystem::path(*pictures) / "Tolvane";
    }
    if (const auto home = m_environment("HOME")) {
        return std::filesystem::path(*home) / "Pictures" / "Tolvane";
    }
    return m_fallbackFolder;
}

std::string DesktopShareService::StampedName(const std::filesystem::path& source) const {
    const std::filesystem::path name = source.filename();
    std::string stem = name.stem().string();
    if (stem.empty()) {
        stem = "tolvane";
    }
    // A source named "shot" without an extension is saved as .png; "shot.jpg" keeps .jpg.
    const std::string extension = name.has_extension() ? name.extension().string() : std::string(".png");
    return stem + "-" + FormatUtcCompact(m_clock.UtcNow()) + extension;
}

void DesktopShareService::Share(const ShareRequest& request, Callback onResult) {
    ShareResult result;
    try {
        const auto bytes = ReadWholeFile(request.file);
        if (!bytes) {
            throw std::runtime_error("cannot read " + request.file.string());
        }
        const std::filesystem::path folder = PicturesFolder();
        EnsureFolder(folder);
        // A second share in the same second gets "-1", "-2"… rather than replacing the first copy.
        result.savedTo = WriteNewFileDurably(folder / StampedName(request.file), *bytes);
        result.outcome = ShareResult::Outcome::Shared;
    } catch (const std::exception& error) {
        result.outcome = ShareResult::Outcome::Failed;
        result.savedTo.clear();
        result.error = error.what();
    }
    // This runs outside the try block, so an exception thrown by the callback is not recorded as a
    // failed share.
    if (onResult) {
        onResult(result);
    }
}

} // namespace Tolvane::Engine
