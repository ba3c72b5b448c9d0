/*
 * Keeps the objects standing in a cell and announces entries and departures. Each event is raised
 * after the list has changed, so a listener that reads the cell sees the new state.
 */
#include "game/grid/GridCell.h"

#include "engine/core/Transform.h"
#include "game/grid/GridObject.h"

#include <algorithm>

namespace Tolvane::Scripts::GridObjects {

Engine::Vector3 GridCell::Position() const {
    return GetTransform().Position();
}

bool GridCell::IsContainSolid() const {
    return std::any_of(m_gridObjectsList.begin(), m_gridObjectsList.end(),
                       [](const GridObject* o) { return o->Solid(); });
}

void GridCell::AddGridObject(GridObject& gridObject) {
    bool admitted = IsEmpty();
    if (!admitted) {
        const bool hasSolid = IsContainSolid();
        const bool hasNonSolid = std::any_of(m_gridObjectsList.begin(), m_gridObjectsList.end(),
                                             [](const GridObject* o) { return !o->Solid(); });
        // With one solid object inside, hasNonSolid is false and hasSolid true: a second solid one
        // is refused, a non-solid one enters. A refusal is silent, so a caller that needs the
        // outcome must look at the list.
        admitted = gridObject.Solid() ? hasNonSolid : hasSolid;
    }
    if (!admitted) {
        return;
    }
    m_gridObjectsList.push_back(&gridObject);
    OnGridObjectAdded.Invoke(gridObject);
}

void GridCell::RemoveGridObject(GridObject& gridObject) {
    auto it = std::find(m_gridObjectsList.begin(), m_gridObjectsList.end(), &gridObject);
    if (it != m_gridObjectsList.end()) {
        m_gridObjectsList.erase(it);
    }
    OnGridObjectRemoved.Invoke(gridObject);
}

} // namespace Tolvane::Scripts::GridObjects
