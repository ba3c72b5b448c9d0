// The looks of a level as the game dresses it: variants chosen from the level's
// own settings (a rotator's direction, a block lying loose), the pulse of the
// tappable pieces when the level has appeared and the light under the mouse.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/grid/GridObject.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/presentation/looks/GridLooks.h"
#include "tests/e2e/Fixtures.h"

#include <gtest/gtest.h>

using namespace Tolvane;
namespace L = Tolvane::Scripts::Presentation::Looks;

namespace {

// A piston pushing a chest to its target, a rotator of each direction, and a
// stone lying loose on stone ground.
constexpr const char* kLooksLevel = R"({ "format": 1, "name": "Looks", "biome": "Plains",
  "layers": [
    { "size": 4, "objects": [
        { "kind": "PistonObject", "row": 1, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 1, "column": 1 },
        { "kind": "TargetObject", "row": 1, "column": 2 },
        { "kind": "RotatorObject", "row": 3, "column": 0, "side": "Right", "direction": "Anticlockwise" },
        { "kind": "RotatorObject", "row": 3, "column": 3, "side": "Left" },
        { "kind": "StoneObject", "row": 0, "column": 3 } ] },
    { "size": 4, "fill": "StoneObject" } ] })";

// Only the looks option is switched on here; every other option keeps its default.
Scripts::Main::GameOptions WithLooks() {
    Scripts::Main::GameOptions options;
    options.looks = true;
    return options;
}

// Googletest builds a new fixture for each test, so each one starts with its own player and a
// freshly parsed level, and nothing a test pushes or lights carries over to the next. The helpers
// read the live scene through the player's runtime, so their answers hold only for the frame in
// which they are asked.
class LevelLooks : public ::testing::Test {
protected:
    LevelLooks() : player(Scripts::Testing::ParseFixture(kLooksLevel), WithLooks()) {}

    // Finds an object by its class name and the cell it stands in now, not the cell the level text
    // gave it, so a piece that has moved must be asked for at its new place. A miss is recorded as
    // a non-fatal failure and returns null; the renderer helpers below accept that null, but a
    // caller that dereferences the result has to check it.
    Scripts::GridObjects::GridObject* At(const std::string& kind, int layer, int row, int column) {
        auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
        for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
            // The cell is tested for null before its position is read, so an object that stands in
            // no cell is passed over.
            const auto* cell = object->ObjectGridCell();
            if (object->ClassName() == kind && cell != nullptr &&
                cell->MatrixPosition().PlatformIndex == layer && cell->MatrixPosition().Row == row &&
                cell->MatrixPosition().Column == column) {
                return object;
            }
        }
        ADD_FAILURE() << "no " << kind << " at " << layer << ":" << row << ":" << column;
        return nullptr;
    }

    // Walks the object and all its descendants depth first, a parent before its children, and
    // appends to the list it is given, so the outer caller has to start with an empty one.
    static void Renderers(Engine::SceneObject& object, std::vector<Engine::MeshRenderer*>& out) {
        if (auto* renderer = object.GetComponent<Engine::MeshRenderer>()) {
            out.push_back(renderer);
        }
        for (Engine::SceneObject* child : object.Children()) {
            Renderers(*child, out);
        }
    }
    // A null object gives an empty list, which lets Light and MaterialOf be called directly on the
    // result of a failed At.
    static std::vector<Engine::MeshRenderer*> Renderers(Scripts::GridObjects::GridObject* object) {
        std::vector<Engine::MeshRenderer*> out;
        if (object != nullptr) {
            Renderers(object->GetObject(), out);
        }
        return out;
    }
    // The brightest tint on any drawn part of the object (1: unlit).
    static float Light(Scripts::GridObjects::GridObject* object) {
        // Starting from 0 keeps "nothing drawn" apart from "unlit": an object without renderers
        // reads 0 and fails a check for exactly 1. Only the red channel is compared.
        float light = 0.0f;
        for (auto* renderer : Renderers(object)) {
            light = std::max(light, renderer->Tint.r);
        }
        return light;
    }
    // The material of the object's drawn part of that name.
    static const Engine::Render::Material* MaterialOf(Scripts::GridObjects::GridObject* object,
                                                      std::string_view part) {
        // The first part of that name in depth-first order wins. The pointer returned is borrowed
        // from the renderer, so it is good for comparing while the object lives and must not be
        // kept beyond that.
        for (auto* renderer : Renderers(object)) {
            if (renderer->GetObject().Name() == part) {
                return renderer->Material.get();
            }
        }
        return nullptr;
    }

    L::ArtLibrary& Art() { return player.Runtime().Looks()->Art(); }

    Scripts::Main::LevelPlayer player;
};

} // namespace

