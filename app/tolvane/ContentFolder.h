// Finding the game's authored content: the folder given, the installed one, or the build's source tree.
#pragma once

#include <filesystem>
#include <string>

namespace Tolvane::App {

// Where one build of the game may find its content.
struct ContentPlaces {
    // The running program, its links resolved.
    std::filesystem::path executable;
    // The folder the build writes its executables to, and the source tree's
    // content folder that build reads.
    std::filesystem::path buildBinFolder;
    std::filesystem::path sourceContent;
    // From the folder of an installed executable to the game's data folder
    // (`../share/tolvane` for the usual bin and share folders).
    std::filesystem::path installedData;
};

// The content folder to use. A folder given on the command line always wins.
// Otherwise an installed game reads `<executable folder>/<installedData>/content`,
// and the executable in the build folder reads the source tree's content; an
// executable elsewhere whose installed content is missing still gets the
// installed path, so the error names the folder that should be there instead of
// quietly reading a source tree.
std::filesystem::path ResolveContentFolder(const std::string& given, const ContentPlaces& places);

// The running program from /proc/self/exe, else (no /proc, as in a bare
// chroot) from ExecutableFromCommand(argv0, $PATH).
std::filesystem::path RunningExecutable(const char* argv0);

// The program a command line's first word names: a bare name is looked up in
// the folders of `pathVariable` (colon-separated, as the shell does), then the
// result is made absolute with its links resolved. Empty for an empty word.
std::filesystem::path ExecutableFromCommand(const std::string& argv0, const char* pathVariable);

} // namespace Tolvane::App
