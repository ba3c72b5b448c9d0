/*
 * Builds the tree of scene objects for each kind of grid object and keeps the builders in a
 * registry by class name. BuildDefault registers them, and Default holds the result for the life
 * of the program. A builder runs later, on the root it is handed: MakeObject puts component,
 * flags, collider and view in place, then the kind's own code hangs parts under the view and gives
 * it pointers to those it works with. The view has to come first because it is the parent of the
 * parts. The shapes are laid out around a cell one unit wide, standing on y 0.
 */
#include "game/grid/GridObjectTemplates.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/frame/UtilityConfig.h"
#include "game/grid/Chests.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PistonViews.h"
#include "game/grid/Pistons.h"
#include "game/grid/PlatformBlocks.h"
#include "game/grid/Tilt.h"
#include "game/levels/format/GridKinds.h"

#include <array>
#include <stdexcept>

namespace Tolvane::Scripts::GridObjects {

using Engine::SceneObject;
using Engine::Vector3;
namespace Blocks = Objects::PlatformBlocks;

namespace {

// ---------------------------------------------------------------- default flags

// A kind's flags come from the one table of kinds the level files are read by.
KindFlags FlagsOf(std::string_view className) {
    const std::optional<KindFlags> flags = DefaultFlags(className);
    // A kind missing from the table stops the build here with its name; without the check the code
    // would go on to read an empty optional.
    if (!flags) {
        throw std::out_of_range("No default flags for grid object " + std::string(className));
    }
    return *flags;
}

// ---------------------------------------------------------------- building blocks

// A part of the look: a child with a local pose (unit cube scaled to size).
SceneObject& Part(SceneObject& parent, const std::string& name, const Vector3& localPosition,
                  const Vector3& localScale = Vector3(1.0f)) {
    SceneObject& part = parent.GetScene().CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(localPosition);
    part.GetTransform().SetLocalScale(localScale);
    return part;
}

// Collider boxes: full cubes for blocks and mechanisms, thin slabs for flat
// kinds so that a tap on what stands over them reaches that object.
struct Box {
    Vector3 Center;
    Vector3 Size;
};
// Each centre is at half the height, so the boxes stand on y 0: the full box reaches up to 1, the
// slab to 0.125 and the pot's to 0.75.
constexpr Box kFullBox{{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}};
constexpr Box kSlabBox{{0.0f, 0.0625f, 0.0f}, {1.0f, 0.125f, 1.0f}};
constexpr Box kPotBox{{0.0f, 0.375f, 0.0f}, {0.625f, 0.75f, 0.625f}};

// The grid object of kind `className` on the root, its flags, its collider and
// its "View" child carrying V.
template <class T, class V>
std::pair<T*, V*> MakeObject(SceneObject& root, std::string_view className, Box box) {
    T& object = root.AddComponent<T>();
    const KindFlags flags = FlagsOf(className);
    object.SetSolid(flags.Solid);
    object.SetMovable(flags.Movable);
    object.SetRotatable(flags.Rotatable);
    object.SetApplyTilt(flags.ApplyTilt);
    auto& collider = root.AddComponent<Engine::BoxCollider>();
    collider.Center = box.Center;
    collider.Size = box.Size;
    // The view starts at local zero, and PlayShakeFailure relies on it: after a shake it eases the
    // local X back to 0, which would misplace a look built with another offset.
    SceneObject& view = Part(root, "View", Vector3(0.0f));
    V& viewComponent = view.AddComponent<V>();
    object.ObjectView = &viewComponent;
    return {&object, &viewComponent};
}

template <class T, class V = Views::GridObjectView>
GridObjectTemplates::Template PlainBlock(std::string className) {
    // The name is captured as a string of its own because the builder outlives this call; the
    // string_view in MakeObject then points into that capture.
    return [className](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<T, V>(root, className, kFullBox);
        Part(view->GetObject(), "Block", Vector3(0.0f, 0.5f, 0.0f));
    };
}

// Chests tip over their leading bottom edge when pushed. The pivots sit on
// the four bottom edges, square to the grid; each direction's vector lifts
// the trailing edge by 12 degrees (moves towards -X for Forward, +X for
// Backward, +Z for Left, -Z for Right: the grid's tilt directions).
void AddChestTilt(SceneObject& root, GridObject& object, SceneObject& view) {
    // Half the chest body's width of 0.875, so the pivots lie right under its sides.
    constexpr float kEdge = 0.4375f;
    constexpr float kTilt = 12.0f;
    // The pivots hang from the root and not from the view, so they stay put while the view tips.
    SceneObject& frame = Part(root, "TiltPoints", Vector3(0.0f));
    auto& points = frame.AddComponent<TiltPoints>();
    points.m_squareToWorld = true;
    // Forward, for example, turns about the edge at X -0.4375; the opposite edge, 0.875 away,
    // rises by 0.875 * sin 12, about 0.18.
    const struct {
        Enums::Direction Direction;
        const char* Name;
        Vector3 Edge;
        Vector3 Vector;
    } pivots[] = {
        {Enums::Direction::Forward, "Pivot Forward", {-kEdge, 0.0f, 0.0f}, {0.0f, 0.0f, kTilt}},
        {Enums::Direction::Backward, "Pivot Backward", {kEdge, 0.0f, 0.0f}, {0.0f, 0.0f, -kTilt}},
        {Enums::Direction::Left, "Pivot Left", {0.0f, 0.0f, kEdge}, {kTilt, 0.0f, 0.0f}},
        {Enums::Direction::Right, "Pivot Right", {0.0f, 0.0f, -kEdge}, {-kTilt, 0.0f, 0.0f}},
    };
    for (const auto& p : pivots) {
        SceneObject& pivot = Part(frame, p.Name, p.Edge);
        points.m_tiltPointsList.push_back({p.Direction, &pivot.GetTransform(), p.Vector});
    }
    auto& behaviour = view.AddComponent<TiltBehaviour>();
    behaviour.m_tiltPoints = &points;
    // MoveTo walks this list, but only when both its caller and m_applyTilt, which MakeObject set
    // from the kind's flags, ask for tilt.
    object.m_tiltBehaviours.push_back(&behaviour);
}

template <class T, class V> GridObjectTemplates::Template Chest(std::string className, bool targetChest) {
    return [className, targetChest](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<T, V>(root, className, kFullBox);
        SceneObject& look = view->GetObject();
        // The body fills y 0 to 0.6875 and the lid carries on to 0.875. The latch spans their
        // seam, from 0.5 to 0.75, and lies against the front face at Z 0.4375.
        Part(look, "Body", {0.0f, 0.34375f, 0.0f}, {0.875f, 0.6875f, 0.875f});
        Part(look, "Lid", {0.0f, 0.78125f, 0.0f}, {0.875f, 0.1875f, 0.875f});
        Part(look, "Latch", {0.0f, 0.625f, 0.46875f}, {0.125f, 0.25f, 0.0625f});
        if (targetChest) {
            Part(look, "Band", {0.0f, 0.5f, 0.0f}, {0.9f, 0.0625f, 0.9f});
        }
        AddChestTilt(root, *object, look);
    };
}

// Pistons: a body in the back of the cell, a plate in front whose local Z is
// its extension in cells, the pole between the body's front (pole point) and
// the plate's back (piston point), and steam.
template <class V> V& PistonLook(V& view, int poleSegments, float segmentLength) {
    // The base ends at Z 0.25, which is also where the back of the plate lies while the plate's
    // local Z is 0, so pole point and piston point coincide at rest. Moving the plate by 1 opens a
    // gap of 1 for the pole.
    SceneObject& look = view.GetObject();
    Part(look, "Base", {0.0f, 0.5f, -0.125f}, {1.0f, 1.0f, 0.75f});
    SceneObject& polePoint = Part(look, "PolePoint", {0.0f, 0.5f, 0.25f});
    // Left unscaled, with the visible face as a child, so that the piston point and anything else
    // hung from the plate keep their offsets in cells.
    SceneObject& plate = Part(look, "Plate", {0.0f, 0.5f, 0.0f});
    Part(plate, "PlateFace", {0.0f, 0.0f, 0.375f}, {1.0f, 1.0f, 0.25f});
    SceneObject& pistonPoint = Part(plate, "PistonPoint", {0.0f, 0.0f, 0.25f});
    view.m_pistonPlate = &plate.GetTransform();
    view.m_polePoint = &polePoint.GetTransform();
    view.m_pistonPoint = &pistonPoint.GetTransform();
    for (int i = 0; i < poleSegments; ++i) {
        // Segments hang from the look, not the plate, and stay put while the plate slides. Each is
        // centred half a length past its start: with a length of 0.27, segment 0 sits at 0.385 and
        // covers 0.25 to 0.52, and segment 1 sits at 0.655.
        SceneObject& segment = Part(look, "Pole " + std::to_string(i),
                                    {0.0f, 0.5f, 0.25f + segmentLength * (static_cast<float>(i) + 0.5f)},
                                    {0.25f, 0.25f, segmentLength});
        // Hidden at first, as a retracted piston has no gap to fill. The list runs from the base
        // outwards, and that order must be kept if segments are added.
        segment.SetActive(false);
        view.m_poleList.push_back(&segment.GetTransform());
    }
    view.m_steamPoints.push_back(&Part(look, "Steam", {0.0f, 1.0f, -0.125f}).GetTransform());
    return view;
}

// One pole segment of the push pistons is 0.27 long: the plain piston shows up
// to 3 at full extension, the double piston up to 7.
constexpr float kPushSegment = 0.27f;

template <class T, class V>
GridObjectTemplates::Template Piston(std::string className, int poleSegments, float segmentLength) {
    return [className, poleSegments, segmentLength](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<T, V>(root, className, kFullBox);
        PistonLook(*view, poleSegments, segmentLength);
    };
}

GridObjectTemplates::Template StickyPiston() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<Objects::StickyPistonObject, Views::StickyPistonView>(
            root, "StickyPistonObject", kFullBox);
        // Enough segments for a pull across a layer of 8.
        PistonLook(*view, 16, view->m_poleSize);
        // PistonLook has to run first, since it sets m_pistonPlate. The slime is centred on the
        // plate's front face at Z 0.5, half sunk into it, and rides with the plate.
        Part(view->m_pistonPlate->Object(), "Slime", {0.0f, 0.0f, 0.5f}, {0.75f, 0.75f, 0.0625f});
    };
}

