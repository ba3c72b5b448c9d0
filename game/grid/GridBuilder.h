// Building a level's grid in code.
//
// The grid of a level is a tree of scene objects:
//
//     level root            LevelGrid (or the level object deriving from it)
//       "Platform 0"        PlatformObject: PlatformIndex 0 (the top layer), PlatformSize s
//         "Cell 0:0" ...    GridCell, one per position that has a cell
//         "StoneObject" ... grid objects of the layer, built from their kind's template
//       "Platform 1"        the layer directly beneath, and so on
//
// World layout. Layer k lies at height -k (one unit per layer, so a hole's fall
// over two layers is 2 units long). Cell (row, column) of every layer sits at
// x = column + 0.5, z = S - row - 0.5, with S the size of the top layer: the
// cell's position is the centre of its bottom face, rows grow towards Backward
// (-Z) and columns towards Right (+X), and the same row and column of every
// layer stack up vertically. The level spans [0, S] x [0, S], so its centre is
// (S / 2, 0, S / 2). A grid object stands at its cell's position turned to its
// side (yaw Forward 0, Right 90, Backward 180, Left -90).
//
// Steps, all before the tree goes live:
//  1. GridBuilder builder(container, parent);   // root (dormant) with a LevelGrid,
//                                               // or pass a factory that adds the level object
//  2. builder.AddLayer(size) for each layer, top first; AddLayer(size, cells) leaves out the
//     positions whose entry is false (row-major).
//  3. builder.Place("PistonObject", layer, row, column, Enums::ObjectSide::Right) for every object,
//     in file order (layer by layer). Place instantiates the kind's template through the container
//     (so the object receives its references), puts it at its cell's position facing its side, and
//     appends it to the cell's starting list and to the layer's object list. The objects a level
//     starts with are authored: they never "enter" their cell, so the belts, holes and targets they
//     stand on do not watch them until they leave and come back. Place<T> returns the component
//     typed, to set what the file gives per object before the level goes live:
//       flags    object.SetSolid / SetMovable / SetRotatable / SetApplyTilt
//       rotator  builder.Place<RotatorObject>(...).m_rotateDirection = RotateDirection::Anticlockwise;
//       hole     builder.Place<Objects::HoleObject>(...).m_dropSpeed = 2.0f;
//  4. builder.Finish() spawns the tree. The LevelGrid's Awake runs first (parents wake before
//     children) and prepares the level for play (LevelGrid::PrepareForPlay): every object gets its
//     layer's cell array, the level registers with PlacementGridController, and then every object
//     runs GridObject::SetUpForPlay, layer by layer in file order. That is where belts, holes and
//     targets start watching their cells, holes and elevators hide their shafts, elevators create
//     their pull-ups (UtilityConfig::PullupObject, see InstallGridTemplates) and double pistons link
//     their back parts.
//
// The container must hold PlacementGridController and UtilityConfig (and, for sounds, particles
// and the camera, AudioController, ParticlesController and CameraController); the scene needs the
// tween engine as a service (Tweening::InstallTweenEngine).
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/frame/Enums.h"
#include "game/grid/GridObject.h"
#include "game/grid/GridObjectTemplates.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::GridObjects {

class GridCell;
class LevelGrid;
class PlatformObject;

class GridBuilder {
public:
    // Adds the level component to the dormant root and returns it.
    using LevelFactory = std::function<LevelGrid&(Engine::SceneObject& root)>;

    explicit GridBuilder(Engine::Container& container, Engine::SceneObject* parent = nullptr,
                         LevelFactory makeLevel = nullptr,
                         const GridObjectTemplates& templates = GridObjectTemplates::Default());

    // A new layer below the existing ones, with a cell at every position.
    PlatformObject& AddLayer(int size);
    // A new layer with cells where `cells` (row-major, size × size) is true.
    PlatformObject& AddLayer(int size, const std::vector<bool>& cells);

    // An object of kind `className` in the cell at (layer, row, column).
    GridObject& Place(std::string_view className, int layer, int row, int column,
                      Enums::ObjectSide side = Enums::ObjectSide::Forward);
    template <class T>
    T& Place(std::string_view className, int layer, int row, int column,
             Enums::ObjectSide side = Enums::ObjectSide::Forward) {
        GridObject& object = Place(className, layer, row, column, side);
        T* typed = object.GetObject().GetComponent<T>();
        if (typed == nullptr) {
            throw std::logic_error("A " + std::string(className) + " is not the requested component");
        }
        return *typed;
    }
    // One object of kind `className` in every cell of the layer (rows, then columns).
    void Fill(std::string_view className, int layer);

    // The cell at a position, or none.
    GridCell* Cell(int layer, int row, int column) const;
    PlatformObject& Layer(int layer) const;
    LevelGrid& Level() const { return *m_level; }
    Engine::SceneObject& Root() const { return *m_root; }

    // Makes the tree live (when its parent is): the level prepares itself for play.
    LevelGrid& Finish();

    // World position of a cell (see the layout above), with S the top layer's size.
    static Engine::Vector3 CellPosition(int layer, int row, int column, int topLayerSize);

private:
    Engine::Container& m_container;
    const GridObjectTemplates& m_templates;
    Engine::SceneObject* m_parent;
    Engine::SceneObject* m_root = nullptr;
    LevelGrid* m_level = nullptr;
    std::vector<PlatformObject*> m_layers;
    bool m_finished = false;
};

} // namespace Tolvane::Scripts::GridObjects
