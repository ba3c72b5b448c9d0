// The hint button's pop-up over a level, drawn by the game itself on the real
// renderer (offscreen) in a phone-sized 540 × 960 window.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/economy/notifications/NotificationPanel.h"
#include "game/economy/notifications/PopUp.h"
#include "game/economy/notifications/PopUpConfig.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/ui/UIController.h"
#include "tests/render/OffscreenSupport.h"

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

class NotificationScreenshot : public OffscreenTest {
protected:
    static constexpr glm::ivec2 kPhone{540, 960};

    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kPhone);
    }

    // Pixels of the band (fractions of the image, rows top to bottom) that differ between two frames.
    static float Changed(const Engine::Render::Image& a, const Engine::Render::Image& b, float y0, float y1) {
        int changed = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y) {
            for (int x = 0; x < a.width; ++x) {
                const size_t i = static_cast<size_t>((y * a.width + x) * a.channels);
                ++total;
                changed += PixelDistance(&a.pixels[i], &b.pixels[i]) > 24;
            }
        }
        return total == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(total);
    }

    // Pixels of the band close to the pop-up's cream lettering.
    static int Lettering(const Engine::Render::Image& image, float y0, float y1) {
        const std::uint8_t cream[3] = {250, 237, 204};
        int count = 0;
        for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
            for (int x = 0; x < image.width; ++x) {
                count +=
                    PixelDistance(&image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)],
                                  cream) < 20;
            }
        }
        return count;
    }
};

TEST_F(NotificationScreenshot, TheHintButtonsPopUpIsDrawnLegiblyAboveTheButtons) {
    Scripts::Main::GameOptions options;
    options.looks = true;
    Scripts::Main::LevelPlayer player(
        Scripts::Levels::ReadLevelFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "c1" /
                                       "l01.json"),
        options);
    player.Runtime().ShowLevelPanels();
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize(platform->DrawableSize());
    ASSERT_TRUE(player.WaitUntilPlaying());
    // The biome's clouds drift below the level; the frames compared here are of the level and its panels.
    for (Engine::Transform* child : player.Runtime()
                                        .Controller<Scripts::Controllers::MainGameController>()
                                        .CurrentLevelObject()
                                        ->GetTransform()
                                        .Children()) {
        if (child->Object().Name() == "BiomeEffect") {
            child->Object().SetActive(false);
        }
    }
    player.Platform().StepSeconds(1.0);
    view.Render(*renderer);
    const auto before = renderer->CaptureScreen();

    auto& ui = player.Runtime().Controller<Scripts::Controllers::UIController>();
    auto* gamePanel = ui.GetPanel<Scripts::UI::Panels::MainGamePanel>();
    ASSERT_NE(gamePanel, nullptr);
    gamePanel->m_hintButton->Press();
    player.Platform().StepSeconds(0.5);

    auto* notifications = ui.GetPanel<Scripts::UI::Panels::NotificationPanel>();
    ASSERT_NE(notifications, nullptr) << "the pop-up opens its panel in a level";
    ASSERT_NE(notifications->CurrentPopUp(), nullptr);
    const auto& table = player.Runtime().Controller<Scripts::Configs::PopUpConfig>();
    EXPECT_EQ(notifications->CurrentPopUp()->Message(),
              table.GetNotificationText(Scripts::Enums::PopUpType::NoAds).NotificationString);

    view.Render(*renderer);
    const auto image = renderer->CaptureScreen();
    ASSERT_EQ(image.width, kPhone.x);
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
        Engine::Render::WritePng(std::filesystem::path(dir) / "level-pop-up-540x960.png", image);
    }
    // The pop-up sits in the lower part of the screen, above the buttons; the
    // top of the screen (the timer) is untouched.
    EXPECT_GT(Changed(before, image, 0.70f, 0.84f), 0.35f);
    EXPECT_LT(Changed(before, image, 0.0f, 0.3f), 0.01f);
    EXPECT_GT(Lettering(image, 0.70f, 0.84f), 400) << "the text is drawn";

    // Its lifetime over, it fades away, its panel closes and the level is as it was.
    player.Platform().StepSeconds(4.0);
    EXPECT_EQ(ui.GetPanel<Scripts::UI::Panels::NotificationPanel>(), nullptr) << "closed with its pop-up";
    view.Render(*renderer);
    EXPECT_LT(Changed(before, renderer->CaptureScreen(), 0.70f, 0.84f), 0.05f);
}

} // namespace
