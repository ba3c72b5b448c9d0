// Every shipped level, in each of its four turned views, on a tall phone, a
// taller phone and a landscape window: the level camera keeps the whole level
// on screen, off the edges and out from under the in-game panels.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/play/SwipeRotateHandler.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "game/presentation/camera/CameraController.h"
#include "tests/render/OffscreenSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

// The window is as large as the largest shape; each shape draws into its
// bottom-left part, as a window of that size would.
constexpr glm::ivec2 kWindow{1280, 1000};
constexpr glm::ivec2 kShapes[] = {{540, 960}, {450, 1000}, {1280, 720}};
// Edge columns and rows the level must leave free.
constexpr int kEdge = 4;

class LevelFraming : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kWindow, 0, false);
    }
};

struct FrameCheck {
    int levelPixels = 0;
    int onEdge = 0;
    int underPanels = 0;
    int freePixels = 0;
    glm::ivec2 low{1 << 20};
    glm::ivec2 high{-1};
};

// Level pixels are those unlike the sky; the screen is drawn without its UI.
// Image rows run top to bottom, screen boxes bottom-up.
FrameCheck Check(const Engine::Render::Image& image, const std::uint8_t* sky,
                 const Scripts::Camera::ScreenArea& area) {
    FrameCheck check;
    for (int row = 0; row < image.height; ++row) {
        const float y = static_cast<float>(image.height - 1 - row) + 0.5f;
        for (int x = 0; x < image.width; ++x) {
            const glm::vec2 point(static_cast<float>(x) + 0.5f, y);
            bool underPanel = false;
            for (const Scripts::Camera::ScreenBox& box : area.panels) {
                underPanel = underPanel || (glm::all(glm::greaterThan(point, box.min)) &&
                                            glm::all(glm::lessThan(point, box.max)));
            }
            const bool edge =
                x < kEdge || row < kEdge || x >= image.width - kEdge || row >= image.height - kEdge;
            check.freePixels += (!underPanel && !edge) ? 1 : 0;
            const std::uint8_t* p = image.At(x, row);
            if (PixelDistance(p, sky) <= 12) {
                continue;
            }
            ++check.levelPixels;
            check.low = glm::min(check.low, glm::ivec2(x, static_cast<int>(y)));
            check.high = glm::max(check.high, glm::ivec2(x, static_cast<int>(y)));
            check.onEdge += edge ? 1 : 0;
            check.underPanels += underPanel ? 1 : 0;
        }
    }
    return check;
}

} // namespace