TEST_F(LevelLooks, RotatorsShowTheirDirectionAndLooseBlocksTheirOwnTexture) {
    ASSERT_TRUE(player.WaitUntilPlaying());
    struct Case {
        const char* what;
        Scripts::GridObjects::GridObject* object;
        const char* part;
        const L::Model* model;
    };
    // Each row names a placed object, one of its drawn parts and the model that part should come
    // from. The rotator at 3:3 has no direction in the level text and is expected to be clockwise.
    // Stone appears twice on purpose: placed on layer 0 it takes the obstacle model, as the fill
    // of layer 1 it takes the ground block.
    const Case cases[] = {
        {"anticlockwise base", At("RotatorObject", 0, 3, 0), "Base",
         &Art().Rotator(L::TurnArt::Anticlockwise)},
        {"anticlockwise arrows", At("RotatorObject", 0, 3, 0), "Arrows",
         &Art().Rotator(L::TurnArt::Anticlockwise)},
        {"clockwise base", At("RotatorObject", 0, 3, 3), "Base", &Art().Rotator(L::TurnArt::Clockwise)},
        {"clockwise arrows", At("RotatorObject", 0, 3, 3), "Arrows", &Art().Rotator(L::TurnArt::Clockwise)},
        {"loose stone", At("StoneObject", 0, 0, 3), "Block", &Art().Obstacle(L::BlockArt::Stone)},
        {"stone ground under it", At("StoneObject", 1, 0, 3), "Block", &Art().Block(L::BlockArt::Stone)},
        {"stone ground elsewhere", At("StoneObject", 1, 2, 2), "Block", &Art().Block(L::BlockArt::Stone)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr) << c.what;
        const auto* material = MaterialOf(c.object, c.part);
        ASSERT_NE(material, nullptr) << c.what;
        // Compares addresses, not looks: the drawn part has to share the very material the art
        // library holds.
        EXPECT_EQ(material, c.model->Part(c.part).material.get()) << c.what;
    }
    // Without this check the rows above would also pass if both directions shared one arrow
    // material.
    EXPECT_NE(Art().Rotator(L::TurnArt::Anticlockwise).Part("Arrows").material,
              Art().Rotator(L::TurnArt::Clockwise).Part("Arrows").material);
}

TEST_F(LevelLooks, TappablePiecesPulseOnceWhenTheLevelHasAppeared) {
    float before = 0.0f;
    // The condition does two jobs: on each call it samples the piston's light, and it ends the
    // wait once the timer runs.
    ASSERT_TRUE(player.Platform().StepUntil(
        [&] {
            auto* level =
                player.Runtime().Controller<Scripts::Controllers::MainGameController>().CurrentLevelObject();
            // At reports a failure when it finds nothing, so the piston is looked up only once a
            // level with objects exists.
            if (level != nullptr && !level->GridObjectsList().empty()) {
                before = std::max(before, Light(At("PistonObject", 0, 1, 0)));
            }
            return player.Runtime().Controller<Scripts::Controllers::MainGameController>().IsTimerRunning();
        },
        30.0));
    EXPECT_LE(before, 1.0f) << "no pulse while the level is still appearing";

    auto* piston = At("PistonObject", 0, 1, 0);
    auto* rotator = At("RotatorObject", 0, 3, 3);
    auto* chest = At("ChestObject", 0, 1, 1);
    auto* stone = At("StoneObject", 0, 0, 3);
    // The slots follow the order of the list in the loop below: piston, rotator, chest, stone.
    float peak[4] = {0, 0, 0, 0};
    // These 120 frames cover the two seconds of the pulse. The light is read after each frame
    // because the peak is passed quickly and a single late reading would miss it.
    for (int frame = 0; frame < 120; ++frame) {
        player.Platform().StepFrame();
        int i = 0;
        for (auto* object : {piston, rotator, chest, stone}) {
            peak[i] = std::max(peak[i], Light(object));
            ++i;
        }
    }
    EXPECT_GT(peak[0], 1.4f) << "the piston pulses";
    EXPECT_GT(peak[1], 1.4f) << "the rotator pulses";
    // Exact equality proves two things: a drawn part was found, since the peak would otherwise
    // stay 0, and its tint never rose above unlit.
    EXPECT_EQ(peak[2], 1.0f) << "the chest is no tappable piece";
    EXPECT_EQ(peak[3], 1.0f) << "the stone is no tappable piece";
    EXPECT_EQ(Light(piston), 1.0f) << "the pulse is over after two seconds";
    EXPECT_EQ(Light(rotator), 1.0f);
}

TEST_F(LevelLooks, TheMouseLightsThePieceItHoversOnly) {
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize({540, 960});
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    player.Platform().StepSeconds(2.0); // past the pulse
    auto* piston = At("PistonObject", 0, 1, 0);
    auto* rotator = At("RotatorObject", 0, 3, 3);
    auto* chest = At("ChestObject", 0, 1, 1);
    // Aims half a unit above the object's origin, projects that point to the screen and puts the
    // mouse there. The two frames let the input be read and the tint follow before a test looks at
    // it.
    const auto hover = [&](Scripts::GridObjects::GridObject* object) {
        const glm::vec3 screen =
            view.WorldToScreen(object->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        player.Platform().InjectHover({screen.x, screen.y});
        player.Platform().StepFrames(2);
    };
    const float lit = 1.0f + Scripts::Presentation::TapLook::kHoverGlow;

    hover(piston);
    EXPECT_FLOAT_EQ(Light(piston), lit);
    EXPECT_EQ(Light(rotator), 1.0f);
    hover(rotator);
    EXPECT_EQ(Light(piston), 1.0f) << "the light follows the mouse";
    EXPECT_FLOAT_EQ(Light(rotator), lit);
    hover(chest);
    EXPECT_EQ(Light(rotator), 1.0f);
    EXPECT_EQ(Light(chest), 1.0f) << "a chest is not tapped, so it does not light";

    // A tap (press and release) is no hover: the piece pushes and stays unlit.
    hover(piston);
    const glm::vec3 screen =
        view.WorldToScreen(piston->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    // Only the press is sent, so the button is still down when the light is read two frames later.
    player.Platform().InjectPointer({screen.x, screen.y}, true);
    player.Platform().StepFrames(2);
    EXPECT_EQ(Light(piston), 1.0f) << "a held button points at nothing";
}
