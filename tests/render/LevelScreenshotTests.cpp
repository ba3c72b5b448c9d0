// A shipped level drawn by the game itself, through the main camera, on the
// real renderer (offscreen): what a player sees when the level has appeared.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "game/grid/GridObject.h"
#include "game/grid/MechanismViews.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/play/SwipeRotateHandler.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "tests/render/OffscreenSupport.h"

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

class LevelScreenshot : public OffscreenTest {
protected:
    // The offscreen window's own size: the view draws the whole screen.
    static constexpr glm::ivec2 kScreen = kSize;

    // Plays the level until it has appeared and settled, then draws it.
    Engine::Render::Image DrawLevel(Scripts::Main::LevelPlayer& player, Scripts::Main::GameView& view) {
        view.SetScreenSize(kScreen);
        EXPECT_TRUE(player.WaitUntilPlaying());
        EXPECT_TRUE(player.Settle());
        view.Render(*renderer);
        return renderer->CaptureScreen();
    }

    static Scripts::GridObjects::GridObject* Find(Scripts::Main::LevelPlayer& player,
                                                  const std::string& kind) {
        auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
        for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
            if (object->ClassName() == kind) {
                return object;
            }
        }
        return nullptr;
    }

    static const std::uint8_t* Pixel(const Engine::Render::Image& image, glm::vec3 screen) {
        // Screen points have y up; image rows run top to bottom.
        const int x = static_cast<int>(screen.x);
        const int y = image.height - 1 - static_cast<int>(screen.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height);
        return &image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)];
    }
};

Scripts::Levels::LevelDefinition FirstLevel() {
    return Scripts::Levels::ReadLevelFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "c1" /
                                          "l01.json");
}

Scripts::Main::GameOptions DrawingOptions() {
    Scripts::Main::GameOptions options;
    options.looks = true;
    return options;
}

} // namespace

TEST_F(LevelScreenshot, TheLevelShowsItsPistonChestAndTargetWhereTheCameraLooks) {
    Scripts::Main::LevelPlayer player(FirstLevel(), DrawingOptions());
    Scripts::Main::GameView view(player.Runtime());
    const auto image = DrawLevel(player, view);
    ASSERT_EQ(image.width, kScreen.x);

    // Not blank: the sky colour does not cover the screen.
    const std::uint8_t* sky = Pixel(image, {2.0f, static_cast<float>(kScreen.y) - 2.0f, 1.0f});
    int notSky = 0;
    for (int i = 0; i < image.width * image.height; ++i) {
        notSky += PixelDistance(&image.pixels[static_cast<size_t>(i * image.channels)], sky) > 24 ? 1 : 0;
    }
    EXPECT_GT(notSky, image.width * image.height / 8);

    // The chest, the target's marker and the piston's body are drawn where they stand.
    // (The chest and the piston are seen at half height, the flat target marker on the floor.)
    for (const auto& [kind, height] :
         {std::pair{"ChestObject", 0.5f}, {"PistonObject", 0.5f}, {"TargetObject", 0.03f}}) {
        auto* object = Find(player, kind);
        ASSERT_NE(object, nullptr) << kind;
        const glm::vec3 screen =
            view.WorldToScreen(object->GetTransform().Position() + glm::vec3(0.0f, height, 0.0f));
        const std::uint8_t* pixel = Pixel(image, screen);
        EXPECT_GT(PixelDistance(pixel, sky), 24) << kind << " is drawn where the camera sees it";
        if (std::string_view(kind) == "TargetObject") {
            EXPECT_GT(pixel[0], pixel[1] + 40) << "the target's marker is red";
        }
    }
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
        Engine::Render::WritePng(std::filesystem::path(dir) / "first-level.png", image);
    }
}

TEST_F(LevelScreenshot, TheSameFrameRendersByteIdenticallyTwice) {
    Scripts::Main::LevelPlayer player(FirstLevel(), DrawingOptions());
    Scripts::Main::GameView view(player.Runtime());
    const auto first = DrawLevel(player, view);
    view.Render(*renderer);
    const auto second = renderer->CaptureScreen();
    EXPECT_EQ(first.pixels, second.pixels);
}

