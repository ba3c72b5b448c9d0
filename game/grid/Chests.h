#pragma once

#include "game/grid/GridObject.h"

namespace Tolvane::Scripts::GridObjects::Objects {

// A chest that a target waits for.
class ChestObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Wood; }
};

// The chest the level is about. The game camera follows its height: every
// move also moves the main-game camera to the destination cell's height (1 s).
class TargetChestObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Wood; }
    void MoveTo(GridObjects::GridCell& cell, Enums::Direction tiltDirection, float duration, bool applyTilt,
                Engine::Tweening::Ease easing) override;
};

} // namespace Tolvane::Scripts::GridObjects::Objects
