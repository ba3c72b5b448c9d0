/*
 * Drives the shop as a player would: opening it, taking free rewards, picking a quantity, buying
 * chests and turning pages. The fixture binds the rewards table and the shop's templates, boots
 * the game, shows the bar and then opens the shop; each test presses real buttons and compares the
 * saved data with what the bar shows. Saved data changes at once, while the bar's counter for
 * something gained waits for the icons, so those checks need time to be stepped. The test clock
 * moves only when a test advances it, which makes exact time comparisons possible.
 */
#include "engine/anim/Animator.h"
#include "engine/camera/CameraRig.h"
#include "game/economy/resources/ResourceWidgets.h"
#include "game/economy/shop/RewardsConfig.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/economy/shop/ShopTemplates.h"
#include "game/economy/shop/Trader.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/menu/SnapMenu.h"
#include "tests/game/economy/resources/EconomyFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Enums::ChestType;
using Enums::NotificationEvent;
using Enums::ResourceType;
using Enums::RewardPlacement;

// The clock is advanced in ticks, whereas the rewards table and RemainingSeconds count in seconds.
constexpr std::int64_t kHour = Engine::kTicksPerHour;

class ShopTest : public EconomyFixture {
protected:
    // Runs before SetUp boots the game, so the rewards table is already bound when the shop is
    // built, and badge events fired during boot are recorded as well.
    ShopTest() : rewards(Configs::LoadRewardsConfig()) {
        container.Bind(*rewards);
        RegisterShopTemplates(store);
        bus.Subscribe<Signals::NotificationSignal>(
            [this](const Signals::NotificationSignal& s) { events.push_back(s.NotificationEvent); });
    }
    void SetUp() override {
        Boot();
        // The bar comes before the shop: a burst without a counter to fly to is never started, and
        // the shown counts would then stay behind the saved ones.
        bar = &StandardBar();
        Open();
    }
    void Open() {
        shop = controller->ShowPanel<Panels::ShopPanel>(false);
        ASSERT_NE(shop, nullptr);
        Step(2, 0.02f);
    }
    // The step between hiding and opening lets the old shop go first. Buttons fetched earlier
    // belong to that old shop, so look them up again afterwards.
    void Reopen() {
        controller->HidePanel<Panels::ShopPanel>(false);
        Step(1);
        Open();
    }
    // Finds the live button for a placement. Destroyed ones are passed over because a closed shop
    // may have left a button with the same placement; a missing one throws, since a reference
    // cannot be null.
    RewardButton& Reward(RewardPlacement placement) {
        for (RewardButton* button : scene.FindAll<RewardButton>(false)) {
            if (button->m_rewardPlacement == placement && !button->GetObject().IsDestroyed()) {
                return *button;
            }
        }
        throw std::logic_error("no reward button");
    }
    ChestBuyButton& Chest(ChestType type) {
        for (ChestBuyButton* button : scene.FindAll<ChestBuyButton>(false)) {
            if (button->m_chestType == type && !button->GetObject().IsDestroyed()) {
                return *button;
            }
        }
        throw std::logic_error("no chest button");
    }
    // Clears the balance without a signal and adds with one, so the bar and the pickers react
    // once, to the final amount.
    void SetEmeralds(int amount) {
        data->SpendResource(ResourceType::Emerald, data->GetResourceCount(ResourceType::Emerald), false);
        data->AddResource(ResourceType::Emerald, amount, true);
    }
    // The last of the shop's own badge events.
    NotificationEvent LastShopEvent() const {
        // Searches from the newest event backwards, because other badge events can follow the
        // shop's own. None means the shop has fired neither.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (*it == NotificationEvent::OnShopRewardAvailable ||
                *it == NotificationEvent::OnShopRewardUnavailable) {
                return *it;
            }
        }
        return NotificationEvent::None;
    }
    Engine::DateTime Picked(RewardPlacement placement) {
        return data->GetRewardInfo(placement).LastPickedDateTime();
    }

    std::unique_ptr<Configs::RewardsConfig> rewards;
    Panels::ResourcePanel* bar = nullptr;
    Panels::ShopPanel* shop = nullptr;
    std::vector<NotificationEvent> events;

    // Cameras drawing into a picture right now.
    int LiveTextureCameras() {
        int live = 0;
        for (Engine::CameraComponent* camera : scene.FindAll<Engine::CameraComponent>()) {
            // A camera that has a target but is switched off does not count, so the result drops
            // as soon as the trader's camera stops.
            live += camera->TargetTexture != nullptr && camera->IsActiveAndEnabled() ? 1 : 0;
        }
        return live;
    }
    std::string TraderState() {
        return std::string(shop->Trader()->GetComponent<Engine::Anim::Animator>()->CurrentNodeName());
    }
};

