// What the back key (Esc on the desktop, back on a phone) does on each screen.
#pragma once

#include "game/main/GameRuntime.h"

#include <functional>

namespace Tolvane::Scripts::Main {

// In order: the topmost dialog closes; else the screen's return button is
// pressed; else a section of the bottom menu goes back to the map; else, on
// the map, the game asks whether to quit.
class BackAction {
public:
    enum class Result { ClosedDialog, Returned, AskedToQuit, Nothing };

    explicit BackAction(GameRuntime& runtime) : m_runtime(runtime) {}

    Result Press();
    // The player confirmed quitting.
    bool QuitRequested() const { return m_quitRequested; }
    // Asks "Leave the game?"; a No (or back again) closes the question and
    // then runs `onStay` when given.
    void AskToQuit(std::function<void()> onStay = nullptr);

private:
    GameRuntime& m_runtime;
    std::function<void()> m_onStay;
    bool m_quitRequested = false;
};

} // namespace Tolvane::Scripts::Main
