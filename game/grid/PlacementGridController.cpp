/*
 * Looks up positions and layers in the level held by m_levelObject, and moves or turns the
 * contents of a cell. Layer queries go through Level(), so SetLevelObject has to supply a level
 * first; MoveCellObjects needs one too as soon as an object gets as far as the support check.
 * Larger layer indexes lie lower, so looking down adds to PlatformIndex and looking up subtracts.
 */
#include "game/grid/PlacementGridController.h"

#include "game/grid/GridObject.h"
#include "game/grid/GridObjectView.h"
#include "game/grid/LevelGrid.h"
#include "game/grid/PlatformObject.h"

#include <stdexcept>
#include <vector>

namespace Tolvane::Scripts::Controllers {

using GridObjects::CellArray;
using GridObjects::GridCell;
using GridObjects::GridObject;
using GridObjects::MatrixPosition;

void PlacementGridController::SetLevelObject(GridObjects::LevelGrid* levelObject) {
    m_levelObject = levelObject;
}

GridObjects::LevelGrid& PlacementGridController::Level() const {
    GridObjects::LevelGrid* level = m_levelObject.Get();
    if (level == nullptr) {
        throw std::logic_error("PlacementGridController: no level object is being played");
    }
    return *level;
}

// From row 4, Forward with offset 3 gives row 1, and with offset -1 gives row 5. Nothing is
// clamped: from row 1 the first call gives row -2.
MatrixPosition PlacementGridController::GetOffsetPosition(const MatrixPosition& startPosition,
                                                          Enums::ObjectSide side, int offset) const {
    MatrixPosition result = startPosition;
    switch (side) {
    case Enums::ObjectSide::Forward:
        result.Row -= offset;
        break;
    case Enums::ObjectSide::Right:
        result.Column += offset;
        break;
    case Enums::ObjectSide::Backward:
        result.Row += offset;
        break;
    case Enums::ObjectSide::Left:
        result.Column -= offset;
        break;
    default:
        throw std::domain_error(Engine::EnumName(side));
    }
    return result;
}

const CellArray& PlacementGridController::GetLowerCells(const MatrixPosition& position,
                                                        int verticalOffset) const {
    return Level().GetGridCellsArray(position.PlatformIndex + verticalOffset);
}

GridCell* PlacementGridController::GetLowerCell(const MatrixPosition& position, int verticalOffset) const {
    return GetLowerCells(position, verticalOffset).At(position);
}

// Negating the offset reuses the downward lookup: from layer 3 with offset 1 it reads layer 2.
GridCell* PlacementGridController::GetUpperCell(const MatrixPosition& position, int verticalOffset) const {
    return GetLowerCells(position, -verticalOffset).At(position);
}

// MoveCellObjects relies on the null result: when no layer lies beneath the destination, the move
// is refused instead of throwing.
GridCell* PlacementGridController::FindLowerCell(const MatrixPosition& position, int verticalOffset) const {
    const GridObjects::PlatformObject* layer = Level().FindPlatform(position.PlatformIndex + verticalOffset);
    return layer != nullptr ? layer->GridCellsArray().At(position) : nullptr;
}

// Columns are compared first, so a diagonal move ignores its row change. The names do not line up
// with ObjectSide: a step to ObjectSide::Right raises the column and tilts Backward.
Enums::Direction PlacementGridController::TiltDirection(const MatrixPosition& start,
                                                        const MatrixPosition& end) {
    if (end.Column < start.Column) {
        return Enums::Direction::Forward;
    }
    if (end.Column > start.Column) {
        return Enums::Direction::Backward;
    }
    if (end.Row < start.Row) {
        return Enums::Direction::Left;
    }
    if (end.Row > start.Row) {
        return Enums::Direction::Right;
    }
    return Enums::Direction::Forward;
}

namespace {

bool ViewAnimating(const GridObject& object) {
    const GridObjects::Views::GridObjectView* view = object.GridObjectView();
    return view != nullptr && view->Animated();
}

} // namespace

bool PlacementGridController::MoveCellObjects(GridCell& startCell, GridCell& endCell, float duration,
                                              bool applyTilt, Engine::Tweening::Ease easing) {
    // The loop takes objects out of startCell, so it walks a copy of the list.
    const std::vector<GridObject*> snapshot = startCell.GridObjectsList();
    const Enums::Direction tilt = TiltDirection(startCell.MatrixPosition(), endCell.MatrixPosition());
    bool moved = false;
    for (GridObject* object : snapshot) {
        if (!object->Movable() || ViewAnimating(*object)) {
            continue;
        }
        // At rest: Inactive, and not already asked to move or turn by an
        // earlier call whose tween has yet to start.
        if (!object->IsAtRest()) {
            continue;
        }
        // Asked afresh for each object because an earlier pass may have filled endCell: of two
        // solid objects bound for an empty cell, the first goes and the second stays.
        const bool endHasSolid = endCell.IsContainSolid();
        if (object->Solid() ? endHasSolid : !endHasSolid) {
            continue;
        }
        const GridCell* support = FindLowerCell(endCell.MatrixPosition(), 1);
        if (support == nullptr || !support->IsContainSolid()) {
            continue;
        }
        // These four calls belong together: leaving one out would put the view, the object's own
        // cell and the two cell lists in disagreement.
        object->MoveTo(endCell, tilt, duration, applyTilt, easing);
        object->SetGridCell(&endCell);
        endCell.AddGridObject(*object);
        startCell.RemoveGridObject(*object);
        moved = true;
    }
    // An empty start cell also gives false, so the pistons test IsEmpty() as well to count a push
    // of nothing as a success.
    return moved;
}

// No object changes cell here, so unlike the move this tests neither solidity nor support and
// needs no level.
bool PlacementGridController::RotateCellObjects(GridCell& objectCell, float angle) {
    const std::vector<GridObject*> snapshot = objectCell.GridObjectsList();
    bool turned = false;
    for (GridObject* object : snapshot) {
        if (object->Rotatable() && !ViewAnimating(*object) && object->IsAtRest()) {
            object->RotateBy(angle);
            turned = true;
        }
    }
    return turned;
}

} // namespace Tolvane::Scripts::Controllers
