// The map's screens at the window shapes the game runs in, from a tall phone to a 16:9 desktop window: the
// zoom column, the markers, the chapter screen and the level info all keep to the room between the resource
// bar and the bottom menu, by the rectangles the interface lays out.

#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/map/ChapterPanel.h"
#include "game/map/MapController.h"
#include "game/map/MapPoint.h"
#include "game/map/ZoomPanel.h"
#include "game/presentation/camera/CameraController.h"
#include "game/ui/UIName.h"
#include "game/ui/menu/MenuPanel.h"
#include "tests/e2e/ScreenShapeGame.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Tolvane;
using namespace Tolvane::Scripts;

namespace {

using Testing::WindowShape;

class MapAtWindowShape : public Testing::ScreenShapeGame {
protected:
    void SetUp() override { StartShaped("map-shape"); }

    std::string Fails(const std::string& line) {
        std::istringstream script(line + "\n");
        std::ostringstream out, err;
        driver->Run(script, "test", out, err);
        return err.str();
    }
    float CanvasScale() {
        return runtime->Scene().Service<Engine::UI::UISystem>().Canvases().front()->ScaleFactor();
    }
};

TEST_P(MapAtWindowShape, TheZoomColumnStandsWholeAndUsableBetweenTheBarAndTheMenu) {
    const Engine::UI::Rect zoomIn = Named("ZoomPanel/zoomInButton");
    const Engine::UI::Rect zoomOut = Named("ZoomPanel/zoomOutButton");
    const Engine::UI::Rect groove = Named("ZoomPanel/zoomSlider");
    EXPECT_TRUE(InRoom("the + button", zoomIn));
    EXPECT_TRUE(InRoom("the - button", zoomOut));
    EXPECT_TRUE(InRoom("the slider", groove));
    // Top to bottom: +, slider, −, none over another.
    EXPECT_LT(groove.y + groove.height, zoomIn.y);
    EXPECT_LT(zoomOut.y + zoomOut.height, groove.y);
    // The slider is a fifth of the screen's height; the buttons keep their size.
    EXPECT_NEAR(groove.height, Screen().y / 5.0f, 1.0f);
    for (const Engine::UI::Rect& button : {zoomIn, zoomOut}) {
        EXPECT_GE(button.width, GetParam().minButton);
        EXPECT_GE(button.height, GetParam().minButton);
    }

    // A player can press both buttons: nothing covers them (the driver clicks what is on top only).
    auto* zoom = Panel<UI::Panels::ZoomPanel>();
    ASSERT_NE(zoom, nullptr);
    Run("click ZoomPanel/zoomInButton\nwait 0.2\nclick ZoomPanel/zoomInButton\nwait 0.2\n");
    EXPECT_FLOAT_EQ(zoom->m_zoomSlider->Value(), zoom->m_zoomSlider->MinValue() + 2.0f);
    Run("click ZoomPanel/zoomOutButton\nwait 0.2\n");
    EXPECT_FLOAT_EQ(zoom->m_zoomSlider->Value(), zoom->m_zoomSlider->MinValue() + 1.0f);
}

// The counters stand in a row right of the settings button, whole on the screen and over neither it nor
// each other, however narrow the screen.
TEST_P(MapAtWindowShape, TheBarsCountersLeaveTheSettingsButtonClear) {
    const Engine::UI::Rect settings = Named("IndicatorsPanel/settingsButton");
    EXPECT_TRUE(OnTop("IndicatorsPanel/settingsButton"));
    auto* bar = Panel<UI::Panels::ResourcePanel>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->m_infoBlockList.empty());
    float left = settings.x + settings.width;
    for (const auto& block : bar->m_infoBlockList) {
        const Engine::UI::Rect rect =
            block->GetObject().GetComponent<Engine::UI::RectTransform>()->WorldRect();
        EXPECT_GE(rect.x, left) << "a counter runs over the settings button or the counter before it";
        EXPECT_LE(rect.x + rect.width, Screen().x);
        left = rect.x + rect.width;
    }
}