GridObjectTemplates::Template DoublePistonBack() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<Objects::DoublePistonBackObject, Views::DoublePistonBackView>(
            root, "DoublePistonBackObject", kFullBox);
        Part(view->GetObject(), "Base", {0.0f, 0.5f, 0.0f});
    };
}

GridObjectTemplates::Template Rotator() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<RotatorObject, Views::RotatorView>(root, "RotatorObject", kFullBox);
        object->m_rotatorView = view;
        SceneObject& look = view->GetObject();
        Part(look, "Body", {0.0f, 0.4375f, 0.0f}, {1.0f, 0.875f, 1.0f});
        // An unscaled pivot on top of the body, at y 0.875: turning it turns the cog and teeth
        // alone, while the arrow hangs from the look and keeps its direction.
        SceneObject& cogs = Part(look, "Cogs", {0.0f, 0.875f, 0.0f});
        Part(cogs, "Cog", {0.0f, 0.0625f, 0.0f}, {0.75f, 0.125f, 0.75f});
        for (int i = 0; i < 4; ++i) {
            SceneObject& tooth = Part(cogs, "Tooth " + std::to_string(i), {0.0f, 0.0625f, 0.0f});
            // The teeth stand at 45, 135, 225 and 315 degrees. The turn is on an empty holder at
            // the cog's centre, so the tip, offset 0.4375 along local Z, swings out to its place.
            tooth.GetTransform().SetLocalEulerAngles({0.0f, 45.0f + 90.0f * static_cast<float>(i), 0.0f});
            Part(tooth, "Tip", {0.0f, 0.0f, 0.4375f}, {0.1875f, 0.125f, 0.125f});
        }
        view->m_cogsTransform = &cogs.GetTransform();
        Part(look, "Arrow", {0.0f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.0625f});
    };
}

