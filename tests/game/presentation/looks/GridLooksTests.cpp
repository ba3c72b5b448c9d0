// Dressing the game's grid object templates with the art library's models.

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/grid/GridObjectTemplates.h"
#include "game/presentation/looks/GridLooks.h"

#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Presentation {
namespace {

using Engine::SceneObject;
namespace L = Looks;

// Builds grid objects from the default templates, dresses them with GridLooks and checks the
// meshes, materials and look components that result. Build makes an object, the static helpers
// search its tree by name or collect its renderers, and RootBounds measures a part in the frame of
// its root. Some tests then run scene frames so that components can react to a moved part before
// they are read. The scene, container and looks serve all objects of one test, while gtest makes a
// new fixture for the next one.
class GridLooksTest : public ::testing::Test {
protected:
    SceneObject& Build(const std::string& kind) {
        const auto& builder = GridObjects::GridObjectTemplates::Default().Get(kind);
        return container.Instantiate(kind, [&](SceneObject& root, Engine::Container& c) {
            builder(root, c);
            // Dressing comes second, so the template's parts already exist under the root when the
            // models are hung on them.
            looks.Dress(root, kind);
        });
    }

    // Walks the tree depth first, starting with the object itself. It appends to out without
    // clearing it, so the caller passes an empty list.
    static void Renderers(SceneObject& object, std::vector<Engine::MeshRenderer*>& out) {
        if (auto* renderer = object.GetComponent<Engine::MeshRenderer>()) {
            out.push_back(renderer);
        }
        for (SceneObject* child : object.Children()) {
            Renderers(*child, out);
        }
    }