TEST_F(ShopTest, TheTraderIdlesInHisPictureOnlyWhileTheShopIsShown) {
    ASSERT_NE(shop->Trader(), nullptr);
    EXPECT_TRUE(shop->TraderCameraOn());
    EXPECT_EQ(LiveTextureCameras(), 1);
    EXPECT_EQ(TraderState(), "Idle");
    ASSERT_NE(shop->m_traderImage.Get(), nullptr);
    EXPECT_EQ(shop->m_traderImage->GetTexture(), shop->Trader()->Camera()->DisplayTexture)
        << "the shop shows his camera's picture";

    controller->HidePanel<Panels::ShopPanel>(false);
    // Read with no step after the hide: the camera has to stop at once, although the trader
    // himself is removed only in the steps that follow.
    EXPECT_EQ(LiveTextureCameras(), 0) << "the camera stops as the hide begins";
    Step(2);
    EXPECT_TRUE(scene.FindAll<Trader>().empty()) << "he leaves with the shop";
    EXPECT_EQ(LiveTextureCameras(), 0);

    Open();
    EXPECT_EQ(LiveTextureCameras(), 1) << "a new shop brings him back";
    EXPECT_EQ(scene.FindAll<Trader>().size(), 1u);
}

TEST_F(ShopTest, TheTraderDashesWhenSomethingIsTakenOrSoldAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool runs;
    };
    const Case cases[] = {
        {"a free reward", [this] { Reward(RewardPlacement::ShopEmeralds40).m_button->Press(); }, true},
        {"a chest bought",
         [this] {
             // 60 emeralds cover one basic chest at 50.
             SetEmeralds(60);
             Chest(ChestType::Basic).m_buyButton->m_button->Press();
         },
         true},
        {"a chest refused",
         [this] {
             SetEmeralds(10);
             Chest(ChestType::Golden).m_buyButton->m_button->Press();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shop gives every case a new, idle trader, so no dash is carried over. The saved
        // data is not reset: the reward taken in the first case stays taken.
        Reopen();
        StepSeconds(0.5f, 0.02f);
        ASSERT_EQ(TraderState(), "Idle");
        // The number of steps heard before the action; it may rise only if he really runs.
        const int steps = shop->Trader()->StepsHeard();
        c.act();
        StepSeconds(0.5f, 0.02f);
        EXPECT_EQ(TraderState(), c.runs ? "Run" : "Idle");
        EXPECT_EQ(shop->Trader()->StepsHeard() > steps, c.runs);
        // Together with the half second above this allows the dash three seconds to end without
        // any further call.
        StepSeconds(2.5f, 0.02f);
        EXPECT_EQ(TraderState(), "Idle") << "the dash ends by itself";
    }
}

TEST_F(ShopTest, TheTradersPictureLeavesTheRewardCardsAndTheirButtonsClear) {
    Step(1);
    const Engine::UI::Rect picture =
        shop->m_traderImage->GetObject().GetComponent<Engine::UI::RectTransform>()->WorldRect();
    // An empty rectangle would pass most overlap checks without proving anything, so the picture
    // must have a real width first.
    EXPECT_GT(picture.width, 100.0f);
    for (RewardPlacement placement : {RewardPlacement::ShopEmeralds40, RewardPlacement::ShopChestsBasic}) {
        SCOPED_TRACE(Engine::EnumName(placement));
        RewardButton& reward = Reward(placement);
        // Checks the button as well as the whole card, since the button's rectangle is not assumed
        // to lie inside the card's.
        for (const Engine::UI::RectTransform* rect :
             {reward.m_buttonRect.Get(), reward.GetObject().GetComponent<Engine::UI::RectTransform>()}) {
            const Engine::UI::Rect other = rect->WorldRect();
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: a picture from 100 to 300 is clear of a card that
            // starts at 300.
            const bool apart = picture.x >= other.x + other.width || other.x >= picture.x + picture.width ||
                               picture.y >= other.y + other.height || other.y >= picture.y + picture.height;
            EXPECT_TRUE(apart) << "picture " << picture.x << "," << picture.y << " " << picture.width << "x"
                               << picture.height << " against " << other.x << "," << other.y << " "
                               << other.width << "x" << other.height;
        }
    }
}

TEST_F(ShopTest, AFreeRewardPaysThroughTheBarStampsTheTimeAndLocksTheButton) {
    RewardButton& emeralds = Reward(RewardPlacement::ShopEmeralds40);
    ASSERT_TRUE(emeralds.Available()) << "a new game's rewards are ready";
    EXPECT_TRUE(emeralds.m_buttonRect->GetObject().ActiveSelf());
    const int before = data->GetResourceCount(ResourceType::Emerald);
    // Nothing is stepped between the press and the checks below, so they see the state with the
    // reward saved and no icon landed yet.
    emeralds.m_button->Press();
    EXPECT_EQ(Picked(RewardPlacement::ShopEmeralds40), Clock().UtcNow());
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), before + 40) << "written before the icons fly";
    EXPECT_EQ(ShownCount(*bar, ResourceType::Emerald), before);
    StepSeconds(3.0f, 0.02f);
    EXPECT_EQ(ShownCount(*bar, ResourceType::Emerald), before + 40);
    EXPECT_FALSE(emeralds.Available());
    EXPECT_FALSE(emeralds.m_buttonRect->GetObject().ActiveSelf());
    EXPECT_EQ(emeralds.m_timeText->GetText(), "04:00:00")
        << "the countdown runs (the clock stands still here)";
    // The other reward is still waiting to be taken, so the shop's badge stays.
    EXPECT_EQ(LastShopEvent(), NotificationEvent::OnShopRewardAvailable);
    // With the second reward taken nothing is left to collect, and only now may the badge go out.
    Reward(RewardPlacement::ShopChestsBasic).m_button->Press();
    EXPECT_EQ(LastShopEvent(), NotificationEvent::OnShopRewardUnavailable);
    StepSeconds(3.0f, 0.02f);
    EXPECT_EQ(ShownCount(*bar, ChestType::Basic), data->GetChestCount(ChestType::Basic));
}

