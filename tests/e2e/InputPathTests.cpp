// A tap travels the whole input path: a screen point, a ray from the main
// camera, the collider under it, and the grid object's tap handler.

#include "engine/platform/HeadlessPlatform.h"
#include "game/grid/GridObject.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "tests/e2e/Fixtures.h"

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

Scripts::GridObjects::GridObject* Find(Scripts::Main::LevelPlayer& player, const std::string& kind) {
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
        if (object->ClassName() == kind) {
            return object;
        }
    }
    return nullptr;
}

} // namespace

TEST(InputPath, TappingThePistonOnScreenPushesTheChest) {
    Scripts::Main::LevelPlayer player(Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize({540, 960});
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());

    auto* piston = Find(player, "PistonObject");
    auto* chest = Find(player, "ChestObject");
    ASSERT_NE(piston, nullptr);
    ASSERT_NE(chest, nullptr);
    const auto before = chest->GetTransform().Position();

    // A point on the grass beside the level is no tap on the piston.
    // An injected tap is a press on one frame and a release on the next.
    player.Platform().InjectTap({5.0f, 5.0f});
    player.Platform().StepFrames(2);
    ASSERT_TRUE(player.Settle());
    EXPECT_EQ(chest->GetTransform().Position(), before);

    // The middle of the piston's body, as the camera shows it.
    const glm::vec3 screen =
        view.WorldToScreen(piston->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_GT(screen.z, 0.0f) << "the piston is in front of the camera";
    player.Platform().InjectTap({screen.x, screen.y});
    player.Platform().StepFrames(2);
    ASSERT_TRUE(player.Settle());
    const auto after = chest->GetTransform().Position();
    EXPECT_NEAR(after.x - before.x, 1.0f, 1e-3f) << "the chest moved one cell to the right (+X)";
    EXPECT_TRUE(player.IsComplete());
}
