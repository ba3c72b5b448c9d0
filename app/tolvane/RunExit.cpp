/*
 * Ends a run with its exit code and checks the values of command line options. FinishRun saves
 * first, then closes the sound, and lets the earliest failure decide the code. Each parser returns
 * nullopt for text it does not accept in full, and the validators built on them turn that into a
 * message, so the option check and later parsing follow the same rules.
 */
#include "app/tolvane/RunExit.h"

#include "engine/audio/AudioSystem.h"
#include "game/data/DataController.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace Tolvane::App {

int FinishRun(Scripts::Main::GameRuntime& runtime, int runExitCode, std::ostream& errors) {
    int code = runExitCode;
    if (auto* data = runtime.Container().TryResolve<Scripts::Controllers::Data::DataController>()) {
        if (!data->SaveBeforeExit()) {
            errors << "tolvane: the game ends with progress that could not be saved: " << data->SaveFailure()
                   << "\n";
            // Only a code of 0 is replaced, here and below, so the first failure wins. A good run
            // whose save and sound file both fail returns 3, not 1, though both messages are
            // written.
            if (code == 0) {
                code = kExitUnsavedProgress;
            }
        }
    }
    if (auto* audio = runtime.Audio()) {
        // Completes the WAV file now, so that a full disk shows in the exit code.
        audio->Shutdown();
        if (!audio->Capture().Error().empty()) {
            errors << "tolvane: " << audio->Capture().Error() << "\n";
            if (code == 0) {
                code = 1;
            }
        }
    }
    return code;
}

std::optional<double> ParseRunSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading blanks. Comparing stop with end rejects
    // leftovers: "5s" stops at the s. "1e308" parses, but fails the upper limit.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 ||
        value > kMaxRunSeconds) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator RunSecondsValidator() {
    return CLI::Validator(
        [](std::string& text) {
            // CLI11 takes an empty string as accepted and any other as the error to show.
            return ParseRunSeconds(text) ? std::string()
                                         : std::string("expects a number of seconds from 0 to 86400");
        },
        "SECONDS");
}

CLI::Validator NonEmptyFolderValidator() {
    return CLI::Validator(
        [](std::string& text) {
            return text.empty() ? std::string("must name a folder, not be empty") : std::string();
        },
        "FOLDER");
}

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    WindowSize size;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // For "540x960" cross is 3: the width is read from characters 0 to 2, the height from 4 to 6.
    const auto [wStop, wError] = std::from_chars(begin, begin + cross, size.width);
    const auto [hStop, hError] = std::from_chars(begin + cross + 1, end, size.height);
    // Both numbers must fill their part completely. "540x" has no digits for the height, and
    // "540x960x2" stops at the second x, so both are refused.
    if (wError != std::errc() || hError != std::errc() || wStop != begin + cross || hStop != end) {
        return std::nullopt;
    }
    const auto inRange = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    // Checked after parsing, so negative numbers, which from_chars accepts, are refused here.
    if (!inRange(size.width) || !inRange(size.height)) {
        return std::nullopt;
    }
    return size;
}

CLI::Validator WindowSizeValidator() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseWindowSize(text)
                       ? std::string()
                       : std::string("expects WxH, each side from 64 to 8192, e.g. 540x960");
        },
        "WxH");
}

} // namespace Tolvane::App
