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
// World layout: see GridLayout.h (the same row and column of every layer stack
// up vertically, whatever the layers' sizes). A grid object stands at its cell's
// position turned to its side (yaw Forward 0, Right 90, Backward 180, Left -90).
//
// It is the one way a level's grid is built: the level files' templates
// (game/levels/play/LevelBuilder) build through it as the tests do.
//
// Steps, all before the tree goes live:
//  1. GridBuilder builder(container, parent);   // root (dormant) with a LevelGrid,
//                                               // or pass a factory that adds the level object;
//     GridBuilder builder(container, root, level) builds into the root of a template being
//     instantiated (the container injects and spawns the whole tree afterwards)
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
// The container must hold PlacementGridController and UtilityConfig; the scene needs the tween
// engine as a service (Tweening::InstallTweenEngine). Sounds, particles and the camera follow the
// grid's events (GridEvents) when a presenter is installed.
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

    // Adds the look (meshes, materials) to an object right after its kind's template built it.
    using ObjectDresser = std::function<void(Engine::SceneObject& objectRoot, std::string_view kind)>;

    explicit GridBuilder(Engine::Container& container, Engine::SceneObject* parent = nullptr,
                         LevelFactory makeLevel = nullptr,
                         const GridObjectTemplates& templates = GridObjectTemplates::Default());
    // Builds into `root`, the dormant root of a template being instantiated, whose level
    // component is `level`. Objects are built without injection and Finish spawns nothing: the
    // instantiation injects and spawns the whole tree.
    GridBuilder(Engine::Container& container, Engine::SceneObject& root, LevelGrid& level,
                const GridObjectTemplates& templates = GridObjectTemplates::Default());

    void SetDresser(ObjectDresser dresser) { m_dresser = std::move(dresser); }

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

private:
    Engine::Container& m_container;
    const GridObjectTemplates& m_templates;
    Engine::SceneObject* m_parent;
    Engine::SceneObject* m_root = nullptr;
    LevelGrid* m_level = nullptr;
    std::vector<PlatformObject*> m_layers;
    ObjectDresser m_dresser;
    // Building into a template's root: the instantiation injects and spawns.
    bool m_intoTemplate = false;
    bool m_finished = false;
};

} // namespace Tolvane::Scripts::GridObjects
