#pragma once

#include "game/grid/GridObject.h"

namespace Tolvane::Scripts::GridObjects::Objects {

// A chest that a target waits for.
class ChestObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Wood; }
};

// The chest the level is about. The presentation keeps the game camera at its height: every move
// (GridEvents::OnObjectMoved) also moves the main-game camera to the destination cell's height.
class TargetChestObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Wood; }
};

} // namespace Tolvane::Scripts::GridObjects::Objects