namespace {

// How much of a screen region differs from the sky colour, 0..1.
float Coverage(const Engine::Render::Image& image, const std::uint8_t* sky, float x0, float y0, float x1,
               float y1) {
    int covered = 0;
    int total = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
        for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
            ++total;
            covered +=
                PixelDistance(&image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)],
                              sky) > 24;
        }
    }
    return total == 0 ? 0.0f : static_cast<float>(covered) / static_cast<float>(total);
}

} // namespace

// The level screen as the player sees it: the running time at the top, the
// reset button at the bottom right, on a tall phone and on a wide window.
TEST_F(LevelScreenshot, TheTimePanelAndResetButtonShowAtTwoWindowSizes) {
    for (const glm::ivec2 size : {glm::ivec2{180, 320}, glm::ivec2{320, 200}}) {
        Reopen(size);

        Scripts::Main::LevelPlayer player(FirstLevel(), DrawingOptions());
        player.Runtime().ShowLevelPanels();
        Scripts::Main::GameView view(player.Runtime());
        view.SetScreenSize(platform->DrawableSize());
        ASSERT_TRUE(player.WaitUntilPlaying());
        // Long enough for the reset button to slide in and the timer to grow.
        player.Platform().StepSeconds(1.5);
        view.Render(*renderer);
        const auto image = renderer->CaptureScreen();
        const std::uint8_t* sky =
            &image.pixels[static_cast<size_t>(((image.height / 2) * image.width + 1) * image.channels)];
        // Image rows run top to bottom: the timer sits in the top band, the button in the bottom-right
        // corner.
        EXPECT_GT(Coverage(image, sky, 0.3f, 0.0f, 0.7f, 0.2f), 0.05f)
            << "timer at " << size.x << "x" << size.y;
        EXPECT_GT(Coverage(image, sky, 0.75f, 0.8f, 1.0f, 1.0f), 0.15f)
            << "reset button at " << size.x << "x" << size.y;
        if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
            Engine::Render::WritePng(std::filesystem::path(dir) / ("level-screen-" + std::to_string(size.x) +
                                                                   "x" + std::to_string(size.y) + ".png"),
                                     image);
        }
    }
}

// The target's pointer stands on the top of its flag pole on the screen in
// every turned view and after the window changes shape.
TEST_F(LevelScreenshot, TheTargetPointerStandsOnItsPoleAfterATurnAndAResize) {
    Scripts::Main::LevelPlayer player(FirstLevel(), DrawingOptions());
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize(kScreen);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    auto* target = Find(player, "TargetObject");
    ASSERT_NE(target, nullptr);
    auto* look = dynamic_cast<Scripts::GridObjects::Views::TargetView*>(target->GridObjectView());
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->m_pointerHandler, nullptr);
    ASSERT_NE(look->m_flagAnimator, nullptr);
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    auto* handler = controller.CurrentLevelObject()->SwipeHandler();
    ASSERT_NE(handler, nullptr);
    for (int turn = 0; turn < 4; ++turn) {
        for (const glm::ivec2 size : {glm::ivec2{180, 320}, glm::ivec2{320, 180}}) {
            view.SetScreenSize(size);
            player.Platform().StepSeconds(0.1);
            // The dressed pole is one unit high from the flag's foot.
            const glm::vec3 poleTop = view.WorldToScreen(look->m_flagAnimator->GetTransform().Position() +
                                                         glm::vec3(0.0f, 1.0f, 0.0f));
            const glm::vec3 pointerTip = view.WorldToScreen(look->m_pointerHandler->Position());
            EXPECT_NEAR(pointerTip.x, poleTop.x, 1.5f)
                << "view " << turn << " at " << size.x << "x" << size.y;
            EXPECT_NEAR(pointerTip.y, poleTop.y, 3.0f)
                << "view " << turn << " at " << size.x << "x" << size.y;
        }
        handler->OnSwipe(Scripts::Enums::SwipeDirection::Left);
        player.Platform().StepSeconds(1.0);
    }
}
