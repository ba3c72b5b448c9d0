/*
 * Drives the menu bar through a booted game: a test presses a button or fires a notification on
 * the bus, steps time so the animations can finish, then reads the result from the buttons and the
 * MenuController. The fixture binds the controller and both config tables and registers the menu
 * templates before Boot, and SetUp shows the panel and waits a second for it to settle. The
 * current section lives in the controller, so it outlasts a panel that is hidden and shown again.
 * Tests that do this must store the new panel pointer, because the button helpers read through it.
 */
#include "game/economy/notifications/NotificationPoint.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/MenuTemplates.h"
#include "tests/game/economy/resources/EconomyFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Enums::HeadingPoint;
using Enums::NotificationEvent;

// The shipped menu: Shop and Map open, Album, Chests and Games locked.
class MenuTest : public EconomyFixture {
protected:
    // The container gets the very tables held by the fixture, so a test can edit a menu point in
    // place and have a newly shown panel use it.
    MenuTest() : tables(Configs::LoadMenuConfig()) {
        menu = &scene.CreateObject("MenuController").AddComponent<Controllers::MenuController>();
        container.Bind(*menu);
        container.Bind(*tables.Menu);
        container.Bind(*tables.Palette);
        RegisterMenuTemplates(store);
    }
    void SetUp() override {
        Boot();
        panel = controller->ShowPanel<Panels::MenuPanel>(true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise
        // dereference a null panel.
        ASSERT_NE(panel, nullptr);
        StepSeconds(1.0f);
    }
    // Relies on the buttons being stored in HeadingPoint order, since the enum value is used as
    // the list index.
    MenuButton& Button(HeadingPoint point) { return *panel->m_menuButtons->Button(static_cast<int>(point)); }
    void Announce(NotificationEvent event) {
        Signals::NotificationSignal signal;
        signal.NotificationEvent = event;
        bus.Fire(signal);
    }
    // A badge is shown or hidden by scaling its image, so 1 reads as fully visible and 0 as
    // hidden.
    float BadgeScale(HeadingPoint point) {
        return Button(point).m_notificationPoint->m_notificationPointImage->GetTransform().LocalScale().x;
    }

    Configs::MenuTables tables;
    Controllers::MenuController* menu = nullptr;
    Panels::MenuPanel* panel = nullptr;
};

TEST_F(MenuTest, TheBarHasOneButtonPerSectionWithTheCurrentOneRaisedAndInactive) {
    ASSERT_EQ(panel->m_menuButtons->ButtonsCount(), 5);
    for (const auto& member : Engine::EnumMembers<HeadingPoint>()) {
        MenuButton& button = Button(member.value);
        EXPECT_EQ(button.MenuPoint().HeadingPoint, member.value);
        EXPECT_EQ(button.GetObject().Name(), "MenuButton[" + std::string(member.name) + "]");
        EXPECT_EQ(button.Locked(), tables.Menu->IsPointLocked(member.value));
        EXPECT_EQ(button.m_buttonLockObject->ActiveSelf(), button.Locked());
        // A locked tab is its section's colour, greyed.
        const Engine::Color palette = tables.Palette->Colors[static_cast<std::size_t>(member.value)];
        // Greying multiplies the palette colour by 200/255, about 0.784, so a palette green of 0.5
        // would be drawn as about 0.392. The tolerance absorbs float rounding.
        EXPECT_NEAR(button.m_buttonImage->GetColor().g,
                    palette.g * (button.Locked() ? 200.0f / 255.0f : 1.0f), 1e-4f);
        const bool current = member.value == HeadingPoint::Main;
        EXPECT_EQ(button.Active(), current);
        EXPECT_EQ(button.m_button->Interactable(), !current) << "the active section cannot be pressed again";
        EXPECT_EQ(button.m_buttonImageHandler->AnchoredPosition().y, current ? 92.0f : 33.0f);
    }
    // The bar's height is published as the controller's menu offset.
    EXPECT_EQ(controller->GetMenuOffset(), panel->MenuRect()->Size().y) << "other panels sit above the bar";
}

// Pressing Shop must undo the state of Main as well as set that of Shop: Main becomes pressable
// again and its label drops to -100 while Shop's rises to 0.
TEST_F(MenuTest, PressingAnOpenSectionMovesTheRaisedButtonAndTheCurrentSection) {
    Button(HeadingPoint::Shop).m_button->Press();
    StepSeconds(1.0f);
    EXPECT_EQ(menu->CurrentPoint(), HeadingPoint::Shop);
    EXPECT_TRUE(Button(HeadingPoint::Shop).Active());
    EXPECT_FALSE(Button(HeadingPoint::Main).Active());
    EXPECT_TRUE(Button(HeadingPoint::Main).m_button->Interactable());
    EXPECT_EQ(panel->m_menuButtons->CurrentPage(), static_cast<int>(HeadingPoint::Shop));
    EXPECT_EQ(Button(HeadingPoint::Shop).m_buttonText->Rect().AnchoredPosition().y, 0.0f);
    EXPECT_EQ(Button(HeadingPoint::Main).m_buttonText->Rect().AnchoredPosition().y, -100.0f);
}

TEST_F(MenuTest, ALockedSectionShowsItsPopUpAndChangesNothing) {
    Button(HeadingPoint::Games).m_button->Press();
    Step(2);
    EXPECT_EQ(menu->CurrentPoint(), HeadingPoint::Main) << "the current section stays";
    EXPECT_TRUE(Button(HeadingPoint::Main).Active());
    EXPECT_FALSE(Button(HeadingPoint::Games).Active());
    // Current() must be non-null before its text is read, so this check is fatal.
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->m_notificationText->GetText(), "Tab closed");
}

