/*
 * Plays a text script against a running game and stops at the first step that fails. Run reads and
 * numbers the lines, RunLine parses the arguments and picks the action, and a failing step throws
 * StepError, which Run turns into a message, a trace entry and an exit code. Game time advances
 * only in commands that step the platform, so the game stands still between lines. Clicks are
 * injected as pointer input once ClickPoint has found the element reachable, while cell taps are
 * handed straight to the grid object.
 */
#include "game/main/ScriptDriver.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/frame/StateController.h"
#include "game/levels/format/LevelDefinition.h"
#include "game/main/GameTrace.h"
#include "game/main/LevelPlayer.h"
#include "game/ui/UIName.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Tolvane::Scripts::Main {

using namespace Tolvane::Scripts;

namespace {

constexpr double kDefaultStateTimeout = 30.0;
// A script cannot make the game run for ever.
constexpr double kLongestWait = 24.0 * 3600.0;

// The object counts as within itself, and a null object is within nothing.
bool IsWithin(const Engine::SceneObject* object, const Engine::SceneObject& ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

ScriptDriver::ScriptDriver(GameRuntime& runtime, Engine::HeadlessPlatform& platform,
                           Engine::Vector2 screenSize, ScreenshotWriter screenshot, GameTrace* trace)
    : m_runtime(runtime), m_platform(platform), m_screenSize(screenSize), m_screenshot(std::move(screenshot)),
      m_trace(trace) {}

int ScriptDriver::Run(std::istream& script, const std::string& scriptName, std::ostream& out,
                      std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // The carriage return is in the set so that an empty line of a file with Windows line
        // endings still counts as blank.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream args(line);
        std::string command;
        args >> command;
        try {
            RunLine(command, args, out);
        } catch (const StepError& error) {
            err << scriptName << ":" << number << ": " << line.substr(first) << ": " << error.message << "\n";
            if (m_trace != nullptr) {
                m_trace->Write("script-failed", {{"line", number}, {"message", error.message}});
            }
            return kScriptFailed;
        }
        // Checked after every command, not just "back", because a click can lead to quitting too.
        // The remaining lines are dropped and the run still counts as passed.
        if (m_runtime.Back().QuitRequested()) {
            out << "script: the player left the game at line " << number << "\n";
            return 0;
        }
    }
    return 0;
}

void ScriptDriver::RunLine(const std::string& command, std::istringstream& args, std::ostream& out) {
    auto readNumber = [&args](const char* what) {
        double value = 0.0;
        // Non-finite values are refused here because comparisons with NaN are false, which would
        // let one through the range checks of the callers.
        if (!(args >> value) || !std::isfinite(value)) {
            throw StepError{std::string("expects ") + what};
        }
        return value;
    };
    if (command == "wait") {
        const double seconds = readNumber("a number of seconds");
        if (seconds < 0.0 || seconds > kLongestWait) {
            throw StepError{"the wait must be between 0 s and 24 h"};
        }
        m_platform.StepSeconds(seconds);
    } else if (command == "until-state") {
        std::string name;
        if (!(args >> name)) {
            throw StepError{"expects a state name"};
        }
        double timeout = kDefaultStateTimeout;
        // Skipping blanks first tells a missing limit from a bad one: "until-state Map" keeps the
        // default, "until-state Map 5" reads 5, and "until-state Map x" fails the step.
        if (args >> std::ws && !args.eof()) {
            timeout = readNumber("a time limit in seconds");
        }
        Controllers::StateController* states = m_runtime.States();
        if (states == nullptr) {
            throw StepError{"this run has no state machine"};
        }
        auto entered = [states, &name] { return states->EnteredState() == name; };
        // A state that is already entered passes without running a frame. The clamp turns a
        // negative limit into 0 and caps a huge one at a day.
        if (!entered() && !m_platform.StepUntil(entered, std::clamp(timeout, 0.0, kLongestWait))) {
            throw StepError{
                "state " + name + " not reached within " + std::to_string(timeout) + " s (the game is in " +
                (states->EnteredState().empty() ? std::string("no state") : states->EnteredState()) + ")"};
        }
    } else if (command == "click") {
        std::string name;
        if (!(args >> name)) {
            throw StepError{"expects an element name"};
        }
        Click(name);
    } else if (command == "tap-cell") {
        std::string cell;
        if (!(args >> cell)) {
            throw StepError{"expects a cell as L:R:C"};
        }
        TapCell(cell);
    } else if (command == "swipe") {
        Swipe(static_cast<float>(readNumber("a distance in pixels")));
    } else if (command == "back") {
        m_runtime.Back().Press();
        // One frame lets the game act on the key before the next line runs.
        m_platform.StepFrame();
    } else if (command == "screenshot") {
        std::string path;
        if (!(args >> path)) {
            throw StepError{"expects a file name"};
        }
        // A driver built without a writer fails the step, so a script cannot pass while its
        // pictures are missing.
        if (!m_screenshot || !m_screenshot(path)) {
            throw StepError{"could not write the screenshot " + path};
        }
    } else if (command == "ui") {
        for (const std::string& name : ClickableNames()) {
            out << name << "\n";
        }
    } else {
        throw StepError{"unknown command '" + command + "'"};
    }
}

// The checks go from existence to visibility, state, position and cover, so the error names the
// first thing in the way.
Engine::Vector2 ScriptDriver::ClickPoint(const std::string& name) {
    auto* ui = m_runtime.Scene().TryService<Engine::UI::UISystem>();
    if (ui == nullptr) {
        throw StepError{"this run has no interface"};
    }
    // Both the rectangle and the raycast below depend on layout, which may be stale if something
    // changed since the last frame.
    ui->UpdateLayout();
    UI::UIName* found = nullptr;
    for (UI::UIName* element : m_runtime.Scene().FindAll<UI::UIName>(true)) {
        if (element->m_name == name) {
            // A shown one wins over a hidden one of the same name.
            if (found == nullptr || element->GetObject().ActiveInHierarchy()) {
                found = element;
            }
        }
    }
    if (found == nullptr) {
        throw StepError{"no element " + name + " on screen"};
    }
    Engine::SceneObject& object = found->GetObject();
    if (!object.ActiveInHierarchy()) {
        throw StepError{name + " is hidden"};
    }
    auto* selectable = object.GetComponent<Engine::UI::Selectable>();
    if (selectable == nullptr || !selectable->IsActiveAndEnabled() || !selectable->IsInteractable()) {
        throw StepError{name + " is not interactable"};
    }
    auto* rect = object.GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) {
        throw StepError{name + " has no place on screen"};
    }
    const Engine::UI::Rect area = rect->WorldRect();
    const Engine::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // Only the centre has to be on screen, so an element cut off at the edge can still be clicked.
    // A rectangle at (100, 200) of 80 x 40 is clicked at (140, 220).
    if (centre.x < 0 || centre.y < 0 || centre.x > m_screenSize.x || centre.y > m_screenSize.y) {
        throw StepError{name + " lies off the screen"};
    }
    Engine::UI::Graphic* hit = ui->Raycast(centre);
    // The topmost graphic is often a child, such as the label on a button, so a hit anywhere below
    // the element counts.
    if (hit == nullptr || !IsWithin(&hit->GetObject(), object)) {
        throw StepError{name + " is covered by " +
                        (hit != nullptr ? hit->GetObject().Name() : std::string("nothing"))};
    }
    return centre;
}

