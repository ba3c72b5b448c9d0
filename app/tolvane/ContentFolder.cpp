/*
 * Picks the content folder from the place of the running program, and finds that program.
 * RunningExecutable asks the system first and falls back to searching the PATH; the parent folder
 * of an executable path then decides between installed and source content in ResolveContentFolder.
 * File system errors are taken as "not found" instead of being thrown, so each function returns a
 * path, possibly one that does not exist.
 */
#include "app/tolvane/ContentFolder.h"

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace Tolvane::App {

namespace {

bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "levels" / "catalogue.json", error);
}

// Compares the folders themselves, not their spelling, so links and different paths to one folder
// match. A folder that does not exist matches nothing.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

} // namespace

std::filesystem::path ResolveContentFolder(const std::string& given, const ContentPlaces& places) {
    if (!given.empty()) {
        return given;
    }
    const std::filesystem::path folder = places.executable.parent_path();
    // For /usr/bin and ../share/tolvane this gives /usr/share/tolvane/content; normalising works
    // on the text alone, so the folder need not exist.
    const std::filesystem::path installed = (folder / places.installedData / "content").lexically_normal();
    if (HoldsContent(installed)) {
        return installed;
    }
    if (!places.buildBinFolder.empty() && SameFolder(folder, places.buildBinFolder)) {
        return places.sourceContent;
    }
    return installed;
}

std::filesystem::path ExecutableFromCommand(const std::string& argv0, const char* pathVariable) {
    if (argv0.empty()) {
        return {};
    }
    std::error_code error;
    std::filesystem::path found = argv0;
    // Started by name alone: the shell found it on the PATH, so look there too.
    if (argv0.find('/') == std::string::npos && pathVariable != nullptr) {
        std::string_view folders(pathVariable);
        // Takes one entry per round. An empty entry means the current folder, as in a shell:
        // "/a::/b" tries /a, then ., then /b.
        while (true) {
            const std::size_t colon = folders.find(':');
            const std::string_view folder = folders.substr(0, colon);
            const std::filesystem::path candidate =
                std::filesystem::path(folder.empty() ? "." : std::string(folder)) / argv0;
            // Folders can carry the execute permission too, hence the second test.
            if (::access(candidate.c_str(), X_OK) == 0 &&
                std::filesystem::is_regular_file(candidate, error)) {
                found = candidate;
                break;
            }
            if (colon == std::string_view::npos) {
                break;
            }
            folders.remove_prefix(colon + 1);
        }
    }
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(found, error), error);
    // If the path cannot be resolved, the unresolved one is still returned.
    return error ? found : resolved;
}

std::filesystem::path RunningExecutable(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self;
    }
    return ExecutableFromCommand(argv0 == nullptr ? std::string() : std::string(argv0), std::getenv("PATH"));
}

} // namespace Tolvane::App
