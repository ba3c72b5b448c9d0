// The level-complete screen after a record, and a level dressed in each of the six biomes, drawn by
// the game itself on the real renderer (offscreen).

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/main/ScriptDriver.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "game/ui/UIController.h"
#include "tests/e2e/Fixtures.h"
#include "tests/render/OffscreenSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

void Keep(const Engine::Render::Image& image, const std::string& name) {
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR")) {
        Engine::Render::WritePng(std::filesystem::path(dir) / name, image);
    }
}

const std::uint8_t* At(const Engine::Render::Image& image, float fx, float fy) {
    const int x = std::clamp(static_cast<int>(fx * image.width), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(fy * image.height), 0, image.height - 1);
    return &image.pixels[static_cast<size_t>((y * image.width + x) * image.channels)];
}

class LevelCompleteScreenshot : public OffscreenTest {
protected:
    static constexpr glm::ivec2 kPhone{540, 960};

    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kPhone);
    }
};

// A first completion that is also the record: the time counted, the check mark on the strip, the
// reward slots, the picture of the screen tilted in the corner and the share offer under it.
TEST_F(LevelCompleteScreenshot, TheRecordScreenShowsTimeRewardsPictureAndShareOffer) {
    Scripts::Main::GameOptions game;
    game.sound = false;
    game.looks = true;
    game.stateMachine = true;
    game.dataDir =
        std::filesystem::temp_directory_path() / ("tolvane-complete-shot-" + std::to_string(::getpid()));
    game.fixedClockTicks = 638'000'000'000'000'000LL;
    std::filesystem::remove_all(game.dataDir);
    {
        Scripts::Main::GameRuntime runtime(game);
        runtime.Logger().SetEcho(false);
        Scripts::Levels::FillLevelsConfigWithLevel(
            runtime.Levels(), Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
        auto& chapter = runtime.Levels().GameChaptersList[0];
        chapter.GameLevelsList[0].ChestRewards = {{Scripts::Enums::ChestType::Basic, 2},
                                                  {Scripts::Enums::ChestType::Golden, 1}};
        chapter.GameLevelsList.push_back(chapter.GameLevelsList[0]);
        chapter.GameLevelsList.push_back(chapter.GameLevelsList[0]);
        runtime.Boot();
        Engine::HeadlessPlatform headless(runtime.Scene());
        Scripts::Main::GameView view(runtime);
        view.SetScreenSize(platform->DrawableSize());
        // The record picture is a drawn frame of the game, as in a headless run.
        runtime.Scene().Service<Engine::Render::ScreenCapture>().SetSource([&] {
            view.Render(*renderer);
            return std::optional<Engine::Render::Image>(renderer->CaptureScreen());
        });
        Scripts::Main::ScriptDriver driver(runtime, headless, Engine::Vector2{540, 960}, nullptr);
        auto run = [&driver](const std::string& lines) {
            std::istringstream script(lines);
            std::ostringstream out, err;
            ASSERT_EQ(driver.Run(script, "shot", out, err), 0) << err.str();
        };
        run("until-state PlayAwaitState 20\n");
        runtime.StartLevel(0, 1);
        run("until-state MainGameState 20\nwait 3\ntap-cell 0:1:0\nuntil-state LevelCompleteState 20\nwait "
            "7\n");
        auto* panel = runtime.Controller<Scripts::Controllers::UIController>()
                          .GetPanel<Scripts::UI::Panels::LevelCompletePanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->ScreenshotTaken());
        ASSERT_TRUE(panel->ShareOffered());
        view.Render(*renderer);
        const auto image = renderer->CaptureScreen();
        Keep(image, "level-complete-record-540x960.png");
        ASSERT_EQ(image.width, kPhone.x);
        // The card's cream face in the middle, the green next button low on it.
        const std::uint8_t* face = At(image, 0.08f, 0.45f);
        EXPECT_GT(face[0], 200);
        EXPECT_GT(face[1], 190);
        int green = 0;
        for (float x = 0.45f; x < 0.75f; x += 0.01f) {
            const std::uint8_t* p = At(image, x, 0.625f);
            green += p[1] > p[0] + 30 && p[1] > p[2] + 30;
        }
        EXPECT_GT(green, 10) << "the next button";
        // The picture of the screen (its white frame) low on the left, beside the share offer.
        int white = 0;
        for (float y = 0.74f; y < 0.99f; y += 0.01f) {
            for (float x = 0.02f; x < 0.32f; x += 0.01f) {
                const std::uint8_t* p = At(image, x, y);
                white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            }
        }
        EXPECT_GT(white, 20) << "the record picture's frame";
    }
    std::filesystem::remove_all(game.dataDir);
}

// One level in each biome: its own sky behind it, and the level itself in front.
TEST_F(LevelCompleteScreenshot, EachBiomeDressesTheLevelInItsOwnLight) {
    const char* biomes[] = {"Plains", "Desert", "Snow", "Ocean", "Nether", "Caves"};
    std::vector<std::array<int, 3>> skies;
    auto level = Scripts::Levels::ReadLevelFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "c1" /
                                                "l05.json");
    for (const char* biome : biomes) {
        SCOPED_TRACE(biome);
        ASSERT_TRUE(Engine::EnumTryParse(biome, level.Biome));
        Scripts::Main::GameOptions options;
        options.looks = true;
        Scripts::Main::LevelPlayer player(level, options);
        Scripts::Main::GameView view(player.Runtime());
        view.SetScreenSize(platform->DrawableSize());
        ASSERT_TRUE(player.WaitUntilPlaying());
        ASSERT_TRUE(player.Settle());
        player.Platform().StepSeconds(0.5);
        view.Render(*renderer);
        const auto image = renderer->CaptureScreen();
        Keep(image, std::string("biome-") + biome + "-540x960.png");
        const std::uint8_t* top = At(image, 0.5f, 0.02f);
        skies.push_back({top[0], top[1], top[2]});
        // The level stands out from its sky in the middle of the screen.
        int covered = 0;
        for (float y = 0.35f; y < 0.65f; y += 0.01f) {
            for (float x = 0.3f; x < 0.7f; x += 0.01f) {
                covered += PixelDistance(At(image, x, y), top) > 40;
            }
        }
        EXPECT_GT(covered, 200);
    }
    for (size_t a = 0; a < skies.size(); ++a) {
        for (size_t b = a + 1; b < skies.size(); ++b) {
            const int distance =
                std::max({std::abs(skies[a][0] - skies[b][0]), std::abs(skies[a][1] - skies[b][1]),
                          std::abs(skies[a][2] - skies[b][2])});
            EXPECT_GT(distance, 10) << biomes[a] << " and " << biomes[b] << " share a sky";
        }
    }
}

} // namespace
