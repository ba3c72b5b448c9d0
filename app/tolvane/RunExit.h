// What ends a run of the desktop runner: the last save, the sound file, and the exit code they give.
#pragma once

#include "game/main/GameRuntime.h"

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>

namespace Tolvane::App {

// Exit codes of the runner beyond 0 (success) and 1 (the run failed).
inline constexpr int kExitUnsavedProgress = 3;
inline constexpr int kExitFolderInUse = 4;

// Finishes a run that returned `runExitCode`: saves what could not be saved
// yet (one more try), completes the --audio-out file, and reports to `errors`
// each thing that failed. Returns the run's code when it already failed, else
// kExitUnsavedProgress when progress stays unsaved, else 1 when the sound file
// could not be written, else 0.
int FinishRun(Scripts::Main::GameRuntime& runtime, int runExitCode, std::ostream& errors);

// `--seconds`: a finite number of game seconds from 0 to kMaxRunSeconds;
// nullopt for anything else (nan, inf, 1e308, text).
inline constexpr double kMaxRunSeconds = 24.0 * 3600.0;
std::optional<double> ParseRunSeconds(const std::string& text);
// The checks of --seconds (ParseRunSeconds) and --data-dir (not empty: an
// empty folder name would quietly mean the player's own save folder).
CLI::Validator RunSecondsValidator();
CLI::Validator NonEmptyFolderValidator();

// `--size WxH`: a window of W by H points, each from kMinWindowSide to
// kMaxWindowSide; nullopt for anything else ("540x", "0x960", "540*960").
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;
struct WindowSize {
    int width = 540;
    int height = 960;
};
std::optional<WindowSize> ParseWindowSize(const std::string& text);
CLI::Validator WindowSizeValidator();

} // namespace Tolvane::App
