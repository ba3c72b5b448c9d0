// Drives a whole game from a text script: waits, state checks, clicks, taps, swipes, screenshots.
#pragma once

#include "engine/core/MathTypes.h"
#include "game/main/BackAction.h"
#include "game/main/GameRuntime.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Tolvane::Engine {
class HeadlessPlatform;
}

namespace Tolvane::Scripts::Main {

class GameTrace;

// One command a line (blank lines and lines starting with # are skipped):
//   wait S                    run S seconds of game time
//   until-state NAME [S]      run until the game has entered state NAME (default limit 30 s)
//   click NAME                click the named element ("ReturnPanel/returnButton", "MapPoint[0]")
//   tap-cell L:R:C            tap the first tappable object of that cell of the level
//   swipe DX                  drag across the middle of the screen by DX pixels
//   back                      press the back key
//   screenshot FILE           write the current frame as a PNG
//   ui                        print the names of the clickable elements on screen
// A step that fails (a state not reached in time, an element missing, hidden
// or not interactable) stops the run with a message naming the line.
class ScriptDriver {
public:
    // Draws the current frame to a PNG file; false (with a message) when it cannot.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;

    ScriptDriver(GameRuntime& runtime, Engine::HeadlessPlatform& platform, Engine::Vector2 screenSize,
                 ScreenshotWriter screenshot, GameTrace* trace = nullptr);

    // The exit code of a run whose script failed (the runner's other codes: 1
    // failure, 3 unsaved progress, 4 data folder in use).
    static constexpr int kScriptFailed = 5;

    // Runs every line; returns 0 when all passed, else kScriptFailed after the message on `err`.
    int Run(std::istream& script, const std::string& scriptName, std::ostream& out, std::ostream& err);

    // The clickable elements on screen now: named, active, interactable and not covered.
    std::vector<std::string> ClickableNames();
    bool QuitRequested() const { return m_runtime.Back().QuitRequested(); }

private:
    struct StepError {
        std::string message;
    };
    void RunLine(const std::string& command, std::istringstream& args, std::ostream& out);
    void Click(const std::string& name);
    void TapCell(const std::string& cell);
    void Swipe(float dx);
    // Where the element is clicked, or a StepError saying why it cannot be.
    Engine::Vector2 ClickPoint(const std::string& name);

    GameRuntime& m_runtime;
    Engine::HeadlessPlatform& m_platform;
    Engine::Vector2 m_screenSize;
    ScreenshotWriter m_screenshot;
    GameTrace* m_trace;
};

} // namespace Tolvane::Scripts::Main