TEST_F(LevelFraming, EveryLevelFitsBetweenThePanelsInAllViewsAndShapes) {
    const auto catalogue = Scripts::Levels::ReadCatalogueFile(std::filesystem::path(TOLVANE_CONTENT_DIR) /
                                                              "levels" / "catalogue.json");
    const char* shotDir = std::getenv("TOLVANE_SCREENSHOT_DIR");
    double shareSum[3] = {0.0, 0.0, 0.0};
    double shareMin[3] = {1.0, 1.0, 1.0};
    double spanMin[3] = {1.0, 1.0, 1.0};
    int frames = 0;
    for (size_t c = 0; c < catalogue.Chapters.size(); ++c) {
        for (size_t l = 0; l < catalogue.Chapters[c].Levels.size(); ++l) {
            const std::string name = std::to_string(c + 1) + "-" + std::to_string(l + 1);
            Scripts::Main::GameOptions options;
            options.looks = true;
            Scripts::Main::LevelPlayer player(
                Scripts::Levels::ReadLevelFile(catalogue.Chapters[c].Levels[l].Path), options);
            Scripts::Main::GameView view(player.Runtime());
            view.SetScreenSize(kShapes[0]);
            ASSERT_TRUE(player.WaitUntilPlaying()) << name;
            ASSERT_TRUE(player.Settle()) << name;
            auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
            // The level is told from a flat sky: the biome's gradient sky, its colour grade and
            // its scenery around the level (clouds below it) are not the level.
            auto& settings = player.Runtime().Scene().Service<Engine::Render::RenderSettings>();
            settings.skybox = nullptr;
            // Shadows and glow change the level's colours, never where it stands: off, the
            // hundreds of frames draw in a fraction of the time.
            settings.shadows.enabled = false;
            settings.glow.enabled = false;
            player.Runtime().Controller<Scripts::Controllers::CameraController>().ImageEffect()->SetEnabled(
                false);
            for (Engine::Transform* child : controller.CurrentLevelObject()->GetTransform().Children()) {
                if (child->Object().Name() == "BiomeEffect") {
                    child->Object().SetActive(false);
                }
            }
            auto* handler = controller.CurrentLevelObject()->SwipeHandler();
            ASSERT_NE(handler, nullptr) << name;
            for (int turn = 0; turn < 4; ++turn) {
                if (turn > 0) {
                    handler->OnSwipe(Scripts::Enums::SwipeDirection::Left);
                    player.Platform().StepSeconds(1.0);
                }
                for (size_t s = 0; s < std::size(kShapes); ++s) {
                    const glm::ivec2 shape = kShapes[s];
                    view.SetScreenSize(shape);
                    player.Platform().StepSeconds(0.05);
                    view.Render(*renderer);
                    const Engine::Render::Image image = renderer->CaptureScreen();
                    ASSERT_EQ(image.width, shape.x);
                    const glm::vec4 clear = view.MainCamera().clearColor;
                    const std::uint8_t sky[3] = {static_cast<std::uint8_t>(clear.r * 255.0f + 0.5f),
                                                 static_cast<std::uint8_t>(clear.g * 255.0f + 0.5f),
                                                 static_cast<std::uint8_t>(clear.b * 255.0f + 0.5f)};
                    // The panels themselves: the free area's boxes less the room the
                    // framing keeps around them (canvas units at the canvas' scale).
                    Scripts::Camera::ScreenArea panels = view.LevelScreenArea();
                    const float margin =
                        Scripts::Camera::kFramingMargin * std::sqrt(static_cast<float>(shape.x) / 1080.0f *
                                                                    static_cast<float>(shape.y) / 1920.0f);
                    for (Scripts::Camera::ScreenBox& box : panels.panels) {
                        box.min += margin;
                        box.max -= margin;
                    }
                    const FrameCheck check = Check(image, sky, panels);
                    const std::string where = name + " view " + std::to_string(turn) + " at " +
                                              std::to_string(shape.x) + "x" + std::to_string(shape.y);
                    EXPECT_GT(check.levelPixels, 0) << where << " shows no level";
                    EXPECT_EQ(check.onEdge, 0) << where << ": level pixels on the screen's edge";
                    EXPECT_EQ(check.underPanels, 0) << where << ": level pixels under the panels";
                    const double share = static_cast<double>(check.levelPixels - check.underPanels) /
                                         std::max(1, check.freePixels);
                    shareSum[s] += share;
                    // The level spans the free room along its tighter side: the
                    // screen's width, or the height under the running time. (One
                    // framing serves all four views, so a view whose tall parts
                    // stand in the middle spans less than the tallest view.)
                    const auto area = view.LevelScreenArea();
                    const float freeHeight = area.panels[1].min.y - static_cast<float>(kEdge);
                    const float freeWidth = static_cast<float>(shape.x - 2 * kEdge);
                    const double span = std::max((check.high.x - check.low.x + 1) / freeWidth,
                                                 (check.high.y - check.low.y + 1) / freeHeight);
                    spanMin[s] = std::min(spanMin[s], span);
                    EXPECT_GT(span, 0.65) << where << " leaves wide empty bands";
                    shareMin[s] = std::min(shareMin[s], share);
                    if (shotDir != nullptr && (turn == 0 || check.onEdge + check.underPanels > 0)) {
                        Engine::Render::WritePng(std::filesystem::path(shotDir) /
                                                     ("framing-" + name + "-view" + std::to_string(turn) +
                                                      "-" + std::to_string(shape.x) + "x" +
                                                      std::to_string(shape.y) + ".png"),
                                                 image);
                    }
                }
                ++frames;
            }
        }
    }
    ASSERT_GT(frames, 0);
    for (size_t s = 0; s < std::size(kShapes); ++s) {
        const double mean = shareSum[s] / frames;
        std::printf(
            "framing %dx%d: the level covers %.0f%% of the free area on average (%.0f%% at least) and "
            "spans at least %.0f%% of the free room along its tighter side\n",
            kShapes[s].x, kShapes[s].y, mean * 100.0, shareMin[s] * 100.0, spanMin[s] * 100.0);
    }
}
