#pragma once

// The generated models of every grid object kind, built once and shared: all
// blocks of one kind use one mesh and one material, so the renderer draws a
// level's blocks of a kind in one instanced call.
//
// A model is a small tree of named parts ("Body", "Plate", "Pole", "Cogs",
// "Flag", "FlagCloth", "Pointer", "Marker", "Lid"…). GridLooks hangs each part
// under the grid object's template part that the views animate; previews,
// tests and benchmarks draw whole models with AddTo. Parts without a mesh are
// pivots ("Flag").

#include "engine/render/DrawList.h"
#include "game/presentation/looks/BlockArt.h"
#include "game/presentation/looks/ObjectArt.h"

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Presentation::Looks {

using namespace Engine::Render;
using namespace Engine::Render::Art;

struct ModelPart {
    std::string name;
    int parent = -1; // index of the parent part, -1 for the model root
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::shared_ptr<const Mesh> mesh; // null for a pivot
    std::shared_ptr<Material>
        material; // shared by every object of the kind; copy it for a per-object instance
    // Whether the part shows when the model is at rest (pole segments show
    // only as the plate goes out).
    bool activeAtRest = true;

    glm::mat4 LocalMatrix() const;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts; // parents before children

    // Index of the first part with that name, or -1.
    int Find(std::string_view partName) const;
    // Throws std::out_of_range when there is no such part.
    const ModelPart& Part(std::string_view partName) const;
    // World matrix of a part at rest under `root`.
    glm::mat4 PartWorld(int index, const glm::mat4& root) const;
    // Adds every part with a mesh that is active at rest, under `root`
    // (previews, tests, benchmarks).
    void AddTo(DrawList& list, const glm::mat4& root, int layer = 0) const;
};

enum class PistonKind { Piston, StickyPiston, DoublePistonFront, DoublePistonBack };

class ArtLibrary {
public:
    ArtLibrary();

    // Plain blocks: one part "Block".
    const Model& Block(BlockArt kind);
    std::shared_ptr<const Texture> BlockTexture(BlockArt kind);
    std::shared_ptr<Material> BlockMaterial(BlockArt kind);
    std::shared_ptr<const Mesh> BlockCube() const { return m_cube; }

    // Pistons: "Body" and "Plate" (its local Z is the extension in cells) with
    // one pole segment "Pole" behind it, hidden at rest: the look repeats it
    // back to the body as the plate goes out (see PistonPoleLook). The double
    // piston's back part is "Body" only.
    const Model& Piston(PistonKind kind);
    // The same block lying loose on the level as an obstacle: one part "Block"
    // in the obstacle texture of the kind.
    const Model& Obstacle(BlockArt kind);

    // "Base", "Cogs" (turns about its vertical axis) and "Arrows" on the cogs,
    // which turn with them. The two directions share the meshes; their
    // textures differ in trim colour and in the way the arrows run.
    const Model& Rotator(TurnArt turn = TurnArt::Clockwise);
    // "Frame" and "Surface"; the surface material is shared by all belts, see AnimateBelts.
    const Model& Belt();
    // "Rim" and "Shaft".
    const Model& Hole();
    // "Frame" and "Arm".
    const Model& Elevator();
    // "Platform".
    const Model& Pullup();
    // "Body".
    const Model& Pot();
    // "Marker", "Flag" (pivot on the floor) with "FlagPole" and "FlagCloth",
    // and "Pointer" (floats above the cell; turn it to face the camera).
    const Model& Target();
    // "Body" and "Lid" (pivot on the hinge).
    const Model& Chest(ChestArt art);

    // Scrolls every belt's surface for the time given (one cell per 0.5 s,
    // the speed objects ride at).
    void AnimateBelts(float seconds);
    static glm::vec2 BeltTextureOffset(float seconds);

    // Length of one pole segment of the piston's "Pole" part.
    static float PoleSegmentLength(PistonKind kind) {
        return kind == PistonKind::StickyPiston ? kStickyPoleSegment : kPistonPoleSegment;
    }

private:
    std::shared_ptr<Material> MakeMaterial(std::shared_ptr<const Texture> texture, std::string name,
                                           ShaderKind shader = ShaderKind::Lit);

    std::shared_ptr<const Mesh> m_cube;
    std::map<BlockArt, std::shared_ptr<Material>> m_blockMaterials;
    std::map<BlockArt, Model> m_blocks;
    std::map<BlockArt, Model> m_obstacles;
    std::map<PistonKind, Model> m_pistons;
    std::map<ChestArt, Model> m_chests;
    std::map<std::string, Model, std::less<>> m_models;
    std::shared_ptr<Material> m_beltSurface;
    std::shared_ptr<const Mesh> m_rotatorMeshes[3]; // base, cogs, arrows: shared by both directions
};

} // namespace Tolvane::Scripts::Presentation::Looks
