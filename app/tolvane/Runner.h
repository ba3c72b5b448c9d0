#pragma once

#include "game/main/GameRuntime.h"

#include <string>

namespace Tolvane::App {

struct RunOptions {
    // Stop after this much game time; 0 runs until the window closes.
    double seconds = 0.0;
    // Write the last frame to this PNG file.
    std::string screenshot;
    // Drive the run from this script (headless), writing a trace when asked.
    std::string script;
    std::string trace;
    // The window's size in points, and the frame size of headless pictures.
    int width = 540;
    int height = 960;
};

// Runs the game in a window (mouse and touch as the touch, Esc quits, F11
// toggles full screen). Returns the process exit code.
int RunWindow(Scripts::Main::GameRuntime& runtime, const RunOptions& options);
// Runs the game on the simulated clock without showing anything; with a
// screenshot asked for, the last frame is drawn offscreen and written.
int RunHeadless(Scripts::Main::GameRuntime& runtime, const RunOptions& options);

} // namespace Tolvane::App
