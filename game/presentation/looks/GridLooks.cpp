#include "game/presentation/looks/GridLooks.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlacementGridController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace Tolvane::Scripts::Presentation {

namespace {

using Engine::SceneObject;
using Engine::Vector3;
namespace L = Looks;

// Models are centred on their cell; a grid object's look stands on the cell's floor.
constexpr Vector3 kModelToLook{0.0f, 0.5f, 0.0f};

// One model part hung under one template part. `templatePart` empty: the look
// root ("View"). `at`: where the model part's pivot goes, in the template
// part's frame without its scale; by default where the model puts it.
struct Attachment {
    std::string_view templatePart;
    std::string_view modelPart;
    std::optional<Vector3> at = std::nullopt;
};

SceneObject* FindPart(SceneObject& object, std::string_view name) {
    for (SceneObject* child : object.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (SceneObject* found = FindPart(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The part's origin in the look root's frame (template parts are not turned
// between the look root and the parts dressed here).
Vector3 OriginInLook(const SceneObject& part, const SceneObject& look) {
    Vector3 origin(0.0f); // in the frame of `t`
    for (const Engine::Transform* t = &part.GetTransform(); t != nullptr && &t->Object() != &look;
         t = t->Parent()) {
        origin = t->LocalPosition() + t->LocalScale() * origin;
    }
    return origin;
}

// The template part's own scale, which the hung model part cancels. A part
// that is scaled to nothing at rest grows in to its full size, 1.
Vector3 FullScale(const SceneObject& part) {
    Vector3 scale = part.GetTransform().LocalScale();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(scale[i]) < 1e-6f) {
            scale[i] = 1.0f;
        }
    }
    return scale;
}

SceneObject& AddMesh(SceneObject& parent, const L::ModelPart& part, Vector3 position, Vector3 scale) {
    SceneObject& object = parent.GetScene().CreateObject(part.name, &parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.Mesh = part.mesh;
    renderer.Material = part.material;
    return object;
}

Engine::MeshRenderer* Attach(SceneObject& look, const L::Model& model, const Attachment& a) {
    SceneObject* target = a.templatePart.empty() ? &look : FindPart(look, a.templatePart);
    if (target == nullptr) {
        return nullptr;
    }
    const int index = model.Find(a.modelPart);
    if (index < 0) {
        return nullptr;
    }
    const L::ModelPart& part = model.parts[static_cast<std::size_t>(index)];
    if (!part.mesh) {
        return nullptr;
    }
    const Vector3 scale = target == &look ? Vector3(1.0f) : FullScale(*target);
    Vector3 at;
    if (a.at) {
        at = *a.at;
    } else {
        const Vector3 pivot(model.PartWorld(index, glm::mat4(1.0f))[3]);
        at = pivot + kModelToLook - (target == &look ? Vector3(0.0f) : OriginInLook(*target, look));
    }
    return AddMesh(*target, part, at / scale, Vector3(1.0f) / scale).GetComponent<Engine::MeshRenderer>();
}

// The pole: the model's segment, repeated once per template segment (the
// template has as many as the longest push needs), hanging back from the
// plate's back face.
void AddPole(SceneObject& look, const L::Model& model, L::PistonKind kind) {
    SceneObject* plate = FindPart(look, "Plate");
    const int pole = model.Find("Pole");
    if (plate == nullptr || pole < 0) {
        return;
    }
    std::vector<SceneObject*> templateSegments;
    while (SceneObject* segment = FindPart(look, "Pole " + std::to_string(templateSegments.size()))) {
        templateSegments.push_back(segment);
    }
    if (templateSegments.empty()) {
        return;
    }
    const float length = L::ArtLibrary::PoleSegmentLength(kind);
    auto& poles = plate->AddComponent<PistonPoleLook>();
    poles.m_plate = &plate->GetTransform();
    poles.m_segmentLength = length;
    const L::ModelPart& part = model.parts[static_cast<std::size_t>(pole)];
    // The model's segment hangs from the plate's back face; the others follow it back.
    for (std::size_t i = 0; i < templateSegments.size(); ++i) {
        SceneObject& segment = AddMesh(
            *plate, part, part.position - Vector3(0.0f, 0.0f, static_cast<float>(i) * length), Vector3(1.0f));
        segment.SetActive(false);
        poles.m_segments.push_back(&segment);
    }
}

// An anticlockwise rotator.
bool TurnsAnticlockwise(const SceneObject& root) {
    const auto* rotator = root.GetComponent<RotatorObject>();
    return rotator != nullptr && rotator->m_rotateDirection == Enums::RotateDirection::Anticlockwise;
}

// A plain block lying loose on the level: nothing of the level above its cell
// (so it is not ground that a layer stands on) and a cell beneath it (so it is
// not the underside of the island).
bool LiesLoose(const SceneObject& root) {
    const auto* object = root.GetComponent<GridObjects::GridObject>();
    if (object == nullptr || object->ObjectGridCell() == nullptr || !object->PlacementGridController) {
        return false;
    }
    const GridObjects::MatrixPosition& position = object->ObjectGridCell()->MatrixPosition();
    const auto& grid = object->GridController();
    const bool above = position.PlatformIndex > 0 && grid.GetUpperCell(position, 1) != nullptr;
    return !above && grid.FindLowerCell(position, 1) != nullptr;
}

struct Dressing {
    const L::Model* model = nullptr;
    std::vector<Attachment> attachments;
    std::optional<L::PistonKind> pole;
    // The model whose materials the parts take when `variantApplies` holds at Start.
    const L::Model* variant = nullptr;
    bool (*variantApplies)(const SceneObject&) = nullptr;
};

Dressing DressingOf(L::ArtLibrary& art, std::string_view kind) {
    auto piston = [&](L::PistonKind pk) {
        return Dressing{&art.Piston(pk), {{"", "Body"}, {"Plate", "Plate"}}, pk};
    };
    if (kind == "ChestObject" || kind == "TargetChestObject") {
        return {&art.Chest(kind == "ChestObject" ? L::ChestArt::Basic : L::ChestArt::Golden),
                {{"", "Body"}, {"", "Lid"}},
                std::nullopt};
    }
    if (kind == "PistonObject") {
        return piston(L::PistonKind::Piston);
    }
    if (kind == "StickyPistonObject") {
        return piston(L::PistonKind::StickyPiston);
    }
    if (kind == "DoublePistonFrontObject") {
        return piston(L::PistonKind::DoublePistonFront);
    }
    if (kind == "DoublePistonBackObject") {
        return {&art.Piston(L::PistonKind::DoublePistonBack), {{"", "Body"}}, std::nullopt};
    }
    if (kind == "RotatorObject") {
        return {&art.Rotator(L::TurnArt::Clockwise),
                {{"", "Base"}, {"Cogs", "Cogs"}, {"Cogs", "Arrows"}},
                std::nullopt,
                &art.Rotator(L::TurnArt::Anticlockwise),
                &TurnsAnticlockwise};
    }
    if (kind == "ElevatorObject") {
        return {&art.Elevator(), {{"", "Frame"}, {"", "Arm"}}, std::nullopt};
    }
    if (kind == "PullupObject") {
        return {&art.Pullup(), {{"", "Platform"}}, std::nullopt};
    }
    if (kind == "PotObject") {
        return {&art.Pot(), {{"", "Body"}}, std::nullopt};
    }
    if (kind == "BeltObject") {
        return {&art.Belt(), {{"", "Frame"}, {"", "Surface"}}, std::nullopt};
    }
    if (kind == "HoleObject") {
        return {&art.Hole(), {{"", "Rim"}, {"", "Shaft"}}, std::nullopt};
    }
    if (kind == "TargetObject") {
        // The flag stands at the template's flag; its cloth is raised to 1.1
        // above the flag's foot and grows in from nothing, so its pivot is set
        // to hang the cloth from the top of the pole (1.0) once raised.
        return {&art.Target(),
                {{"TargetSprite", "Marker"},
                 {"PointerHandler", "Pointer", Vector3(0.0f)},
                 {"Flag", "FlagPole", Vector3(0.0f)},
                 {"Cloth", "FlagCloth", Vector3(-0.1875f, -0.1f, 0.0f)}},
                std::nullopt};
    }
    std::string_view block = kind;
    if (block.size() > 6 && block.substr(block.size() - 6) == "Object") {
        block.remove_suffix(6);
    }
    if (auto blockArt = L::BlockArtFromName(block)) {
        return {&art.Block(*blockArt), {{"", "Block"}}, std::nullopt, &art.Obstacle(*blockArt), &LiesLoose};
    }
    return {};
}

} // namespace

void GridLooks::Dress(Engine::SceneObject& objectRoot, std::string_view kind) {
    SceneObject* look = nullptr;
    for (SceneObject* child : objectRoot.Children()) {
        if (child->Name() == "View") {
            look = child;
        }
    }
    const Dressing dressing = DressingOf(m_art, kind);
    if (look == nullptr || dressing.model == nullptr) {
        return;
    }
    std::vector<Engine::MeshRenderer*> renderers;
    for (const Attachment& attachment : dressing.attachments) {
        if (Engine::MeshRenderer* renderer = Attach(*look, *dressing.model, attachment)) {
            renderers.push_back(renderer);
        }
    }
    if (dressing.pole) {
        AddPole(*look, *dressing.model, *dressing.pole);
    }
    if (dressing.variant != nullptr) {
        auto& variant = objectRoot.AddComponent<LookVariant>();
        variant.m_renderers = std::move(renderers);
        variant.m_variant = dressing.variant;
        variant.m_applies = dressing.variantApplies;
    }
    if (IsTappable(kind)) {
        m_tapLooks.emplace_back(&look->AddComponent<TapLook>());
    }
}

bool GridLooks::IsTappable(std::string_view kind) {
    return kind == "PistonObject" || kind == "StickyPistonObject" || kind == "DoublePistonFrontObject" ||
           kind == "DoublePistonBackObject" || kind == "RotatorObject" || kind == "PotObject";
}

void GridLooks::PulseTappables() {
    std::erase_if(m_tapLooks, [](const Engine::ObjectRef<TapLook>& look) { return look.Get() == nullptr; });
    for (const auto& look : m_tapLooks) {
        look.Get()->StartPulse();
    }
}

void GridLooks::SetHovered(Engine::SceneObject* objectRoot) {
    TapLook* now = nullptr;
    if (objectRoot != nullptr) {
        for (SceneObject* child : objectRoot->Children()) {
            if (child->Name() == "View") {
                now = child->GetComponent<TapLook>();
            }
        }
    }
    TapLook* before = m_hovered.Get();
    if (before == now) {
        return;
    }
    if (before != nullptr) {
        before->SetHovered(false);
    }
    if (now != nullptr) {
        now->SetHovered(true);
    }
    m_hovered = now;
}

float TapLook::PulseAt(float seconds) {
    if (seconds < 0.0f || seconds >= kPulseSeconds) {
        return 0.0f;
    }
    const float s = std::sin(3.14159265f * seconds / kPulseSeconds);
    return kPulseGlow * s * s;
}

void TapLook::Start() {
    // Every drawn part under the look, the pole segments that show only as the
    // plate goes out among them.
    std::vector<SceneObject*> open{&GetObject()};
    while (!open.empty()) {
        SceneObject* object = open.back();
        open.pop_back();
        if (auto* renderer = object->GetComponent<Engine::MeshRenderer>()) {
            m_renderers.push_back(renderer);
        }
        for (SceneObject* child : object->Children()) {
            open.push_back(child);
        }
    }
}

void TapLook::LateUpdate() {
    float pulse = 0.0f;
    if (m_pulseAge >= 0.0f) {
        pulse = PulseAt(m_pulseAge);
        // Game time: the pulse runs with the level and stops with it.
        m_pulseAge += Time().DeltaTime();
        if (m_pulseAge >= kPulseSeconds) {
            m_pulseAge = -1.0f;
        }
    }
    const float glow = std::max(pulse, m_hovered ? kHoverGlow : 0.0f);
    if (glow == m_glow) {
        return;
    }
    m_glow = glow;
    for (Engine::MeshRenderer* renderer : m_renderers) {
        renderer->Tint = glm::vec4(1.0f + glow, 1.0f + glow, 1.0f + 0.85f * glow, 1.0f);
    }
}

void LookVariant::Start() {
    if (m_variant == nullptr || !m_applies || !m_applies(GetObject())) {
        return;
    }
    for (Engine::MeshRenderer* renderer : m_renderers) {
        const int index = m_variant->Find(renderer->GetObject().Name());
        if (index >= 0 && m_variant->parts[static_cast<std::size_t>(index)].material) {
            renderer->Material = m_variant->parts[static_cast<std::size_t>(index)].material;
        }
    }
    m_applied = true;
}

int PistonPoleLook::ShownSegments(float extension) const {
    if (extension <= 1e-4f || m_segmentLength <= 0.0f) {
        return 0;
    }
    const int needed = static_cast<int>(std::ceil(extension / m_segmentLength - 1e-4f));
    return std::min(needed, static_cast<int>(m_segments.size()));
}

void PistonPoleLook::Refresh() {
    if (m_plate == nullptr) {
        return;
    }
    const int shown = ShownSegments(m_plate->LocalPosition().z);
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const bool active = static_cast<int>(i) < shown;
        if (m_segments[i]->ActiveSelf() != active) {
            m_segments[i]->SetActive(active);
        }
    }
}

} // namespace Tolvane::Scripts::Presentation
