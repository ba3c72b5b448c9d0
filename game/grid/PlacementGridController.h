#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"
#include "game/grid/CellArray.h"
#include "game/grid/GridEvents.h"
#include "game/grid/MatrixPosition.h"

namespace Tolvane::Scripts::GridObjects {
class GridCell;
class LevelGrid;
} // namespace Tolvane::Scripts::GridObjects

namespace Tolvane::Scripts::Controllers {

// Answers the grid questions of the level being played: neighbouring
// positions, the cells above and below, and the two grid operations every
// mechanism uses, the cell-to-cell move and the turn. Both decide everything on
// the logical grid at once; the objects' tweens only follow.
class PlacementGridController : public BaseController {
    TOLVANE_BINDABLE(PlacementGridController)
public:
    GridObjects::LevelGrid* LevelObject() const { return m_levelObject.Get(); }
    // What happens on the grid, for the presentation to follow (see GridEvents).
    GridObjects::GridEvents& Events() { return m_events; }
    const GridObjects::GridEvents& Events() const { return m_events; }
    void SetLevelObject(GridObjects::LevelGrid* levelObject);

    // The position `offset` cells away towards `side` (a negative offset steps
    // backwards): Forward row - n, Right column + n, Backward row + n, Left
    // column - n; the layer never changes. The result may lie outside the
    // layer. A side outside the four values is not supported (the error
    // message is the side's name).
    GridObjects::MatrixPosition GetOffsetPosition(const GridObjects::MatrixPosition& startPosition,
                                                  Enums::ObjectSide side, int offset) const;
    // The whole cell array of layer position.PlatformIndex + verticalOffset;
    // an error when the level has no such layer.
    const GridObjects::CellArray& GetLowerCells(const GridObjects::MatrixPosition& position,
                                                int verticalOffset) const;
    // The cell at the same row and column of layer PlatformIndex + verticalOffset
    // (lower) or PlatformIndex - verticalOffset (upper); none when that layer
    // has no cell there; an error when the level has no such layer.
    GridObjects::GridCell* GetLowerCell(const GridObjects::MatrixPosition& position,
                                        int verticalOffset) const;
    GridObjects::GridCell* GetUpperCell(const GridObjects::MatrixPosition& position,
                                        int verticalOffset) const;
    // The same as GetLowerCell, but none when the level has no such layer.
    GridObjects::GridCell* FindLowerCell(const GridObjects::MatrixPosition& position,
                                         int verticalOffset) const;

    // Moves the eligible objects of `startCell` to `endCell`; true when at
    // least one moved. The start cell's list is copied and visited in order;
    // an object goes when
    //  1. it is movable and its view is not animating,
    //  2. it is at rest: Inactive, and no move or turn asked for earlier is
    //     still waiting for its tween to start (an object reads Inactive until
    //     then; without this a second mechanism reacting to the same event
    //     would send it off again and two tweens would fight over it),
    //  3. solid: the end cell holds nothing solid; not solid: the end cell
    //     holds something solid (this sees the objects moved earlier in the
    //     same call, so a non-solid object that follows its solid companion in
    //     the list goes with it, one that precedes it stays behind),
    //  4. the cell beneath the end cell (layer + 1) holds something solid; a
    //     missing cell or layer beneath supports nothing.
    // Each object that goes starts its move tween (tilting by TiltDirection of
    // the two positions), takes the end cell as its cell, is added to the end
    // cell and removed from the start cell, all before this returns.
    bool MoveCellObjects(GridObjects::GridCell& startCell, GridObjects::GridCell& endCell, float duration,
                         bool applyTilt, Engine::Tweening::Ease easing);
    // Turns, in list order, every object of the cell that is rotatable, whose
    // view is not animating and which is at rest (as for the move); true when
    // at least one turned.
    bool RotateCellObjects(GridObjects::GridCell& objectCell, float angle);

    // Direction of the tilt of a move from `start` to `end`: column decreasing
    // Forward, increasing Backward, else row decreasing Left, increasing Right,
    // else Forward.
    static Enums::Direction TiltDirection(const GridObjects::MatrixPosition& start,
                                          const GridObjects::MatrixPosition& end);

private:
    GridObjects::LevelGrid& Level() const;

    Engine::ObjectRef<GridObjects::LevelGrid> m_levelObject;
    GridObjects::GridEvents m_events;
};

} // namespace Tolvane::Scripts::Controllers