GridObjectTemplates::Template Elevator() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] =
            MakeObject<Objects::ElevatorObject, Views::ElevatorView>(root, "ElevatorObject", kFullBox);
        SceneObject& look = view->GetObject();
        Part(look, "Frame", {0.0f, 0.5f, 0.0f});
        Part(look, "Pulley", {0.0f, 0.75f, 0.5f}, {0.5f, 0.25f, 0.125f});
        // Two units long and centred at -0.25, the rope runs from the pulley's middle at y 0.75
        // down to -1.25, below the object's own cell.
        Part(look, "Rope", {0.0f, -0.25f, 0.625f}, {0.0625f, 2.0f, 0.0625f});
    };
}

GridObjectTemplates::Template Pot() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] =
            MakeObject<Objects::PotObject, Views::GridObjectView>(root, "PotObject", kPotBox);
        SceneObject& look = view->GetObject();
        // Body and neck meet at y 0.625 and end at 0.75, the top of kPotBox; the box is 0.0625
        // wider than the body on each side.
        Part(look, "Body", {0.0f, 0.3125f, 0.0f}, {0.5f, 0.625f, 0.5f});
        Part(look, "Neck", {0.0f, 0.6875f, 0.0f}, {0.375f, 0.125f, 0.375f});
    };
}