    // Searches depth first and goes below each child before trying its next sibling, so the first
    // match need not be the shallowest one. The starting object itself is not tested.
    static SceneObject* Find(SceneObject& object, std::string_view name) {
        for (SceneObject* child : object.Children()) {
            if (child->Name() == name) {
                return child;
            }
            if (SceneObject* found = Find(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The drawn object of that name (the template's part of the same name carries no mesh).
    static SceneObject* FindDrawn(SceneObject& object, std::string_view name) {
        for (SceneObject* child : object.Children()) {
            if (child->Name() == name && child->GetComponent<Engine::MeshRenderer>() != nullptr) {
                return child;
            }
            // An object with the right name but no renderer is still searched below, so a drawn
            // "Body" hanging under an undrawn "Body" is found.
            if (SceneObject* found = FindDrawn(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // Bounds of a part's mesh in the object root's frame.
    static Engine::Render::Bounds RootBounds(SceneObject& root, SceneObject& part) {
        const auto* renderer = part.GetComponent<Engine::MeshRenderer>();
        // The part's matrix takes the mesh to world space and the root's inverse takes it back, so
        // the place where the root stands cancels out. The part needs a renderer with a mesh, as
        // both are used unchecked.
        return renderer->Mesh->LocalBounds().Transformed(root.GetTransform().WorldToLocalMatrix() *
                                                         part.GetTransform().LocalToWorldMatrix());
    }

    Engine::Scene scene;
    Engine::Container container{scene};
    GridLooks looks;
};

TEST_F(GridLooksTest, EveryKindWearsItsModelsTexturedParts) {
    for (const std::string& kind : GridObjects::GridObjectTemplates::Default().ClassNames()) {
        SceneObject& root = Build(kind);
        std::vector<Engine::MeshRenderer*> renderers;
        Renderers(root, renderers);
        // Without this check an object with no renderer would pass, because the loop below would
        // have nothing to look at.
        ASSERT_FALSE(renderers.empty()) << kind << " is drawn";
        for (const auto* renderer : renderers) {
            ASSERT_TRUE(renderer->Mesh && renderer->Material) << kind;
            EXPECT_NE(renderer->Material->GetTexture(Engine::Render::ShaderProperty::MainTex), nullptr)
                << kind << "/" << renderer->GetObject().Name() << " wears generated pixel art";
        }
    }
}

TEST_F(GridLooksTest, ModelsStandOnTheCellFloorInsideTheirCell) {
    const struct {
        const char* kind;
        const char* part;
    } cases[] = {{"StoneObject", "Block"},           {"ChestObject", "Body"}, {"PistonObject", "Body"},
                 {"RotatorObject", "Base"},          {"BeltObject", "Frame"}, {"TargetChestObject", "Body"},
                 {"DoublePistonBackObject", "Body"}, {"PotObject", "Body"}};
    for (const auto& c : cases) {
        SceneObject& root = Build(c.kind);
        // Searches for the drawn part, since the template may have a part of the same name without
        // a mesh to measure.
        SceneObject* part = FindDrawn(root, c.part);
        ASSERT_NE(part, nullptr) << c.kind;
        const auto b = RootBounds(root, *part);
        EXPECT_NEAR(b.min.y, 0.0f, 1e-4f) << c.kind << " stands on the floor";
        // The cell is one unit wide and centred on the root, so x runs from -0.5 to 0.5, and the
        // model may be up to one unit high.
        EXPECT_GE(b.min.x, -0.5f - 1e-4f) << c.kind;
        EXPECT_LE(b.max.x, 0.5f + 1e-4f) << c.kind;
        EXPECT_LE(b.max.y, 1.0f + 1e-4f) << c.kind;
    }
}

// The plate moves by its local Z (in cells); the shown segments must close the
// gap between the body's front and the plate's back at every extension, and
// none may stick out behind the body.
TEST_F(GridLooksTest, PolesCloseTheGapBetweenBodyAndPlateAtEveryExtension) {
    const struct {
        const char* kind;
        float maxExtension;
    } cases[] = {{"PistonObject", 1.0f}, {"DoublePistonFrontObject", 2.0f}, {"StickyPistonObject", 7.0f}};
    for (const auto& c : cases) {
        SceneObject& root = Build(c.kind);
        // Find meets a parent before its children, so this is the template's moving plate, which
        // carries the pole look, and not the model below it.
        SceneObject* plate = Find(root, "Plate");
        ASSERT_NE(plate, nullptr);
        auto* poles = plate->GetComponent<PistonPoleLook>();
        ASSERT_NE(poles, nullptr) << c.kind;
        scene.RunFrame(1.0f / 60.0f);
        // The small slack keeps the last extension in the loop although adding 0.05 gathers
        // rounding error. A maximum of 1.0 gives 21 samples, from 0 to 1.
        for (float e = 0.0f; e <= c.maxExtension + 1e-4f; e += 0.05f) {
            plate->GetTransform().SetLocalPosition({0.0f, 0.5f, e});
            // The frame lets the pole look respond to the new plate position, and a step of zero
            // seconds keeps elapsed time out of the result.
            scene.RunFrame(0.0f);
            const float back = L::kPistonBodyFront + e;
            // Tracks how far back the pole is closed, starting at the plate. At extension 0 it
            // already equals the body's front, so no segment is needed; at 0.5 the segments must
            // bring it back by 0.5.
            float reach = back;
            int shown = 0;
            // The order of the list matters: each shown segment must begin where the one before it
            // ended, going from the plate toward the body.
            for (SceneObject* segment : poles->m_segments) {
                if (!segment->ActiveSelf()) {
                    continue;
                }
                ++shown;
                const auto b = RootBounds(root, *segment);
                EXPECT_NEAR(b.max.z, reach, 1e-3f) << c.kind << " segments follow each other at " << e;
                EXPECT_GT(b.min.z, -0.5f) << c.kind << " sticks out of the body at " << e;
                reach = b.min.z;
            }
            EXPECT_LE(reach, L::kPistonBodyFront + 1e-3f) << c.kind << ": gap at extension " << e;
            if (e < 1e-3f) {
                EXPECT_EQ(shown, 0) << c.kind << " shows no pole at rest";
            }
        }
    }
}

TEST_F(GridLooksTest, AllBeltsShareOneSurfaceThatTheGameScrolls) {
    SceneObject& first = Build("BeltObject");
    SceneObject& second = Build("BeltObject");
    auto* a = FindDrawn(first, "Surface")->GetComponent<Engine::MeshRenderer>();
    auto* b = FindDrawn(second, "Surface")->GetComponent<Engine::MeshRenderer>();
    // Both renderers must hold the same material, not equal copies, or one scroll would not move
    // every belt.
    ASSERT_EQ(a->Material, b->Material);
    looks.Art().AnimateBelts(0.125f);
    // The offset runs in the negative direction at twice the value passed in: 0.125 gives -0.25.
    EXPECT_NEAR(a->Material->GetTextureOffset(Engine::Render::ShaderProperty::MainTex).y, -0.25f, 1e-6f);
}

TEST_F(GridLooksTest, AnimatedPartsCarryTheirModelParts) {
    const struct {
        const char* kind;
        const char* templatePart;
        const char* modelPart;
    } cases[] = {{"PistonObject", "Plate", "Plate"},
                 {"RotatorObject", "Cogs", "Cogs"},
                 {"TargetObject", "TargetSprite", "Marker"},
                 {"TargetObject", "PointerHandler", "Pointer"},
                 {"TargetObject", "Cloth", "FlagCloth"}};
    for (const auto& c : cases) {
        SceneObject& root = Build(c.kind);
        SceneObject* part = Find(root, c.templatePart);
        ASSERT_NE(part, nullptr) << c.kind;
        // The search starts below the template part, so a "Plate" cannot match itself. Being a
        // descendant is what makes the model move along.
        SceneObject* model = FindDrawn(*part, c.modelPart);
        ASSERT_NE(model, nullptr) << c.kind << ": " << c.modelPart << " moves with " << c.templatePart;
    }
}

// The pieces the player taps wear the look that lights them; everything else
// does not. A piece outside a level (no grid to ask) keeps its plain look.
TEST_F(GridLooksTest, TappablePiecesWearTheLightingLookAndOnlyThey) {
    std::set<std::string> tappable;
    for (const std::string& kind : GridObjects::GridObjectTemplates::Default().ClassNames()) {
        SceneObject& root = Build(kind);
        SceneObject* look = Find(root, "View");
        ASSERT_NE(look, nullptr) << kind;
        if (look->GetComponent<TapLook>() != nullptr) {
            tappable.insert(kind);
        }
        EXPECT_EQ(look->GetComponent<TapLook>() != nullptr, GridLooks::IsTappable(kind)) << kind;
    }
    // The loop compares the looks with IsTappable; this fixed list also catches a change that
    // alters both together.
    EXPECT_EQ(tappable,
              (std::set<std::string>{"DoublePistonBackObject", "DoublePistonFrontObject", "PistonObject",
                                     "PotObject", "RotatorObject", "StickyPistonObject"}));

    SceneObject& rotator = Build("RotatorObject");
    SceneObject& stone = Build("StoneObject");
    // Gives the components a frame to update before Applied is read, as a false value would prove
    // little without it.
    scene.RunFrame(1.0f / 60.0f);
    ASSERT_NE(rotator.GetComponent<LookVariant>(), nullptr);
    ASSERT_NE(stone.GetComponent<LookVariant>(), nullptr);
    EXPECT_FALSE(rotator.GetComponent<LookVariant>()->Applied()) << "a rotator turns clockwise unless told";
    EXPECT_FALSE(stone.GetComponent<LookVariant>()->Applied()) << "no grid: not known to lie loose";
    EXPECT_EQ(FindDrawn(rotator, "Arrows")->GetComponent<Engine::MeshRenderer>()->Material,
              looks.Art().Rotator(L::TurnArt::Clockwise).Part("Arrows").material);
}

} // namespace
} // namespace Tolvane::Scripts::Presentation
