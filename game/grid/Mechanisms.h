#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "game/grid/CellArray.h"
#include "game/grid/GridObject.h"

#include <vector>

namespace Tolvane::Scripts::GridObjects::Views {
class RotatorView;
}

namespace Tolvane::Scripts {

// Turns what stands right in front of it by a quarter when tapped (view idle):
// clockwise +90 degrees, anticlockwise -90. It fails when nothing there turns
// or the front position lies outside the layer.
class RotatorObject : public GridObjects::GridObject {
public:
    Enums::RotateDirection m_rotateDirection = Enums::RotateDirection::Clockwise;
    GridObjects::Views::RotatorView* m_rotatorView = nullptr;

    const GridObjects::PlacementSound* BlockShowSound() const override {
        return &GridObjects::PlacementSounds::Wood;
    }
    void HandleTap() override;
};

} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::GridObjects::Objects {

using Scripts::RotatorObject;

// Passive mechanisms watch their own cell: every object that enters it is
// watched from then on, and each time it comes to rest (Inactive) the
// mechanism acts. Belts, holes and pull-ups never stop watching an object,
// wherever it goes later, and watch an object twice when it entered twice
// (they only ever move their own cell's objects, so that costs nothing but a
// retry). Objects a level starts with never entered their cell.

// Carries its cell's objects one cell on (0.5 s, no tilt, Linear) when the
// cell in front of it holds a belt too: objects ride a chain of belts, which
// may turn, and stop on its last belt.
class BeltObject : public GridObject {
public:
    void SetUpForPlay() override;

private:
    void Carry();
};

// Lets its cell's objects fall two layers down, to the same row and column,
// in distance / m_dropSpeed seconds with a bounce (OutBounce), when the usual
// move rules allow it. The objects of the cell directly beneath the hole (its
// shaft) are hidden at set-up; hidden objects still count as solid support.
class HoleObject : public GridObject {
public:
    // World units per second.
    float m_dropSpeed = 1.0f;

    void SetUpForPlay() override;
    float DropSpeed() const { return m_dropSpeed; }

private:
    void Drop();
};

class PullupObject;

// Lifts what is pushed onto its pull-up platform, two layers below the cell in
// front of it, up to that front cell. Set-up hides the objects of the shaft
// (the cell in front, one layer down) and creates the pull-up from the
// UtilityConfig template.
class ElevatorObject : public GridObject {
public:
    // The cell in front of the elevator, in its own layer.
    GridObjects::GridCell* m_nextCell = nullptr;
    // The cell array of the layer two below.
    CellArray m_lowerPlatformCells;

    void SetUpForPlay() override;
    PullupObject* Pullup() const { return m_pullup.Get(); }

private:
    Engine::ObjectRef<PullupObject> m_pullup;
};

// The elevator's platform: moves what comes to rest on it to the elevator's
// front cell (0.5 s, no tilt, Linear).
class PullupObject : public GridObject {
public:
    GridObjects::GridCell* m_elevatorGridCell = nullptr;

    // Starts watching the pull-up's own cell (its own arrival there included),
    // then stores the cell it lifts objects to.
    void SetElevatorGridCell(GridObjects::GridCell& cell);

private:
    void Lift();
};

// Breaks when tapped: draws how many emeralds it throws (1 to 5), leaves the
// grid (its cell and its layer's list), is destroyed, and raises
// GridEvents::OnPotBroke with where it stood and the emeralds; the
// presentation shows the breaking particles and the emerald burst. The pot
// itself credits nothing to the saved data.
class PotObject : public GridObject {
public:
    void HandleTap() override;
};

// Waits for a chest. Each time a chest (ChestObject or TargetChestObject) that
// entered the target's cell comes to rest there, the target raises
// OnTargetObjectiveComplete once and plays its view's success animation. A
// chest that leaves the cell before coming to rest, or comes to rest elsewhere
// later, raises nothing; a chest turned in place does not count again until it
// has left and come back. Other objects never trigger a target.
class TargetObject : public GridObject {
public:
    Engine::Event<> OnTargetObjectiveComplete;

    void SetUpForPlay() override;
    // How often this target has reported.
    int ReportCount() const { return m_reportCount; }

private:
    void OnEntered(GridObject& object);
    void OnLeft(GridObject& object);
    void OnCameToRest(GridObject& object);

    // Chests that entered the cell and have not come to rest here yet.
    std::vector<GridObject*> m_arrivals;
    // Chests whose state this target watches (each once).
    std::vector<Engine::ObjectRef<GridObject>> m_watched;
    int m_reportCount = 0;
};

} // namespace Tolvane::Scripts::GridObjects::Objects