GridObjectTemplates::Template Belt() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<Objects::BeltObject, Views::BeltView>(root, "BeltObject", kSlabBox);
        SceneObject& look = view->GetObject();
        Part(look, "Belt", {0.0f, 0.0625f, 0.0f}, {1.0f, 0.125f, 1.0f});
        Part(look, "Arrow", {0.0f, 0.13f, 0.25f}, {0.25f, 0.01f, 0.25f});
    };
}

GridObjectTemplates::Template Hole() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] = MakeObject<Objects::HoleObject, Views::HoleView>(root, "HoleObject", kSlabBox);
        Part(view->GetObject(), "Rim", {0.0f, 0.03125f, 0.0f}, {1.0f, 0.0625f, 1.0f});
    };
}

GridObjectTemplates::Template Target() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] =
            MakeObject<Objects::TargetObject, Views::TargetView>(root, "TargetObject", kSlabBox);
        SceneObject& look = view->GetObject();
        // The offset of 0.01 keeps the marker clear of the plane at y 0.
        view->m_targetSprite =
            &Part(look, "TargetSprite", {0.0f, 0.01f, 0.0f}, {0.875f, 1.0f, 0.875f}).GetTransform();
        // The pointer stands on the top of the flag pole (one unit high as dressed).
        SceneObject& pointer = Part(look, "PointerHandler", {0.375f, 1.02f, 0.375f});
        Part(pointer, "Pointer", {0.0f, 0.0f, 0.0f}, {0.25f, 0.375f, 0.0625f});
        view->m_pointerHandler = &pointer.GetTransform();
        SceneObject& flag = Part(look, "Flag", {0.375f, 0.0f, 0.375f});
        Part(flag, "FlagPole", {0.0f, 0.625f, 0.0f}, {0.0625f, 1.25f, 0.0625f});
        // The cloth starts at zero scale, so nothing of it shows until its scale is raised.
        SceneObject& cloth = Part(flag, "Cloth", {0.1875f, 0.125f, 0.0f}, Vector3(0.0f));
        auto& flagAnimator = flag.AddComponent<Views::TargetFlag>();
        flagAnimator.m_cloth = &cloth.GetTransform();
        view->m_flagAnimator = &flagAnimator;
        view->m_confettiPoint = &Part(look, "Confetti", {0.0f, 1.0f, 0.0f}).GetTransform();
    };
}

GridObjectTemplates::Template Pullup() {
    return [](SceneObject& root, Engine::Container&) {
        auto [object, view] =
            MakeObject<Objects::PullupObject, Views::PullupView>(root, "PullupObject", kSlabBox);
        Part(view->GetObject(), "Platform", {0.0f, 0.0625f, 0.0f}, {0.9375f, 0.125f, 0.9375f});
    };
}

