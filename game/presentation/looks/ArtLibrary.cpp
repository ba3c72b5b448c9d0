/*
 * Builds the game's models in code and keeps them for reuse. A getter looks in its cache; on a
 * miss it paints an atlas, wraps it in a material, hangs generated meshes on named parts and
 * stores the result, so the first request pays and later ones get the same model. Parts form a
 * tree through parent indices, which PartWorld climbs to place a part and AddTo uses to draw a
 * whole model. Materials and meshes are held by shared pointers, so a change to a shared material
 * shows wherever it is used.
 */
#include "game/presentation/looks/ArtLibrary.h"

#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <stdexcept>

namespace Tolvane::Scripts::Presentation::Looks {

glm::mat4 ModelPart::LocalMatrix() const {
    // Read right to left: scale, then rotate, then move. With scale 2, no rotation and position
    // (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0); another order would scale or turn the
    // offset too.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Names are not forced to be unique; the first match wins, and -1 means there is none.
int Model::Find(std::string_view partName) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == partName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// For parts that must exist: a missing name throws std::out_of_range where Find would return -1.
const ModelPart& Model::Part(std::string_view partName) const {
    const int i = Find(partName);
    if (i < 0) {
        throw std::out_of_range("model '" + name + "' has no part '" + std::string(partName) + "'");
    }
    return parts[static_cast<std::size_t>(i)];
}

glm::mat4 Model::PartWorld(int index, const glm::mat4& root) const {
    glm::mat4 m{1.0f};
    // Climbs from the part to its topmost ancestor, putting each parent's matrix on the left,
    // until a parent of -1 ends the walk. The chain must therefore hold no cycle. For the target's
    // FlagCloth, (0, 1, 0) under Flag at (-0.375, -0.5, 0.375) gives (-0.375, 0.5, 0.375), with no
    // rotation and unit scale.
    for (int i = index; i >= 0; i = parts[static_cast<std::size_t>(i)].parent) {
        m = parts[static_cast<std::size_t>(i)].LocalMatrix() * m;
    }
    return root * m;
}

void Model::AddTo(DrawList& list, const glm::mat4& root, int layer) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& p = parts[i];
        // Parts without a mesh or material are pure groups: they draw nothing but still move their
        // children through PartWorld. Only the part's own activeAtRest is tested, so hiding a
        // parent does not hide its children.
        if (p.mesh && p.material && p.activeAtRest) {
            list.Add(*p.mesh, *p.material, PartWorld(static_cast<int>(i), root), layer);
        }
    }
}