TEST_P(MapAtWindowShape, AMarkerRidingUnderACounterOrTheMenuFadesOutAndCannotBeTappedThere) {
    auto* point = runtime->Scene().FindAll<UI::MapPoint>().at(0);
    auto* landmark = runtime->Controller<Controllers::MapController>().Landmarks().at(0).Get();
    ASSERT_NE(landmark, nullptr);
    auto* camera = runtime->Controller<Controllers::CameraController>().MainCamera();
    ASSERT_NE(camera, nullptr);
    auto* bar = Panel<UI::Panels::ResourcePanel>();
    auto* menu = Panel<UI::Panels::MenuPanel>();
    ASSERT_TRUE(bar != nullptr && menu != nullptr);
    ASSERT_FALSE(bar->m_infoBlockList.empty());
    // What covers the map at the screen's edges: the bar's counters, the settings button, the menu.
    std::vector<Engine::UI::Rect> covers{Named("IndicatorsPanel/settingsButton"),
                                         menu->MenuRect()->WorldRect()};
    for (const auto& block : bar->m_infoBlockList) {
        covers.push_back(block->GetObject().GetComponent<Engine::UI::RectTransform>()->WorldRect());
    }
    const Engine::UI::Rect counter = covers.back();
    const float fade = point->m_fadeDistance * CanvasScale();
    const float height = landmark->GetTransform().Position().y;

    // The landmark is carried up the screen, from below the menu to above the top, once under a counter and
    // once up the middle; a frame a step.
    bool sawClear = false;
    bool sawUnderCounter = false;
    bool sawUnderMenu = false;
    for (const float x : {counter.x + counter.width * 0.5f, Screen().x * 0.5f}) {
        for (float y = -0.1f * Screen().y; y <= 1.2f * Screen().y; y += Screen().y / 40.0f) {
            const auto ray = camera->ScreenPointToRay({x, y}, Screen());
            if (std::abs(ray.direction.y) < 1e-4f) {
                continue;
            }
            landmark->GetTransform().SetPosition(ray.origin +
                                                 ray.direction * ((height - ray.origin.y) / ray.direction.y));
            platform->StepFrame();
            // How far the marker's art has gone under the deepest of them (along the shallower axis).
            float under = 0.0f;
            bool underMenu = false;
            for (const auto& part : point->m_artRects) {
                const Engine::UI::Rect art = part->WorldRect();
                for (const Engine::UI::Rect& cover : covers) {
                    const float depth =
                        std::min(std::min(art.XMax(), cover.XMax()) - std::max(art.x, cover.x),
                                 std::min(art.YMax(), cover.YMax()) - std::max(art.y, cover.y));
                    if (depth > under) {
                        under = depth;
                        underMenu = cover.y <= 0.0f;
                    }
                }
            }
            const std::string where = "marker at " + std::to_string(point->GetTransform().Position().x) +
                                      "," + std::to_string(point->GetTransform().Position().y) + " px";
            if (under <= 0.0f) {
                EXPECT_FLOAT_EQ(point->Clearance(), 1.0f) << where << ": clear of the bars, it shows whole";
                sawClear = true;
            } else if (under >= fade) {
                EXPECT_FLOAT_EQ(point->Clearance(), 0.0f) << where << ": well under a bar, it is gone";
                EXPECT_NE(Fails("click MapPoint[0]"), "") << where << ": and cannot be tapped there";
                (underMenu ? sawUnderMenu : sawUnderCounter) = true;
            } else {
                EXPECT_LT(point->Clearance(), 1.0f) << where << ": going under, it fades";
            }
        }
    }
    EXPECT_TRUE(sawClear);
    EXPECT_TRUE(sawUnderCounter);
    EXPECT_TRUE(sawUnderMenu);
}

TEST_P(MapAtWindowShape, TheChapterScreenAndTheLevelInfoFitTheRoomWithTheirButtonsToHand) {
    Run("click MapPoint[0]\nwait 1\n");
    auto* chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(
        InRoom("the chapter's window",
               chapter->m_panelInner->GetObject().GetComponent<Engine::UI::RectTransform>()->WorldRect()));
    EXPECT_TRUE(InRoom("the close button", Named("ChapterPanel/closeButton")))
        << "it may not stand over the bar";
    // The tenth level's piston, the lowest one, is above the menu and can be pressed.
    EXPECT_TRUE(InRoom("the last level", Named("LevelButton[9]")));
    EXPECT_TRUE(OnTop("LevelButton[9]"));
    EXPECT_TRUE(OnTop("ChapterPanel/closeButton"));

    Run("click LevelButton[0]\nwait 1\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(InRoom("the level info's window", info->m_contentBlock->WorldRect()));
    EXPECT_TRUE(InRoom("the play button", Named("LevelInfoPanel/playButton")));
    EXPECT_TRUE(OnTop("LevelInfoPanel/playButton"));
}

const WindowShape kShapes[] = {
    {"Phone540x960", {540, 960}, 64.0f},
    {"TallPhone450x1000", {450, 1000}, 60.0f},
    {"Desktop1280x720", {1280, 720}, 64.0f},
    {"Desktop1024x768", {1024, 768}, 64.0f},
};

INSTANTIATE_TEST_SUITE_P(Shapes, MapAtWindowShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return info.param.name; });

} // namespace
