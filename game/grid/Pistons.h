#pragma once

#include "engine/core/Event.h"
#include "game/grid/GridObject.h"

namespace Tolvane::Scripts::GridObjects::Objects {

// The piston pushes what stands right in front of it one cell further.
// A tap while its view is busy is ignored. It needs two cells ahead in its
// layer; with fewer it fails.
class PistonObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Stone; }
    void HandleTap() override;
};

class DoublePistonFrontObject;

// The back half of a double piston, in the cell right behind the front half.
// A tap on it is a tap on the front half (through OnTapEvent).
class DoublePistonBackObject : public GridObject {
public:
    Engine::Event<> OnTapEvent;
    void HandleTap() override { OnTapEvent.Invoke(); }
};

// The double piston pushes what stands right in front of it two cells further,
// over the next cell. It fails, moving nothing, when the second or third cell
// ahead holds something solid, or when any of its three cells ahead lies
// outside the layer.
class DoublePistonFrontObject : public GridObject {
public:
    DoublePistonBackObject* m_backObject = nullptr;

    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Stone; }
    void HandleTap() override;
    // Links the back half: the first object of the cell one step behind, if it
    // is a DoublePistonBackObject; otherwise the front works alone.
    void SetUpForPlay() override;
    DoublePistonBackObject* BackObject() const { return m_backObject; }
};

// The sticky piston reaches along its whole line to the nearest cell holding
// something solid and pulls that cell's objects back into the cell right in
// front of it. Non-solid objects on the way are passed over.
class StickyPistonObject : public GridObject {
public:
    const PlacementSound* BlockShowSound() const override { return &PlacementSounds::Stone; }
    void HandleTap() override;

    // The cell the next pull would reach for (nearest solid cell ahead), or none.
    GridObjects::GridCell* FindPullTarget(int& distance) const;
};

} // namespace Tolvane::Scripts::GridObjects::Objects
