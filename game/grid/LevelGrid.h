#pragma once

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "game/grid/CellArray.h"

#include <vector>

namespace Tolvane::Scripts::Controllers {
class PlacementGridController;
}

namespace Tolvane::Scripts::GridObjects {

class GridObject;
class PlatformObject;

// The layer part of a level object: its ordered list of platforms and the
// look-ups the grid asks for. The level object of the level catalogue derives
// from it and adds the rest of its set-up.
//
// When the level becomes live (Awake) it prepares itself for play, see
// PrepareForPlay. A level object that overrides Awake must call LevelGrid::Awake.
class LevelGrid : public Engine::Component {
public:
    Engine::Inject<Controllers::PlacementGridController> PlacementGridController{this};

    const std::vector<PlatformObject*>& PlatformsObjectsList() const { return m_platformObjectsList; }
    void AddPlatformObject(PlatformObject& platform) { m_platformObjectsList.push_back(&platform); }

    // The first layer whose PlatformIndex equals `index`; an error when there is none.
    PlatformObject& GetPlatform(int index) const;
    // The same, or none.
    PlatformObject* FindPlatform(int index) const;
    // That layer's cell array; an error when the level has no such layer.
    const CellArray& GetGridCellsArray(int platformIndex) const;
    // Every layer's grid-object list concatenated in layer order (a new list).
    std::vector<GridObject*> GridObjectsList() const;

    // Play set-up, once:
    // 1. every grid object of every layer (layer list order, then the layer's
    //    object order) receives its layer's cell array;
    // 2. the level registers itself with PlacementGridController;
    // 3. every grid object, in the same order, runs GridObject::SetUpForPlay:
    //    belts, holes, targets, elevators and double pistons hook themselves
    //    into the grid there.
    void PrepareForPlay();
    bool IsPreparedForPlay() const { return m_prepared; }

protected:
    void Awake() override { PrepareForPlay(); }

private:
    std::vector<PlatformObject*> m_platformObjectsList;
    bool m_prepared = false;
};

} // namespace Tolvane::Scripts::GridObjects
