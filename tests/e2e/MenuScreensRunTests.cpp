// The menu screens at the window shapes the game runs in, from a tall phone to a 16:9 desktop window: the
// shop, the settings and info dialogs, the resource bar and the level-complete screen keep to their places,
// by the rectangles the interface lays out, with their buttons to hand and their texts large enough to read.

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/ui/UIName.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/settings/SettingsControls.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/e2e/ScreenShapeGame.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Engine::UI::Rect;
using Engine::UI::RectTransform;

namespace {

// The smallest a text may stand on the screen to be read, in points.
constexpr float kLegible = 12.0f;

using Testing::Spans;
using Testing::WindowShape;

class MenuScreensAtWindowShape : public Testing::ScreenShapeGame {
protected:
    void SetUp() override { StartShaped("menu-shape"); }

    // Whether none of the rectangles overlaps another (touching edges do not count).
    static ::testing::AssertionResult
    ApartFromEachOther(const std::vector<std::pair<std::string, Rect>>& rects) {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i].second;
                const Rect& b = rects[j].second;
                const float across = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
                const float down = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
                if (across > 0.5f && down > 0.5f) {
                    return ::testing::AssertionFailure()
                           << rects[i].first << " (" << Spans(a) << ") overlaps " << rects[j].first << " ("
                           << Spans(b) << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Whether a press at the middle of that element reaches it (nothing of the interface lies over it).
    bool OnTop(const std::string& name) {
        const Rect rect = Named(name);
        Engine::UI::Graphic* hit = runtime->Scene().Service<Engine::UI::UISystem>().Raycast(
            {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        for (const Engine::SceneObject* o = hit != nullptr ? &hit->GetObject() : nullptr; o != nullptr;
             o = o->Parent()) {
            if (const auto* tag = o->GetComponent<UI::UIName>(); tag != nullptr && tag->m_name == name) {
                return true;
            }
        }
        return false;
    }
    // How tall a text's letters stand on the screen, in points.
    static float OnScreenSize(const Engine::UI::Text& text) {
        const auto* rect = text.GetObject().GetComponent<RectTransform>();
        if (rect == nullptr || rect->Size().y <= 0.0f) {
            return 0.0f;
        }
        return text.FontSize() * rect->WorldRect().height / rect->Size().y;
    }
    static const Engine::UI::Text* TextIn(const Engine::SceneObject& object, const std::string& child) {
        for (const Engine::SceneObject* c : object.Children()) {
            if (c->Name() == child) {
                return c->GetComponent<Engine::UI::Text>();
            }
        }
        ADD_FAILURE() << object.Name() << " has no " << child;
        return nullptr;
    }
    // Opens the dialog of a counter of the bar, checks that it stands whole in the room with its close button
    // to hand and its description legible, and closes it.
    template <class Dialog> void CheckInfoDialog(UI::InfoBlock* block, const std::string& className) {
        ASSERT_NE(block, nullptr);
        block->m_infoButton->OpenInfo();
        Run("wait 1\n");
        Layout();
        auto* info = Panel<Dialog>();
        ASSERT_NE(info, nullptr) << className;
        const std::string close = className + "/closeButton";
        const Engine::SceneObject* body = info->m_closeButton->GetObject().Parent();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(InRoom(close, Named(close)));
        EXPECT_TRUE(InRoom(className + "'s window", Of(*body)));
        EXPECT_TRUE(OnTop(close)) << close << " cannot be pressed";
        ASSERT_NE(info->m_descriptionText.Get(), nullptr);
        EXPECT_GE(OnScreenSize(*info->m_descriptionText), kLegible) << className;
        Run("click " + close + "\nwait 1\n");
    }
};

TEST_P(MenuScreensAtWindowShape, TheShopsCardsTraderAndPagerStandApartBetweenTheBarAndTheMenu) {
    Run("click MenuButton[Shop]\nwait 2\n");
    auto* shop = Panel<UI::Panels::ShopPanel>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->m_rewardButtons.size(), 2u);
    Layout();

    // The first page: the title, both free rewards, the shopkeeper and the pager, whole and none over
    // another.
    const Engine::SceneObject* ribbon = shop->m_recordText->GetObject().Parent();
    ASSERT_NE(ribbon, nullptr);
    const Engine::SceneObject* corner = shop->m_traderImage->GetObject().Parent();
    ASSERT_NE(corner, nullptr);
    std::vector<std::pair<std::string, Rect>> parts{
        {"the title", Of(*ribbon)},
        {"the emeralds' card", Of(shop->m_rewardButtons[0].Get())},
        {"the oak chest's card", Of(shop->m_rewardButtons[1].Get())},
        {"the shopkeeper's corner", Of(*corner)},
        {"the first page's button", Named("ShopPanel/pageButton[0]")},
        {"the second page's button", Named("ShopPanel/pageButton[1]")}};
    for (const auto& [what, rect] : parts) {
        EXPECT_TRUE(InRoom(what, rect));
    }
    EXPECT_TRUE(ApartFromEachOther(parts));
    // The shopkeeper's picture and his greeting show, inside his corner.
    const Rect portrait = Of(shop->m_traderImage.Get());
    EXPECT_TRUE(InRoom("the shopkeeper's picture", portrait));
    EXPECT_GE(portrait.height, 0.15f * Of(*corner).width) << "his picture is a thumbnail";
    for (const std::string& name :
         {std::string("RewardButton[ShopEmeralds40]"), std::string("RewardButton[ShopChestsBasic]")}) {
        EXPECT_TRUE(InRoom(name, Named(name)));
        EXPECT_TRUE(OnTop(name)) << name << " cannot be pressed";
    }
    for (const auto& reward : shop->m_rewardButtons) {
        for (const char* text : {"Title", "Subtitle"}) {
            const Engine::UI::Text* label = TextIn(reward->GetObject(), text);
            ASSERT_NE(label, nullptr);
            EXPECT_GE(OnScreenSize(*label), kLegible) << label->GetText();
        }
    }

    // The second page slides in whole: both chests for sale, their buy buttons to hand.
    Run("click ShopPanel/pageButton[1]\nwait 2\n");
    Layout();
    ASSERT_EQ(shop->m_chestBuyButtons.size(), 2u);
    std::vector<std::pair<std::string, Rect>> chests{
        {"the oak chest's card", Of(shop->m_chestBuyButtons[0].Get())},
        {"the golden chest's card", Of(shop->m_chestBuyButtons[1].Get())},
        {"the first page's button", Named("ShopPanel/pageButton[0]")}};
    for (const auto& [what, rect] : chests) {
        EXPECT_TRUE(InRoom(what, rect));
    }
    EXPECT_TRUE(ApartFromEachOther(chests));
    for (const std::string& name :
         {std::string("ChestBuyButton[Basic]"), std::string("ChestBuyButton[Golden]"),
          std::string("ResourceCounter[Golden]/increaseButton")}) {
        EXPECT_TRUE(InRoom(name, Named(name)));
        EXPECT_TRUE(OnTop(name)) << name << " cannot be pressed";
    }
    // And the first page's cards have left the view with it.
    const Rect firstCard = Of(shop->m_rewardButtons[0].Get());
    const Rect secondCard = Of(shop->m_chestBuyButtons[0].Get());
    EXPECT_LE(firstCard.XMax(), secondCard.x);
}

TEST_P(MenuScreensAtWindowShape, TheSettingsDialogStandsWholeBetweenTheBarAndTheMenuEveryControlToHand) {
    Run("click IndicatorsPanel/settingsButton\nwait 1\n");
    auto* settings = Panel<UI::Panels::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    Layout();
    const Engine::SceneObject* body = settings->m_closeButton->GetObject().Parent();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(InRoom("the settings window", Of(*body)));
    for (const char* name :
         {"SettingsPanel/closeButton", "SettingsPanel/muteButton", "SettingsPanel/volumeSlider",
          "SettingsPanel/fpsToggle", "SettingsPanel/hapticsToggle", "SettingsPanel/bloomToggle",
          "SettingsPanel/shadowsToggle", "SettingsPanel/notificationsToggle"}) {
        EXPECT_TRUE(InRoom(name, Named(name)));
        EXPECT_TRUE(OnTop(name)) << name << " cannot be pressed";
    }
    for (const UI::UIToggle* toggle : {settings->m_fpsToggle.Get(), settings->m_notificationsToggle.Get()}) {
        ASSERT_NE(toggle, nullptr);
        const Engine::SceneObject* row = toggle->GetObject().Parent();
        ASSERT_NE(row, nullptr);
        const Engine::UI::Text* title = TextIn(*row, "Title");
        ASSERT_NE(title, nullptr);
        EXPECT_GE(OnScreenSize(*title), kLegible) << title->GetText();
    }
    // The dialog, which dims the screen behind it, still closes from its corner.
    EXPECT_FALSE(OnTop("IndicatorsPanel/settingsButton"));
    Run("click SettingsPanel/closeButton\nwait 1\n");
    EXPECT_TRUE(OnTop("IndicatorsPanel/settingsButton"));
}

TEST_P(MenuScreensAtWindowShape, TheBarsCountersKeepClearOfTheSettingsButton) {
    auto* bar = Panel<UI::Panels::ResourcePanel>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->m_infoBlockList.empty());
    std::vector<std::pair<std::string, Rect>> parts{
        {"the settings button", Named("IndicatorsPanel/settingsButton")}};
    for (const auto& block : bar->m_infoBlockList) {
        const Rect counter = Of(block.Get());
        EXPECT_GE(counter.x, -0.5f);
        EXPECT_LE(counter.XMax(), Screen().x + 0.5f);
        parts.emplace_back("a counter", counter);
    }
    EXPECT_TRUE(ApartFromEachOther(parts));
    EXPECT_TRUE(OnTop("IndicatorsPanel/settingsButton"));
}

TEST_P(MenuScreensAtWindowShape, TheInfoDialogsOfTheBarsCountersStandWholeBetweenTheBarAndTheMenu) {
    auto* bar = Panel<UI::Panels::ResourcePanel>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->m_infoBlockList.empty());
    // The first counter is a resource's, the last a chest's: one dialog of each kind.
    CheckInfoDialog<UI::Panels::ResourceInfoPanel>(bar->m_infoBlockList.front().Get(), "ResourceInfoPanel");
    CheckInfoDialog<UI::Panels::ChestInfoPanel>(bar->m_infoBlockList.back().Get(), "ChestInfoPanel");
}

TEST_P(MenuScreensAtWindowShape, TheLevelCompleteScreenStandsWholeBelowTheBarItsButtonsAndShareOfferToHand) {
    // The record picture comes from an image of the window's shape, as the window's own would.
    const Engine::Vector2 screen = Screen();
    runtime->Scene().Service<Engine::Render::ScreenCapture>().SetSource(
        [screen]() -> std::optional<Engine::Render::Image> {
            Engine::Render::Image image;
            image.width = static_cast<int>(screen.x) / 10;
            image.height = static_cast<int>(screen.y) / 10;
            image.channels = 3;
            image.pixels.assign(static_cast<size_t>(image.width * image.height * 3), 120);
            return image;
        });
    // The first level by its two stored taps.
    Run("click MapPoint[0]\nwait 1\nclick LevelButton[0]\nwait 1\nclick LevelInfoPanel/playButton\n"
        "until-state MainGameState 20\nwait 2\ntap-cell 0:2:2\nwait 1.5\ntap-cell 0:0:3\n"
        "until-state LevelCompleteState 20\nwait 5\n");
    auto* panel = Panel<UI::Panels::LevelCompletePanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ShareOffered()) << "a first completion is a record";
    Layout();
    const float top = BarBottom();
    const auto belowTheBar = [&](const std::string& what, const Rect& rect) -> ::testing::AssertionResult {
        if (rect.width <= 0.0f || rect.x < -0.5f || rect.XMax() > Screen().x + 0.5f || rect.y < -0.5f ||
            rect.YMax() > top + 0.5f) {
            return ::testing::AssertionFailure() << what << " spans " << Spans(rect) << " below the bar at "
                                                 << top << " of " << Screen().x << "x" << Screen().y;
        }
        return ::testing::AssertionSuccess();
    };
    const Rect card = panel->m_contentRect->WorldRect();
    const Engine::SceneObject* share = panel->m_shareText->GetObject().Parent();
    ASSERT_NE(share, nullptr);
    const Rect offer = Of(*share);
    EXPECT_TRUE(belowTheBar("the card", card));
    EXPECT_TRUE(belowTheBar("the share offer", offer));
    EXPECT_TRUE(ApartFromEachOther({{"the card", card}, {"the share offer", offer}}));
    for (const char* name : {"LevelCompletePanel/homeScreenButton", "LevelCompletePanel/completeButton",
                             "LevelCompletePanel/shareButton"}) {
        EXPECT_TRUE(belowTheBar(name, Named(name)));
        EXPECT_TRUE(OnTop(name)) << name << " cannot be pressed";
    }
    EXPECT_GE(OnScreenSize(*panel->m_timeText), kLegible);
    EXPECT_GE(OnScreenSize(*panel->m_shareText), kLegible);
    // The shrunk picture rests whole on the screen, left of the share offer and under the card.
    const Rect picture = panel->m_screenshotRect->WorldRect();
    EXPECT_TRUE(belowTheBar("the record picture", picture));
    EXPECT_LT(picture.Center().x, offer.x);
    EXPECT_LT(picture.Center().y, card.y);
    EXPECT_GT(picture.width, 0.05f * Screen().x) << "the picture is too small to make out";
}

const WindowShape kShapes[] = {
    {"Phone540x960", {540, 960}},     {"TallPhone450x1000", {450, 1000}}, {"Phone1080x1920", {1080, 1920}},
    {"Desktop1280x720", {1280, 720}}, {"Desktop1024x768", {1024, 768}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreensAtWindowShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return info.param.name; });

} // namespace
