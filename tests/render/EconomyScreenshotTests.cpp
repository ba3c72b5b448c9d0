// The map with its bottom menu and resource bar, the shop and the settings dialog, drawn by the game
// itself on the real renderer (offscreen) in a phone-sized 540 × 960 window.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/frame/StateController.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/ui/UIController.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/e2e/Fixtures.h"
#include "tests/render/OffscreenSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

class EconomyScreenshot : public OffscreenTest {
protected:
    static constexpr glm::ivec2 kPhone{540, 960};

    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kPhone);

        Scripts::Main::GameOptions game;
        game.sound = false;
        game.looks = true;
        game.stateMachine = true;
        game.dataDir =
            std::filesystem::temp_directory_path() / ("tolvane-shots-" + std::to_string(::getpid()));
        game.fixedClockTicks = 638'000'000'000'000'000LL;
        std::filesystem::remove_all(game.dataDir);
        m_folder = game.dataDir;
        runtime = std::make_unique<Scripts::Main::GameRuntime>(game);
        runtime->Logger().SetEcho(false);
        Scripts::Levels::FillLevelsConfigWithLevel(
            runtime->Levels(), Tolvane::Scripts::Testing::ParseFixture(Tolvane::Scripts::Testing::kOnePush));
        runtime->Boot();
        headless = std::make_unique<Engine::HeadlessPlatform>(runtime->Scene());
        view = std::make_unique<Scripts::Main::GameView>(*runtime);
        view->SetScreenSize(platform->DrawableSize());
        driver = std::make_unique<Scripts::Main::ScriptDriver>(*runtime, *headless, Engine::Vector2{540, 960},
                                                               nullptr);
        Run("until-state PlayAwaitState 20\nwait 2\n");
    }
    void TearDown() override {
        driver.reset();
        view.reset();
        headless.reset();
        runtime.reset();
        std::filesystem::remove_all(m_folder);
        OffscreenTest::TearDown();
    }
    void Run(const std::string& lines) {
        std::istringstream script(lines);
        std::ostringstream out, err;
        ASSERT_EQ(driver->Run(script, "shot", out, err), 0) << err.str();
    }
    Engine::Render::Image Shot(const char* name) {
        view->Render(*renderer);
        Engine::Render::Image image = renderer->CaptureScreen();
        if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
            Engine::Render::WritePng(std::filesystem::path(dir) / name, image);
        }
        return image;
    }
    // Share of the band's pixels (fractions of the image, rows top to bottom) near a colour.
    // With x0 and x1 the band is cut to those fractions of the width.
    static float Near(const Engine::Render::Image& image, float y0, float y1,
                      std::array<std::uint8_t, 3> colour, int tolerance = 28, float x0 = 0.0f,
                      float x1 = 1.0f) {
        int hits = 0;
        int total = 0;
        const int flippedTop = static_cast<int>(y0 * image.height);
        const int flippedBottom = static_cast<int>(y1 * image.height);
        for (int y = flippedTop; y < flippedBottom; ++y) {
            for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
                const auto* p = &image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)];
                ++total;
                hits += PixelDistance(p, colour.data()) < tolerance;
            }
        }
        return total == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(total);
    }

    // Pixels of the band that differ between two shots of the same size.
    static int Changed(const Engine::Render::Image& a, const Engine::Render::Image& b, float y0, float y1) {
        int changed = 0;
        for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y) {
            for (int x = 0; x < a.width; ++x) {
                const std::size_t at = static_cast<std::size_t>((y * a.width + x) * a.channels);
                changed += PixelDistance(&a.pixels[at], &b.pixels[at]) > 20 ? 1 : 0;
            }
        }
        return changed;
    }

    std::unique_ptr<Scripts::Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> headless;
    std::unique_ptr<Scripts::Main::GameView> view;
    std::unique_ptr<Scripts::Main::ScriptDriver> driver;
    std::filesystem::path m_folder;
};

