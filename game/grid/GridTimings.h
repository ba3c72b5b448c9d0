// Grid timings: how long every move, turn and act of the puzzle takes. The game's tweens and the
// rules model's frame clock both read these, so a change here changes both alike.
#pragma once

namespace Tolvane::Scripts::GridObjects::Timings {

// ---- moves and turns of grid objects (seconds)
// A piston's or double piston's push, and a sticky piston's pull.
inline constexpr float kPushDuration = 0.3f;
inline constexpr float kPullDuration = 0.3f;
// A rotator's quarter turn of what stands in front of it.
inline constexpr float kTurnDuration = 0.3f;
// A belt or an elevator's pull-up carrying its cell's objects one cell on.
inline constexpr float kCarryDuration = 0.5f;

// ---- drops
// World units between two layers, and how many layers a hole lets its objects fall. A fall lasts
// kDropLayers * kLayerHeight / drop speed seconds (the hole's drop speed is per level file).
inline constexpr float kLayerHeight = 1.0f;
inline constexpr int kDropLayers = 2;
inline constexpr float kDropDistance = kLayerHeight * static_cast<float>(kDropLayers);

// ---- the views' busy time after an act (a busy piston takes no taps and is not carried off)
// Piston plate going out (also the sticky piston's reach for what it pulls) and coming back.
inline constexpr float kPlateOutDuration = 0.3f;
inline constexpr float kPlateBackDuration = 0.2f;
inline constexpr float kStickyPlateBackDuration = 0.3f;
// A failed act: the sideways shake, then the ease back to the rest position.
inline constexpr float kFailureShakeDuration = 0.5f;
inline constexpr float kFailureSettleDuration = 0.1f;
// A rotator's cogs turning with its turn.
inline constexpr float kCogsTurnDuration = 0.3f;

// ---- the rules model's clock
inline constexpr int kFramesPerSecond = 60;
// Whole frames of a duration on that clock (rounded to the nearest frame).
constexpr int Frames(float seconds) {
    return static_cast<int>(seconds * static_cast<float>(kFramesPerSecond) + 0.5f);
}

} // namespace Tolvane::Scripts::GridObjects::Timings
