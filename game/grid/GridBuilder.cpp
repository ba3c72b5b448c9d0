/*
 * Builds a level as a tree of scene objects: a root with the level component, layers under it, and
 * cells and grid objects side by side under each layer. Layers must exist before objects are
 * placed in them, and both steps throw once the level is finished. The builder either owns a new
 * root, which it injects and spawns itself, or fills the root of a template, where it leaves both
 * to the surrounding instantiation.
 */
#include "game/grid/GridBuilder.h"

#include "engine/core/Scene.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridLayout.h"
#include "game/grid/GridObject.h"
#include "game/grid/LevelGrid.h"
#include "game/grid/PlatformObject.h"

namespace Tolvane::Scripts::GridObjects {

GridBuilder::GridBuilder(Engine::Container& container, Engine::SceneObject* parent, LevelFactory makeLevel,
                         const GridObjectTemplates& templates)
    : m_container(container), m_templates(templates), m_parent(parent) {
    m_root = &container.GetScene().CreateDormant("Level", parent);
    m_level = makeLevel ? &makeLevel(*m_root) : &m_root->AddComponent<LevelGrid>();
    // The level component was just added by hand rather than through the container's
    // instantiation, so the root's components get their references here, while the root is still
    // dormant.
    for (const auto& component : m_root->Components()) {
        container.InjectComponent(*component);
    }
}

GridBuilder::GridBuilder(Engine::Container& container, Engine::SceneObject& root, LevelGrid& level,
                         const GridObjectTemplates& templates)
    : m_container(container), m_templates(templates), m_parent(nullptr), m_root(&root), m_level(&level),
      m_intoTemplate(true) {}

PlatformObject& GridBuilder::AddLayer(int size) {
    return AddLayer(size, std::vector<bool>(size * size, true));
}

PlatformObject& GridBuilder::AddLayer(int size, const std::vector<bool>& cells) {
    if (m_finished) {
        throw std::logic_error("GridBuilder: the level is already finished");
    }
    // The pattern is read row by row at row * size + column, so in a layer of size 3 the cell at
    // row 1, column 2 is entry 5. A shorter pattern would be read past its end.
    if (static_cast<int>(cells.size()) != size * size) {
        throw std::invalid_argument("GridBuilder: the cell pattern of a layer of size " +
                                    std::to_string(size) + " needs " + std::to_string(size * size) +
                                    " entries");
    }
    const int index = static_cast<int>(m_layers.size());
    // Cells are laid out from the top layer's size, not their own layer's, so that equal rows stay
    // above each other. Under a top layer of size 5, row 0 of a size 3 layer gets z = 5 - 0 - 0.5
    // = 4.5, as in the top layer; its own size would give 2.5. The first layer is its own
    // reference.
    const int topSize = m_layers.empty() ? size : m_layers.front()->PlatformSize;
    Engine::Scene& scene = m_container.GetScene();
    Engine::SceneObject& layerObject = scene.CreateObject("Platform " + std::to_string(index), m_root);
    auto& platform = layerObject.AddComponent<PlatformObject>();
    platform.PlatformIndex = index;
    platform.PlatformSize = size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            if (!cells[static_cast<size_t>(row * size + column)]) {
                continue;
            }
            Engine::SceneObject& cellObject = scene.CreateObject(
                "Cell " + std::to_string(row) + ":" + std::to_string(column), &layerObject);
            // The layer object carries the height; the cell only its place in the layer.
            cellObject.GetTransform().SetLocalPosition(Layout::CellLocalPosition(row, column, topSize));
            auto& cell = cellObject.AddComponent<GridCell>();
            cell.SetMatrixPosition(row, column, index);
            platform.AddGridCell(cell);
        }
    }
    layerObject.GetTransform().SetLocalPosition(Layout::LayerLocalPosition(index));
    m_level->AddPlatformObject(platform);
    m_layers.push_back(&platform);
    return platform;
}

PlatformObject& GridBuilder::Layer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        throw std::out_of_range("GridBuilder: no layer " + std::to_string(layer));
    }
    return *m_layers[static_cast<size_t>(layer)];
}

GridCell* GridBuilder::Cell(int layer, int row, int column) const {
    return Layer(layer).GridCellsArray().At(row, column);
}

GridObject& GridBuilder::Place(std::string_view className, int layer, int row, int column,
                               Enums::ObjectSide side) {
    if (m_finished) {
        throw std::logic_error("GridBuilder: the level is already finished");
    }
    // An unknown layer throws inside the lookup, while a position without a cell comes back as
    // null and throws here. Both happen before anything is built, so a bad position leaves the
    // tree unchanged.
    GridCell* cell = Cell(layer, row, column);
    if (cell == nullptr) {
        throw std::out_of_range("GridBuilder: layer " + std::to_string(layer) + " has no cell at " +
                                std::to_string(row) + ":" + std::to_string(column));
    }
    PlatformObject& platform = Layer(layer);
    const GridObjectTemplates::Template& kind = m_templates.Get(className);
    // The template runs before the dresser, which therefore finds the kind's components already on
    // the object. Both ways of creating the object below share this step.
    auto build = [this, &kind, className](Engine::SceneObject& objectRoot, Engine::Container& container) {
        kind(objectRoot, container);
        if (m_dresser) {
            m_dresser(objectRoot, className);
        }
    };
    Engine::SceneObject* built = nullptr;
    if (m_intoTemplate) {
        built = &m_container.GetScene().CreateDormant(std::string(className), &platform.GetObject());
        build(*built, m_container);
    } else {
        built = &m_container.Instantiate(std::string(className), build, &platform.GetObject());
    }
    Engine::SceneObject& root = *built;
    GridObject* object = root.GetComponent<GridObject>();
    if (object == nullptr) {
        throw std::logic_error("The template of " + std::string(className) + " has no grid object");
    }
    object->SetObjectSide(side);
    object->ApplyInitialSettings();
    // Object and cell are both children of the layer object, so the local position can be copied
    // without any conversion.
    root.GetTransform().SetLocalPosition(cell->GetTransform().LocalPosition());
    object->SetStartLocalPosition(root.GetTransform().LocalPosition());
    object->SetGridCell(cell);
    // Nothing here checks what the cell already holds: placing two solid objects in one cell lists
    // both, in the order of the calls.
    cell->PlaceGridObject(*object);
    platform.AddGridObject(*object);
    return *object;
}

// Positions without a cell are skipped because Place would throw for them, so a 3 by 3 layer with
// one gap gets 8 objects. All of them face Forward, the default side.
void GridBuilder::Fill(std::string_view className, int layer) {
    PlatformObject& platform = Layer(layer);
    for (int row = 0; row < platform.PlatformSize; ++row) {
        for (int column = 0; column < platform.PlatformSize; ++column) {
            if (Cell(layer, row, column) != nullptr) {
                Place(className, layer, row, column);
            }
        }
    }
}

LevelGrid& GridBuilder::Finish() {
    if (!m_finished) {
        // Set before spawning, so a repeated call only returns the level and cannot spawn the tree
        // twice.
        m_finished = true;
        if (!m_intoTemplate && (m_parent == nullptr || m_parent->IsLive())) {
            m_container.GetScene().Spawn(*m_root);
        }
    }
    return *m_level;
}

} // namespace Tolvane::Scripts::GridObjects