TEST_F(MenuTest, ShowingTheBarAgainStartsOnTheRememberedSection) {
    Button(HeadingPoint::Shop).m_button->Press();
    controller->HidePanel<Panels::MenuPanel>(false);
    Step(2);
    // No button is pressed after the panel returns, so Shop can be active only because the
    // controller kept it.
    panel = controller->ShowPanel<Panels::MenuPanel>(true);
    StepSeconds(1.0f);
    EXPECT_TRUE(Button(HeadingPoint::Shop).Active());
    EXPECT_FALSE(Button(HeadingPoint::Main).Active());
}

TEST_F(MenuTest, BadgesFollowTheirSectionsNotificationEvents) {
    Announce(NotificationEvent::OnShopRewardAvailable);
    StepSeconds(0.5f);
    EXPECT_EQ(BadgeScale(HeadingPoint::Shop), 1.0f);
    // Chests stays at 0, which shows that a badge reacts to its own section's event and not to
    // every signal on the bus.
    EXPECT_EQ(BadgeScale(HeadingPoint::Chests), 0.0f) << "another section's event";
    Announce(NotificationEvent::OnShopRewardUnavailable);
    StepSeconds(0.8f);
    EXPECT_EQ(BadgeScale(HeadingPoint::Shop), 0.0f);
}

TEST_F(MenuTest, AnEventThatBothShowsAndHidesLeavesTheBadgeHidden) {
    // Index 0 is Shop. One event now plays both roles, and the outcome must not depend on which
    // handler happens to be noticed first: hiding wins.
    tables.Menu->m_menuPoints[0].ShowNotificationEvent = NotificationEvent::OnAlbumRead;
    tables.Menu->m_menuPoints[0].HideNotificationEvent = NotificationEvent::OnAlbumRead;
    // The panel is hidden and shown again after the edit, so the bar comes up with the changed
    // events in place.
    controller->HidePanel<Panels::MenuPanel>(false);
    Step(2);
    panel = controller->ShowPanel<Panels::MenuPanel>(true);
    StepSeconds(0.5f);
    Announce(NotificationEvent::OnAlbumRead);
    StepSeconds(0.8f);
    EXPECT_EQ(BadgeScale(HeadingPoint::Shop), 0.0f);
}

TEST_F(MenuTest, PushButtonClickPressesTheSectionsButtonAndIgnoresAMissingOne) {
    panel->PushButtonClick(HeadingPoint::Shop);
    // There is no step between the click and this check, so the section has to change within the
    // call itself.
    EXPECT_EQ(menu->CurrentPoint(), HeadingPoint::Shop);
    // Games is the last of the five sections, so dropping the last button leaves index 4 without
    // one.
    panel->m_menuButtons->m_menuButtonsList.pop_back();
    EXPECT_NO_THROW(panel->PushButtonClick(HeadingPoint::Games));
    EXPECT_EQ(menu->CurrentPoint(), HeadingPoint::Shop);
}

TEST(MenuControllerStates, EachSectionHasItsState) {
    // The state name can't be derived from the section name: Main maps to PlayAwaitState and
    // Chests to ChestOpeningState. STREQ compares the characters, not the pointers.
    EXPECT_STREQ(Controllers::MenuController::StateOf(HeadingPoint::Shop), "ShopState");
    EXPECT_STREQ(Controllers::MenuController::StateOf(HeadingPoint::Collection), "CollectionViewState");
    EXPECT_STREQ(Controllers::MenuController::StateOf(HeadingPoint::Main), "PlayAwaitState");
    EXPECT_STREQ(Controllers::MenuController::StateOf(HeadingPoint::Chests), "ChestOpeningState");
    EXPECT_STREQ(Controllers::MenuController::StateOf(HeadingPoint::Games), "GamesState");
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