// Colours of the generated art, as drawn.
constexpr std::array<std::uint8_t, 3> kMenuWood{74, 50, 34};
constexpr std::array<std::uint8_t, 3> kMapTab{117, 199, 97}; // the map's palette green on the raised tab
constexpr std::array<std::uint8_t, 3> kCounterSlate{28, 30, 40};
constexpr std::array<std::uint8_t, 3> kParchment{246, 232, 198};
constexpr std::array<std::uint8_t, 3> kTakeGreen{94, 168, 62};
constexpr std::array<std::uint8_t, 3> kKnob{255, 214, 90};
constexpr std::array<std::uint8_t, 3> kTraderShirt{152, 60, 43}; // his rust shirt, lit
constexpr std::array<std::uint8_t, 3> kTraderHat{35, 76, 48};    // the green felt hat

TEST_F(EconomyScreenshot, TheMapShowsTheMenuAtTheBottomAndTheCountersAtTheTop) {
    const auto image = Shot("map-menu-bar-540x960.png");
    ASSERT_EQ(image.width, kPhone.x);
    // Rows run top to bottom in the capture: the bar is at the top, the menu at the bottom.
    EXPECT_GT(Near(image, 0.0f, 0.08f, kCounterSlate), 0.15f) << "the counters' slate pills";
    EXPECT_GT(Near(image, 0.87f, 1.0f, kMenuWood, 20) + Near(image, 0.87f, 1.0f, {52, 34, 22}, 20), 0.04f)
        << "the menu's planks";
    EXPECT_GT(Near(image, 0.84f, 0.96f, kMapTab, 40), 0.02f) << "the raised map tab";
    // The map's islands and markers have dark edges of their own: only the pills' own slate counts.
    EXPECT_LT(Near(image, 0.2f, 0.8f, kCounterSlate, 10), 0.01f) << "the middle is left to the map";
}

TEST_F(EconomyScreenshot, TheShopShowsItsCardsBetweenTheBarAndTheMenu) {
    Run("click MenuButton[Shop]\nuntil-state ShopState 3\nwait 1.5\n");
    const auto image = Shot("shop-540x960.png");
    EXPECT_GT(Near(image, 0.2f, 0.6f, kParchment, 16), 0.35f) << "the reward cards";
    EXPECT_GT(Near(image, 0.25f, 0.6f, kTakeGreen, 30), 0.02f) << "the take buttons";
    EXPECT_GT(Near(image, 0.0f, 0.08f, kCounterSlate), 0.15f) << "the bar stays on top";
    // The shopkeeper in his corner under the cards: his shirt and hat in the
    // left half, and he moves (his idle ends in a wave).
    EXPECT_GT(Near(image, 0.55f, 0.78f, kTraderShirt, 30, 0.0f, 0.5f), 0.01f) << "the trader's shirt";
    EXPECT_GT(Near(image, 0.55f, 0.78f, kTraderHat, 24, 0.0f, 0.5f), 0.004f) << "the trader's hat";
    EXPECT_LT(Near(image, 0.55f, 0.78f, kTraderShirt, 30, 0.5f, 1.0f), 0.002f)
        << "he stays left of his words";
    Run("wait 1.3\n");
    const auto waving = Shot("shop-trader-waving-540x960.png");
    EXPECT_GT(Changed(image, waving, 0.55f, 0.78f), 100) << "his picture follows his clip";
    Run("click ShopPanel/pageButton[1]\nwait 1.5\n");
    const auto chests = Shot("shop-chests-540x960.png");
    EXPECT_GT(Near(chests, 0.2f, 0.75f, kParchment, 16), 0.35f) << "the chest cards";
}

TEST_F(EconomyScreenshot, TheSettingsDialogShowsItsSwitchesOverTheMap) {
    const auto before = Shot("map-before-settings.png");
    Run("click IndicatorsPanel/settingsButton\nwait 1\n");
    const auto image = Shot("settings-540x960.png");
    EXPECT_GT(Near(image, 0.15f, 0.8f, kParchment, 16), 0.35f) << "the dialog";
    EXPECT_GT(Near(image, 0.3f, 0.7f, kKnob, 30), 0.02f) << "the switches' knobs and the volume";
    EXPECT_LT(Near(before, 0.15f, 0.8f, kParchment, 16), 0.01f);
}

} // namespace
