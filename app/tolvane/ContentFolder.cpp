#include "app/tolvane/ContentFolder.h"

#include <system_error>

namespace Tolvane::App {

namespace {

bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "levels" / "catalogue.json", error);
}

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
    const std::filesystem::path installed = (folder / places.installedData / "content").lexically_normal();
    if (HoldsContent(installed)) {
        return installed;
    }
    if (!places.buildBinFolder.empty() && SameFolder(folder, places.buildBinFolder)) {
        return places.sourceContent;
    }
    return installed;
}

std::filesystem::path RunningExecutable(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self;
    }
    if (argv0 == nullptr || *argv0 == '\0') {
        return {};
    }
    const std::filesystem::path given(argv0);
    self = std::filesystem::weakly_canonical(std::filesystem::absolute(given, error), error);
    return error ? given : self;
}

} // namespace Tolvane::App