namespace {

std::shared_ptr<const Mesh> Share(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

// Returns the new part's index, to be passed as the parent of later parts. Parts are appended, so
// earlier indices stay valid. Rotation, scale and activeAtRest keep their defaults.
int AddPart(Model& model, std::string name, int parent, glm::vec3 position, std::shared_ptr<const Mesh> mesh,
            std::shared_ptr<Material> material) {
    ModelPart part;
    part.name = std::move(name);
    part.parent = parent;
    part.position = position;
    part.mesh = std::move(mesh);
    part.material = std::move(material);
    model.parts.push_back(std::move(part));
    return static_cast<int>(model.parts.size()) - 1;
}

} // namespace

// The cube is made up front because blocks and obstacles of all kinds share it.
ArtLibrary::ArtLibrary() : m_cube(Share(MakeBlockCube())) {}

std::shared_ptr<Material> ArtLibrary::MakeMaterial(std::shared_ptr<const Texture> texture, std::string name,
                                                   ShaderKind shader) {
    auto material = std::make_shared<Material>(shader, std::move(name));
    material->SetMainTexture(std::move(texture));
    return material;
}

std::shared_ptr<Material> ArtLibrary::BlockMaterial(BlockArt kind) {
    auto it = m_blockMaterials.find(kind);
    if (it == m_blockMaterials.end()) {
        const std::string name(BlockArtName(kind));
        auto material = MakeMaterial(PaintBlockStrip(kind).ToTexture(name), name);
        const BlockLook look = BlockLookOf(kind);
        // The emission colour is set only if a colour channel is above zero; otherwise the
        // material keeps its default. Alpha plays no part in the test.
        if (look.emission.r > 0.0f || look.emission.g > 0.0f || look.emission.b > 0.0f) {
            material->SetColor(ShaderProperty::EmissionColor, look.emission);
        }
        it = m_blockMaterials.emplace(kind, std::move(material)).first;
    }
    return it->second;
}

std::shared_ptr<const Texture> ArtLibrary::BlockTexture(BlockArt kind) {
    // Goes through the material cache, so asking for the texture first also builds the material,
    // and both callers see the same texture.
    return BlockMaterial(kind)->GetTexture(ShaderProperty::MainTex);
}

const Model& ArtLibrary::Block(BlockArt kind) {
    auto it = m_blocks.find(kind);
    if (it == m_blocks.end()) {
        Model model;
        model.name = std::string(BlockArtName(kind));
        // The model holds the very material that BlockMaterial returns, so recolouring one
        // recolours the other.
        AddPart(model, "Block", -1, {}, m_cube, BlockMaterial(kind));
        it = m_blocks.emplace(kind, std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Piston(PistonKind kind) {
    auto it = m_pistons.find(kind);
    if (it != m_pistons.end()) {
        return it->second;
    }
    // Both halves of the double piston fall through to the Double style.
    const PistonStyle style = kind == PistonKind::StickyPiston ? PistonStyle::Sticky
                              : kind == PistonKind::Piston     ? PistonStyle::Normal
                                                               : PistonStyle::Double;
    // Indexed by the enum's value, so the order must match PistonKind. The chosen name also labels
    // the texture and the material.
    const char* names[] = {"Piston", "StickyPiston", "DoublePistonFront", "DoublePistonBack"};
    Model model;
    model.name = names[static_cast<int>(kind)];
    auto material = MakeMaterial(PaintPistonAtlas(style).ToTexture(model.name), model.name);
    // The back half is a single body; code that looks for Plate or Pole must not expect them here.
    if (kind == PistonKind::DoublePistonBack) {
        AddPart(model, "Body", -1, {}, Share(MakeDoublePistonBack()), material);
    } else {
        AddPart(model, "Body", -1, {}, Share(MakePistonBody()), material);
        const int plate = AddPart(model, "Plate", -1, {}, Share(MakePistonPlate()), material);
        // The pole hangs from the plate, so it travels with it, starting kPistonBodyFront along +Z
        // from the plate's origin.
        const int pole = AddPart(model, "Pole", plate, {0.0f, 0.0f, kPistonBodyFront},
                                 Share(MakePoleSegment(PoleSegmentLength(kind))), material);
        // At rest the pole is left out by AddTo; whoever shows an extended piston has to draw it
        // separately.
        model.parts[static_cast<std::size_t>(pole)].activeAtRest = false;
    }
    return m_pistons.emplace(kind, std::move(model)).first->second;
}

const Model& ArtLibrary::Obstacle(BlockArt kind) {
    auto it = m_obstacles.find(kind);
    if (it == m_obstacles.end()) {
        Model model;
        // The suffix tells the obstacle apart from the plain block of the same kind. It has its
        // own painted strip and material, and shares only the cube mesh.
        model.name = std::string(BlockArtName(kind)) + "Obstacle";
        auto material = MakeMaterial(PaintObstacleStrip(kind).ToTexture(model.name), model.name);
        const BlockLook look = BlockLookOf(kind);
        if (look.emission.r > 0.0f || look.emission.g > 0.0f || look.emission.b > 0.0f) {
            material->SetColor(ShaderProperty::EmissionColor, look.emission);
        }
        AddPart(model, "Block", -1, {}, m_cube, std::move(material));
        it = m_obstacles.emplace(kind, std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Rotator(TurnArt turn) {
    // The name is also the key in m_models, which holds several kinds of model, so it must not
    // clash with names such as "Belt" or "Hole".
    const std::string name = turn == TurnArt::Clockwise ? "Rotator" : "RotatorAnticlockwise";
    auto it = m_models.find(name);
    if (it == m_models.end()) {
        // The three meshes are made together, so testing the first is enough. Both turning
        // directions use them and differ only in their painted texture.
        if (!m_rotatorMeshes[0]) {
            m_rotatorMeshes[0] = Share(MakeRotatorBase());
            m_rotatorMeshes[1] = Share(MakeRotatorCogs());
            m_rotatorMeshes[2] = Share(MakeRotatorArrows());
        }
        Model model;
        model.name = name;
        auto texture = PaintRotatorAtlas(turn).ToTexture(name);
        auto material = MakeMaterial(texture, name);
        // The arrows use the same texture but need their own material: cutout blending and drawing
        // from both sides must not spread to the base and cogs.
        auto arrows = MakeMaterial(texture, name + "Arrows");
        arrows->SetBlend(BlendMode::Cutout);
        arrows->SetCull(CullMode::Off);
        AddPart(model, "Base", -1, {}, m_rotatorMeshes[0], material);
        AddPart(model, "Cogs", -1, {}, m_rotatorMeshes[1], material);
        AddPart(model, "Arrows", -1, {}, m_rotatorMeshes[2], std::move(arrows));
        it = m_models.emplace(name, std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Belt() {
    auto it = m_models.find("Belt");
    if (it == m_models.end()) {
        Model model;
        model.name = "Belt";
        auto frame = MakeMaterial(PaintBeltFrameAtlas().ToTexture("BeltFrame"), "BeltFrame");
        // Kept as a member so that AnimateBelts can scroll it; as belts share this one material,
        // they all move in step. Repeat wrapping is needed because the offset pushes texture
        // coordinates outside 0 to 1.
        m_beltSurface =
            MakeMaterial(PaintBeltSurface().ToTexture("BeltSurface", WrapMode::Repeat), "BeltSurface");
        AddPart(model, "Frame", -1, {}, Share(MakeBeltFrame()), frame);
        AddPart(model, "Surface", -1, {}, Share(MakeBeltSurface()), m_beltSurface);
        it = m_models.emplace("Belt", std::move(model)).first;
    }
    return it->second;
}

glm::vec2 ArtLibrary::BeltTextureOffset(float seconds) {
    // The surface tile spans one cell; riders move one cell per 0.5 s toward
    // +Z, and a falling v offset moves the pattern toward +v (+Z).
    const float cycles = seconds * 2.0f;
    // Keeps only the fraction of a cycle, so the offset stays above -1 and at most 0 however long
    // the game runs. At 0.75 s there are 1.5 cycles and v is -0.5; at 0.5 s exactly one cycle has
    // passed and v is back at 0.
    return {0.0f, -(cycles - std::floor(cycles))};
}

void ArtLibrary::AnimateBelts(float seconds) {
    // Before the first Belt call there is no surface to move. Skipping is harmless, as the offset
    // comes from the absolute time and not from earlier steps.
    if (m_beltSurface) {
        m_beltSurface->SetTextureOffset(ShaderProperty::MainTex, BeltTextureOffset(seconds));
    }
}

const Model& ArtLibrary::Hole() {
    auto it = m_models.find("Hole");
    if (it == m_models.end()) {
        Model model;
        model.name = "Hole";
        auto material = MakeMaterial(PaintHoleAtlas().ToTexture("Hole"), "Hole");
        AddPart(model, "Rim", -1, {}, Share(MakeHoleRim()), material);
        AddPart(model, "Shaft", -1, {}, Share(MakeHoleShaft()), material);
        it = m_models.emplace("Hole", std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Elevator() {
    auto it = m_models.find("Elevator");
    if (it == m_models.end()) {
        Model model;
        model.name = "Elevator";
        auto material = MakeMaterial(PaintElevatorAtlas().ToTexture("Elevator"), "Elevator");
        AddPart(model, "Frame", -1, {}, Share(MakeElevatorFrame()), material);
        // The arm has no parent, so moving the frame part does not carry it along.
        AddPart(model, "Arm", -1, {}, Share(MakeElevatorArm()), material);
        it = m_models.emplace("Elevator", std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Pullup() {
    auto it = m_models.find("Pullup");
    if (it == m_models.end()) {
        Model model;
        model.name = "Pullup";
        auto material = MakeMaterial(PaintPullupAtlas().ToTexture("Pullup"), "Pullup");
        AddPart(model, "Platform", -1, {}, Share(MakePullupPlatform()), material);
        it = m_models.emplace("Pullup", std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Pot() {
    auto it = m_models.find("Pot");
    if (it == m_models.end()) {
        Model model;
        model.name = "Pot";
        auto material = MakeMaterial(PaintPotAtlas().ToTexture("Pot"), "Pot");
        AddPart(model, "Body", -1, {}, Share(MakePotBody()), material);
        it = m_models.emplace("Pot", std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Target() {
    auto it = m_models.find("Target");
    if (it == m_models.end()) {
        Model model;
        model.name = "Target";
        auto texture = PaintTargetAtlas().ToTexture("Target");
        auto solid = MakeMaterial(texture, "Target");
        // Marker, solid parts and pointer read one texture through three materials, so that
        // cutout, culling and glow stay separate.
        auto marker = MakeMaterial(texture, "TargetMarker");
        marker->SetBlend(BlendMode::Cutout);
        marker->SetCull(CullMode::Off);
        // The pointer must read at a glance: unlit, and it glows when glow is on.
        auto pointer = MakeMaterial(texture, "TargetPointer", ShaderKind::Unlit);
        pointer->SetColor(ShaderProperty::EmissionColor, {0.35f, 0.25f, 0.0f, 1.0f});
        AddPart(model, "Marker", -1, {}, Share(MakeTargetMarker()), marker);
        // An empty group at the foot of the flag: pole and cloth hang from it, so moving or
        // turning this part takes both along. It has no mesh, so AddTo draws nothing for it.
        const int flag = AddPart(model, "Flag", -1, {-0.375f, -0.5f, 0.375f}, nullptr, nullptr);
        AddPart(model, "FlagPole", flag, {}, Share(MakeFlagPole()), solid);
        AddPart(model, "FlagCloth", flag, {0.0f, 1.0f, 0.0f}, Share(MakeFlagCloth()), solid);
        AddPart(model, "Pointer", -1, {0.0f, 1.15f, 0.0f}, Share(MakePointer()), pointer);
        it = m_models.emplace("Target", std::move(model)).first;
    }
    return it->second;
}

const Model& ArtLibrary::Chest(ChestArt art) {
    auto it = m_chests.find(art);
    if (it == m_chests.end()) {
        Model model;
        // An art other than Golden is named BasicChest, while the atlas is still painted for the
        // art asked for.
        model.name = art == ChestArt::Golden ? "GoldenChest" : "BasicChest";
        auto material = MakeMaterial(PaintChestAtlas(art).ToTexture(model.name), model.name);
        AddPart(model, "Body", -1, {}, Share(MakeChestBody()), material);
        // The lid's own origin sits 0.4375 behind the body's and 0.125 above it. Rotation is
        // applied before the offset, so turning the lid swings it about that point and not about
        // the chest's centre.
        AddPart(model, "Lid", -1, {0.0f, 0.125f, -0.4375f}, Share(MakeChestLid()), material);
        it = m_chests.emplace(art, std::move(model)).first;
    }
    return it->second;
}

} // namespace Tolvane::Scripts::Presentation::Looks