TEST_F(ShopTest, TheRewardComesBackExactlyWhenItsWaitIsOver) {
    RewardButton& emeralds = Reward(RewardPlacement::ShopEmeralds40);
    emeralds.m_button->Press();
    Step(1);
    // Half a second short of the four hours. The text cuts 0.5 s to 00:00:00, yet the button must
    // stay locked, so availability cannot be judged by the shown time.
    Clock().Advance(4 * kHour - Engine::kTicksPerSecond / 2);
    Step(2);
    EXPECT_FALSE(emeralds.Available());
    EXPECT_EQ(emeralds.m_timeText->GetText(), "00:00:00");
    EXPECT_FALSE(emeralds.m_buttonRect->GetObject().ActiveSelf());
    // Now exactly four hours have passed: a wait that is just reached counts as over.
    Clock().Advance(Engine::kTicksPerSecond / 2);
    Step(2);
    EXPECT_TRUE(emeralds.Available());
    EXPECT_TRUE(emeralds.m_buttonRect->GetObject().ActiveSelf());
    EXPECT_EQ(LastShopEvent(), NotificationEvent::OnShopRewardAvailable);
    const int before = data->GetResourceCount(ResourceType::Emerald);
    emeralds.m_button->Press();
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), before + 40) << "it pays again";
}

TEST_F(ShopTest, AClockSetBackNeverLocksARewardForLongerThanItsWait) {
    Reward(RewardPlacement::ShopEmeralds40).m_button->Press();
    // The stamp now lies ten hours in the future. Counted as it stands, it would lock the reward
    // for 10 + 4 = 14 hours; moved back to the present it locks it for 4.
    Clock().Advance(-10 * kHour);
    Reopen();
    RewardButton& emeralds = Reward(RewardPlacement::ShopEmeralds40);
    EXPECT_EQ(Picked(RewardPlacement::ShopEmeralds40), Clock().UtcNow()) << "the future stamp counts as now";
    EXPECT_EQ(emeralds.RemainingSeconds(), 4 * 3600.0);
    Clock().Advance(4 * kHour);
    Step(2);
    EXPECT_TRUE(emeralds.Available());
}