// Each name appears twice: as the key that Find looks up, and in the builder, where FlagsOf looks
// it up in the table of kinds. The two must agree, and a name missing from that table shows up
// only when the template is built, as an exception.
GridObjectTemplates BuildDefault() {
    GridObjectTemplates t;
    t.Register("BasaltObject", PlainBlock<Blocks::BasaltObject>("BasaltObject"));
    t.Register("BlackstoneObject", PlainBlock<Blocks::BlackstoneObject>("BlackstoneObject"));
    t.Register("BlueIceObject", PlainBlock<Blocks::BlueIceObject>("BlueIceObject"));
    t.Register("ClayObject", PlainBlock<Blocks::ClayObject>("ClayObject"));
    t.Register("DeepslateObject", PlainBlock<Blocks::DeepslateObject>("DeepslateObject"));
    t.Register("DirtObject", PlainBlock<Blocks::DirtObject>("DirtObject"));
    t.Register("FrostedIceObject", PlainBlock<Blocks::FrostedIceObject>("FrostedIceObject"));
    t.Register("GrassObject", PlainBlock<Blocks::GrassObject, Views::GrassView>("GrassObject"));
    t.Register("GravelObject", PlainBlock<Blocks::GravelObject>("GravelObject"));
    t.Register("LavaObject", PlainBlock<Blocks::LavaObject>("LavaObject"));
    t.Register("MagmaObject", PlainBlock<Blocks::MagmaObject>("MagmaObject"));
    t.Register("MossObject", PlainBlock<Blocks::MossObject>("MossObject"));
    t.Register("NetherQuartzObject", PlainBlock<Blocks::NetherQuartzObject>("NetherQuartzObject"));
    t.Register("NetherrackObject", PlainBlock<Blocks::NetherrackObject>("NetherrackObject"));
    t.Register("PackedIceObject", PlainBlock<Blocks::PackedIceObject>("PackedIceObject"));
    t.Register("RootedDirtObject", PlainBlock<Blocks::RootedDirtObject>("RootedDirtObject"));
    t.Register("SandObject", PlainBlock<Blocks::SandObject>("SandObject"));
    t.Register("SandstoneObject", PlainBlock<Blocks::SandstoneObject>("SandstoneObject"));
    t.Register("SnowGrassObject", PlainBlock<Blocks::SnowGrassObject>("SnowGrassObject"));
    t.Register("SnowObject", PlainBlock<Blocks::SnowObject>("SnowObject"));
    t.Register("SoulsandObject", PlainBlock<Blocks::SoulsandObject>("SoulsandObject"));
    t.Register("StoneObject", PlainBlock<Blocks::StoneObject>("StoneObject"));
    t.Register("WaterObject", PlainBlock<Blocks::WaterObject>("WaterObject"));
    t.Register("ShoreSandObject", PlainBlock<Blocks::ShoreSandObject>("ShoreSandObject"));
    t.Register("SeaStoneObject", PlainBlock<Blocks::SeaStoneObject>("SeaStoneObject"));
    t.Register("ReefStoneObject", PlainBlock<Blocks::ReefStoneObject>("ReefStoneObject"));
    t.Register("MossSlateObject", PlainBlock<Blocks::MossSlateObject>("MossSlateObject"));
    t.Register("OreSlateObject", PlainBlock<Blocks::OreSlateObject>("OreSlateObject"));
    t.Register("ChestObject", Chest<Objects::ChestObject, Views::ChestView>("ChestObject", false));
    t.Register("TargetChestObject",
               Chest<Objects::TargetChestObject, Views::TargetChestView>("TargetChestObject", true));
    // A gap of one cell holds 1 / 0.27 = 3.7 segments, so a pool of 4 covers the three whole ones
    // with one to spare. A gap of two cells holds 7.4, and the 8 of the double piston leave the
    // same margin.
    t.Register("PistonObject",
               Piston<Objects::PistonObject, Views::PistonView>("PistonObject", 4, kPushSegment));
    t.Register("StickyPistonObject", StickyPiston());
    t.Register("DoublePistonFrontObject",
               Piston<Objects::DoublePistonFrontObject, Views::DoublePistonFrontView>(
                   "DoublePistonFrontObject", 8, kPushSegment));
    t.Register("DoublePistonBackObject", DoublePistonBack());
    t.Register("RotatorObject", Rotator());
    t.Register("ElevatorObject", Elevator());
    t.Register("PotObject", Pot());
    t.Register("BeltObject", Belt());
    t.Register("HoleObject", Hole());
    t.Register("TargetObject", Target());
    t.Register("PullupObject", Pullup());
    return t;
}

} // namespace

const GridObjectTemplates& GridObjectTemplates::Default() {
    // Built once, on first use, even when several threads ask at the same time. It is const and
    // lives until exit, so what Get and Find return here can be kept.
    static const GridObjectTemplates templates = BuildDefault();
    return templates;
}

const GridObjectTemplates::Template* GridObjectTemplates::Find(std::string_view className) const {
    auto it = m_templates.find(className);
    return it == m_templates.end() ? nullptr : &it->second;
}

const GridObjectTemplates::Template& GridObjectTemplates::Get(std::string_view className) const {
    const Template* found = Find(className);
    if (found == nullptr) {
        throw std::out_of_range("No grid object template for " + std::string(className));
    }
    return *found;
}

void GridObjectTemplates::Register(const std::string& className, Template builder) {
    // Has to come before the assignment, because operator[] adds the key. Registering a name again
    // replaces the builder but keeps the name's first place in the list.
    if (!m_templates.contains(className)) {
        m_classNames.push_back(className);
    }
    m_templates[className] = std::move(builder);
}

std::optional<KindFlags> DefaultFlags(std::string_view className) {
    const Levels::KindInfo* kind = Levels::FindKind(className);
    if (kind == nullptr) {
        return std::nullopt;
    }
    // KindFlags is filled by position, so the order must follow its declaration; all four members
    // are bool, and a mix-up would still compile.
    return KindFlags{kind->Solid, kind->Movable, kind->Rotatable, kind->ApplyTilt};
}

void InstallGridTemplates(Configs::UtilityConfig& utilityConfig) {
    // Get throws when the name has no template, so the slot is not quietly left unset.
    utilityConfig.PullupObject = GridObjectTemplates::Default().Get("PullupObject");
}

} // namespace Tolvane::Scripts::GridObjects
