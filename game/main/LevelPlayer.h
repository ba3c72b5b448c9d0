#pragma once

#include "game/frame/Enums.h"
#include "game/levels/format/LevelDefinition.h"
#include "game/levels/format/SettledObject.h"
#include "game/main/GameRuntime.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine {
class HeadlessPlatform;
}

namespace Tolvane::Scripts::Main {

// Taps the first tappable, visible object of the cell of the current level;
// false when there is no level, the cell is missing or holds nothing tappable.
bool TapCell(GameRuntime& runtime, const Scripts::Levels::TapPosition& tap);

// One grid object as the level tools compare them (the rules model lists the same).
using SettledObject = Scripts::Levels::SettledObject;

// Plays one level file in the real headless game: the level is built and
// started as the level start does, taps go to the first tappable object of a
// cell once everything has settled, and the game runs until it settles again.
//
// Settled means, for a whole frame: no grid object Active, no move or turn
// tween asked for and not yet started, no piston plate out, and no view
// animating except target views (a reached target's view stays busy).
class LevelPlayer {
public:
    explicit LevelPlayer(const Scripts::Levels::LevelDefinition& level);
    // The same with the runner's options (e.g. looks on for drawing); the save
    // folder, sound and clock stay the player's own.
    LevelPlayer(const Scripts::Levels::LevelDefinition& level, GameOptions options);
    ~LevelPlayer();

    // Runs until the level has appeared and its timer runs; false if it never does.
    bool WaitUntilPlaying(double maxSeconds = 30.0);
    // Runs until settled; false when that takes longer than maxSeconds.
    bool Settle(double maxSeconds = 60.0);
    // Taps the cell's first tappable, visible object; false when the cell is
    // missing or holds nothing tappable.
    bool Tap(const Scripts::Levels::TapPosition& tap);

    bool IsSettledNow() const;
    bool IsComplete() const { return m_completed; }
    int CompletedTargets() const;
    int Targets() const;
    // Ordered by layer, row, column, then cell-list order.
    std::vector<SettledObject> Objects() const;

    GameRuntime& Runtime() { return *m_runtime; }
    Engine::HeadlessPlatform& Platform() { return *m_platform; }

private:
    std::unique_ptr<GameRuntime> m_runtime;
    std::unique_ptr<Engine::HeadlessPlatform> m_platform;
    bool m_completed = false;
};

} // namespace Tolvane::Scripts::Main