TEST_F(ShopTest, TwoChestsAtFiftyWithOneHundredTwentyEmeraldsSpendOneHundred) {
    SetEmeralds(120);
    ChestBuyButton& basic = Chest(ChestType::Basic);
    const int chestsBefore = data->GetChestCount(ChestType::Basic);
    // One press raises the quantity from 1 to 2, and 2 × 50 = 100 fits into the 120.
    basic.m_resourceCounter->m_increaseButton->m_button->Press();
    EXPECT_EQ(basic.Price(), 100);
    EXPECT_EQ(basic.m_buttonText->GetText(), "Buy 100");
    basic.m_buyButton->m_button->Press();
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), 20);
    EXPECT_EQ(data->GetChestCount(ChestType::Basic), chestsBefore + 2);
    EXPECT_EQ(ShownCount(*bar, ResourceType::Emerald), 20) << "spending sets the counter at once";
    // A purchase puts the quantity back to 1, so a second press on the buy button does not repeat
    // the larger order.
    EXPECT_EQ(basic.StoredValue(), 1);
    EXPECT_EQ(basic.m_resourceCounter->m_counterText->GetText(), "1");
    // Spent emeralds show at once, but the chests gained reach their counter only when their icons
    // land.
    StepSeconds(3.0f, 0.02f);
    EXPECT_EQ(ShownCount(*bar, ChestType::Basic), chestsBefore + 2);
}

TEST_F(ShopTest, AThirdChestThatCannotBePaidForFlashesThePlusButtonAndBuysNothing) {
    SetEmeralds(120);
    ChestBuyButton& basic = Chest(ChestType::Basic);
    SpriteButton& plus = *basic.m_resourceCounter->m_increaseButton;
    plus.m_button->Press();
    // The first press reaches 2; this one asks for 3 × 50 = 150 with only 120 there and is refused
    // before any purchase.
    plus.m_button->Press();
    EXPECT_EQ(basic.StoredValue(), 2);
    EXPECT_EQ(plus.AlertCount(), 1);
    EXPECT_EQ(shortages, std::vector<ResourceType>{ResourceType::Emerald});
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), 120);
}

TEST_F(ShopTest, ABuyBeyondTheMoneyFlashesTheBuyButtonAndTheBarsCounter) {
    // 150 pays for exactly three chests, so the picker accepts both presses.
    SetEmeralds(150);
    ChestBuyButton& basic = Chest(ChestType::Basic);
    basic.m_resourceCounter->m_increaseButton->m_button->Press();
    basic.m_resourceCounter->m_increaseButton->m_button->Press();
    ASSERT_EQ(basic.StoredValue(), 3);
    // Because no signal is fired, the picker keeps its 3, which would normally have been lowered
    // to 2. The buy button therefore has to compare the price of 150 with the saved 120 itself.
    data->SpendResource(ResourceType::Emerald, 30, false); // 120 left, without telling the counter
    const int chests = data->GetChestCount(ChestType::Basic);
    basic.m_buyButton->m_button->Press();
    EXPECT_EQ(data->GetChestCount(ChestType::Basic), chests);
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), 120);
    EXPECT_EQ(basic.m_buyButton->AlertCount(), 1);
    EXPECT_EQ(shortages.back(), ResourceType::Emerald);
    // Two short steps put the check inside the flash, before the text turns white again.
    Step(2, 0.02f);
    EXPECT_NE(bar->GetInfoBlock(ResourceType::Emerald)->m_infoText->GetColor(), Engine::Color::White());
}

TEST_F(ShopTest, ThePagerButtonsTurnThePages) {
    SnapMenu& snap = *shop->m_snapMenu;
    EXPECT_EQ(snap.CurrentPageNumber(), 0);
    shop->m_buttonsList[1]->Press();
    // Turning a page is animated, so the page number and the row's position are read only after
    // the slide has had time to end.
    StepSeconds(1.5f, 0.02f);
    EXPECT_EQ(snap.CurrentPageNumber(), 1);
    EXPECT_EQ(snap.GetCurrentPage(), shop->m_pagesList[1].Get());
    // The row of pages moves left to bring the second page in, hence the negative offset.
    EXPECT_LT(shop->m_pagesRow->AnchoredPosition().x, -900.0f) << "the chests page slid in";
}

TEST_F(ShopTest, HasNewRewardAnswersOnceTheRewardsTableIsBound) {
    // The answer needs the rewards table that the constructor bound. In a new game no reward has
    // been taken yet, so there is one to collect.
    EXPECT_NO_THROW(data->HasNewReward());
    EXPECT_TRUE(data->HasNewReward());
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
