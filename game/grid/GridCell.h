#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/grid/MatrixPosition.h"

#include <vector>

namespace Tolvane::Scripts::GridObjects {

class GridObject;

// One unit cell of a layer. Its world position is the centre of the cell's
// bottom face. It keeps the grid objects standing in it, in order of entry,
// and decides who may enter: solid and non-solid objects may share a cell, two
// of the same sort may not.
class GridCell : public Engine::Component {
public:
    // Authoring markers: the level tools draw the cell red when occupied, green when empty.
    Engine::Color m_occupiedColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color m_nonOccupiedColor{0.0f, 1.0f, 0.0f, 1.0f};

    Engine::Event<GridObject&> OnGridObjectAdded;
    Engine::Event<GridObject&> OnGridObjectRemoved;

    Engine::Vector3 Position() const;
    // The live list (not a copy).
    const std::vector<GridObject*>& GridObjectsList() const { return m_gridObjectsList; }
    const GridObjects::MatrixPosition& MatrixPosition() const { return m_matrixPosition; }

    // Appends the object and raises OnGridObjectAdded when the cell is empty,
    // or when the object is solid and the cell holds a non-solid object, or
    // when the object is not solid and the cell holds a solid object; does
    // nothing otherwise.
    void AddGridObject(GridObject& gridObject);
    // Removes the first occurrence, then raises OnGridObjectRemoved (also when
    // the object was not in the list).
    void RemoveGridObject(GridObject& gridObject);
    // Hidden (deactivated) objects count too.
    bool IsContainSolid() const;
    bool IsEmpty() const { return m_gridObjectsList.empty(); }
    void SetMatrixPosition(int x, int z, int platformIndex) { m_matrixPosition = {x, z, platformIndex}; }

    // Level building: puts an object into the cell's starting list, without
    // the admission rule and without raising OnGridObjectAdded. The objects a
    // level starts with are authored, they never "enter" their cell.
    void PlaceGridObject(GridObject& gridObject) { m_gridObjectsList.push_back(&gridObject); }

    // The first object of the list carrying a T, or none.
    template <class T> T* FindGridObject() const;

private:
    std::vector<GridObject*> m_gridObjectsList;
    GridObjects::MatrixPosition m_matrixPosition;
};

} // namespace Tolvane::Scripts::GridObjects