void ScriptDriver::Click(const std::string& name) {
    const Engine::Vector2 point = ClickPoint(name);
    m_platform.InjectTap(point);
    // The frames let the injected tap be handled before the next line looks at the result.
    m_platform.StepFrames(3);
}

void ScriptDriver::TapCell(const std::string& cell) {
    const auto tap = Levels::ParseTapPosition(cell);
    if (!tap) {
        throw StepError{"expects a cell as L:R:C, e.g. 0:1:2"};
    }
    // Qualified because the member of the same name hides the free function. This route skips the
    // pointer and the UI, so a panel lying over the cell does not block the tap.
    if (!Scripts::Main::TapCell(m_runtime, *tap)) {
        throw StepError{"nothing tappable in cell " + cell};
    }
    m_platform.StepFrame();
}

void ScriptDriver::Swipe(float dx) {
    constexpr int kSteps = 12;
    // The drag is centred on the screen: at width 540 a swipe of 120 runs from x = 210 to 330 in
    // steps of 10. A negative distance starts on the right and goes left.
    const Engine::Vector2 start{m_screenSize.x * 0.5f - dx * 0.5f, m_screenSize.y * 0.5f};
    for (int i = 0; i <= kSteps; ++i) {
        const float along = static_cast<float>(i) / kSteps;
        m_platform.InjectPointer({start.x + dx * along, start.y}, true);
    }
    m_platform.InjectPointer({start.x + dx, start.y}, false);
    // The loop injects 13 pressed points and the release makes 14, so these 15 frames leave one to
    // spare.
    m_platform.StepFrames(kSteps + 3);
}

std::vector<std::string> ScriptDriver::ClickableNames() {
    std::vector<std::string> names;
    for (UI::UIName* element : m_runtime.Scene().FindAll<UI::UIName>(false)) {
        try {
            // Uses the same test as a click, so a name listed here is one that "click" would
            // accept at this moment. A thrown StepError just leaves the element out.
            ClickPoint(element->m_name);
            names.push_back(element->m_name);
        } catch (const StepError&) {
        }
    }
    // Elements may share a name, and sorting puts equal names side by side, which unique needs. It
    // also gives the printed list a steady order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace Tolvane::Scripts::Main
