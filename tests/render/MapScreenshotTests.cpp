// The chapter map, a chapter screen, the level info and the minecart start mid-ride, drawn by the game itself
// on the real renderer (offscreen) in a phone-sized 540 × 960 window, on the shipped catalogue.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "game/data/DataController.h"
#include "game/frame/StateController.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/map/ChapterPanel.h"
#include "game/ui/UIController.h"
#include "tests/render/OffscreenSupport.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

class MapScreenshot : public OffscreenTest {
protected:
    static constexpr glm::ivec2 kPhone{540, 960};

    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kPhone);

        Scripts::Main::GameOptions game;
        game.sound = false;
        game.looks = true;
        game.stateMachine = true;
        game.contentDir = TOLVANE_CONTENT_DIR;
        game.dataDir =
            std::filesystem::temp_directory_path() / ("tolvane-map-shots-" + std::to_string(::getpid()));
        game.fixedClockTicks = 638'000'000'000'000'000LL;
        std::filesystem::remove_all(game.dataDir);
        m_folder = game.dataDir;
        runtime = std::make_unique<Scripts::Main::GameRuntime>(game);
        runtime->Logger().SetEcho(false);
        runtime->LoadCatalogue();
        runtime->Boot();
        // A game under way: four levels of the first chapter solved, the fifth open, the second chapter open.
        auto& data = runtime->Controller<Scripts::Controllers::Data::DataController>().GameData();
        for (int level = 0; level < 4; ++level) {
            data.ChaptersList.at(0).LevelsList.at(static_cast<size_t>(level)).ProgressState =
                Scripts::Enums::ProgressState::Completed;
            data.ChaptersList.at(0).LevelsList.at(static_cast<size_t>(level)).CompleteTime =
                21.5f + 9.25f * level;
        }
        data.ChaptersList.at(0).LevelsList.at(4).ProgressState = Scripts::Enums::ProgressState::Unlocked;
        data.ChaptersList.at(1).ProgressState = Scripts::Enums::ProgressState::Unlocked;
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
    static float Near(const Engine::Render::Image& image, float y0, float y1,
                      std::array<std::uint8_t, 3> colour, int tolerance = 28) {
        int hits = 0;
        int total = 0;
        for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto* p = &image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)];
                ++total;
                hits += PixelDistance(p, colour.data()) < tolerance;
            }
        }
        return total == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(total);
    }

    std::unique_ptr<Scripts::Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> headless;
    std::unique_ptr<Scripts::Main::GameView> view;
    std::unique_ptr<Scripts::Main::ScriptDriver> driver;
    std::filesystem::path m_folder;
};

// Colours of the generated art, as drawn.
constexpr std::array<std::uint8_t, 3> kPlainsPanel{70, 112, 52};
constexpr std::array<std::uint8_t, 3> kPlayGreen{94, 168, 62};
constexpr std::array<std::uint8_t, 3> kMaskInk{26, 23, 31};

TEST_F(MapScreenshot, TheMapChapterLevelInfoAndTheRide) {
    const auto map = Shot("map-540x960.png");
    ASSERT_EQ(map.width, kPhone.x);
    // The middle of the map is sea and islands, not a dialog.
    EXPECT_LT(Near(map, 0.15f, 0.8f, kPlainsPanel, 12), 0.05f);

    Run("click MapPoint[0]\nwait 1\n");
    const auto chapter = Shot("chapter-540x960.png");
    EXPECT_GT(Near(chapter, 0.15f, 0.8f, kPlainsPanel, 16), 0.3f) << "the chapter screen in its meadow skin";

    Run("click LevelButton[3]\nwait 1\n");
    const auto info = Shot("level-info-540x960.png");
    EXPECT_GT(Near(info, 0.7f, 0.82f, kPlayGreen, 30), 0.1f) << "the play button";

    Run("click LevelInfoPanel/playButton\nwait 2.2\n");
    const auto ride = Shot("start-ride-540x960.png");
    // The mask is closing round the rail's end: the screen's left half is covered, the right still open.
    EXPECT_GT(Near(ride, 0.0f, 1.0f, kMaskInk, 20), 0.3f);
    EXPECT_LT(Near(ride, 0.55f, 0.65f, kMaskInk, 20), 0.9f);
}

} // namespace
