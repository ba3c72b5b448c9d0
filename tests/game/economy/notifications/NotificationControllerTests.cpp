/*
 * Drives the notification controller through a booted test scene and checks what appears on screen
 * and for how long. A request, by table type or as free text, goes to the controller, which opens
 * a notification panel if none is open and puts the pop-up in it. Time moves when a test steps
 * frames, so the checks sit just before and just after the moments when a pop-up starts to fade or
 * is destroyed. The constructor subscribes to the shown event before booting, and the recorded
 * text and lifetime pairs build up over a whole test. The last test checks the reading time on its
 * own, without a scene.
 */
#include "engine/ui/Layout.h"
#include "tests/game/economy/notifications/NotificationFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Enums::PopUpType;

class NotificationControllerTest : public NotificationFixture {
protected:
    NotificationControllerTest() {
        notifications->OnNotificationShown.Subscribe(
            [this](const std::string& text, float lifetime) { shown.emplace_back(text, lifetime); });
        Boot();
    }
    std::vector<std::pair<std::string, float>> shown;
};

TEST_F(NotificationControllerTest, APopUpByTypeShowsTheFirstRecordsTextForItsLifetime) {
    struct Case {
        PopUpType type;
        const char* text;
        float lifetime;
    };
    // The fixture's table has two NoAds records, 1.5 s and then 9.0 s, so getting 1.5 here proves
    // that the first one was used.
    const Case cases[] = {
        {PopUpType::NoAds, "No hints yet", 1.5f},
        {PopUpType::ChapterLocked, "Chapter closed", 3.0f},
        {PopUpType::NextLevelLocked, "Next closed", 1.0f}, // no lifetime in the table: one second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumName(c.type));
        notifications->ShowNotification(c.type);
        PopUp* popUp = Current();
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->Message(), c.text);
        EXPECT_EQ(popUp->m_notificationText->GetText(), c.text);
        EXPECT_FLOAT_EQ(popUp->Lifetime(), c.lifetime);
        ASSERT_FALSE(shown.empty());
        // The event must have fired by the time ShowNotification returns, since no frame is
        // stepped before this check. Earlier cases leave their entries in the list, hence back().
        EXPECT_EQ(shown.back(), std::make_pair(std::string(c.text), c.lifetime));

        // The reference turns false when the pop-up is destroyed, whereas the raw pointer would be
        // left dangling by the steps below.
        Engine::ObjectRef<PopUp> ref(popUp);
        // For the 1.5 s case this stops at 1.4 s, with the pop-up still fully shown. The next step
        // reaches 1.6 s, inside the fade that runs to 1.85 s.
        StepSeconds(c.lifetime - 0.1f);
        EXPECT_TRUE(ref);
        EXPECT_FALSE(ref->IsLeaving());
        // Past its lifetime it fades out (0.35 s) and is gone.
        StepSeconds(0.2f);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->IsLeaving());
        // Takes the 1.5 s case to 2.1 s, well past the end of its fade at 1.85 s.
        StepSeconds(0.5f);
        EXPECT_FALSE(ref);
        EXPECT_EQ(Current(), nullptr);
        // The panel opened for it closes with it.
        EXPECT_EQ(Panel(), nullptr);
    }
}

TEST_F(NotificationControllerTest, AFreeTextOpensTheNotificationPanelWhenNoneIsOpen) {
    ASSERT_EQ(Panel(), nullptr);
    notifications->ShowNotification("Your saved game was restored.", 4.0f);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Message(), "Your saved game was restored.");
    EXPECT_FLOAT_EQ(Current()->Lifetime(), 4.0f);

    // The open panel is used again: no second one.
    Panels::NotificationPanel* panel = Panel();
    notifications->ShowNotification(PopUpType::LevelLocked);
    EXPECT_EQ(Panel(), panel);
    // The same pointer alone would not rule out an extra panel beside it, so the manager's count
    // is checked too.
    EXPECT_EQ(controller->Panels().Count(), 1u);
    EXPECT_EQ(Current()->Message(), "Level closed");
}

TEST_F(NotificationControllerTest, APanelOpenedByTheScreenIsTheOneThatShowsIt) {
    Panels::NotificationPanel* opened = controller->ShowPanel<Panels::NotificationPanel>(true);
    ASSERT_NE(opened, nullptr);
    // This record lasts 2.0 s and its fade 0.35 s, so the pop-up is gone at 2.35 s, before the 2.5
    // s stepped below are over.
    notifications->ShowNotification(PopUpType::GamesTabLocked);
    EXPECT_EQ(controller->Panels().Count(), 1u);
    EXPECT_EQ(opened->CurrentPopUp(), Current());
    EXPECT_EQ(Current()->Message(), "Tab closed");
    // The screen's panel stays when the pop-up has gone.
    StepSeconds(2.5f);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Panel(), opened);
}

TEST_F(NotificationControllerTest, ASecondPopUpReplacesTheFirstAtOnceAndKeepsItsOwnLifetime) {
    notifications->ShowNotification("first", 1.0f);
    Engine::ObjectRef<PopUp> first(Current());
    StepSeconds(0.5f);
    notifications->ShowNotification("second", 2.0f);
    EXPECT_FALSE(first); // gone at once, no fade
    // Counts the container's children, which would reveal a first pop-up that had been replaced as
    // the current one but left in the scene.
    EXPECT_EQ(PopUpsInContainer(), 1u);
    Engine::ObjectRef<PopUp> second(Current());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Message(), "second");

    // Where the first would have ended, the second stays.
    StepSeconds(1.0f);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsLeaving());
    EXPECT_NE(Panel(), nullptr);
    // The second pop-up was shown at 0.5 s, so it starts to leave at 2.5 s and is gone at 2.85 s.
    // This step goes from 1.5 s to 3.0 s.
    StepSeconds(1.5f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(NotificationControllerTest, APopUpFadesInFromNothingAndOutBeforeItGoes) {
    notifications->ShowNotification("fade", 1.0f);
    PopUp* popUp = Current();
    ASSERT_NE(popUp, nullptr);
    Engine::UI::Image* backing = popUp->m_fadeUIAnimator->m_image.Get();
    Engine::UI::Text* text = popUp->m_notificationText.Get();
    EXPECT_FLOAT_EQ(backing->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(backing->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
    StepSeconds(0.8f); // 1.2 s: leaving
    // At 1.2 s the 0.35 s fade that began at 1.0 s is a little over half done, so the alpha lies
    // strictly between its two ends.
    EXPECT_LT(backing->GetColor().a, 1.0f);
    EXPECT_GT(backing->GetColor().a, 0.0f);
}

TEST_F(NotificationControllerTest, TheBackingGrowsWithItsTextAtTheEndOfTheFrame) {
    // Shows a message and returns the pop-up's height. The frame has to be stepped before reading,
    // as the height does not follow the text until layout has run, and the 5 s lifetime keeps the
    // pop-up alive meanwhile.
    auto heightFor = [this](const std::string& message) {
        notifications->ShowNotification(message, 5.0f);
        Step(); // laid out at the end of the frame
        return Current()->GetObject().GetComponent<Engine::UI::RectTransform>()->GetRect().height;
    };
    const float one = heightFor("Short.");
    const float several =
        heightFor("A much longer notice that cannot fit on one line of the pop-up, so it wraps "
                  "onto a second and a third line before it ends.");
    EXPECT_GT(one, 88.0f); // the padding and a line
    // Compared as a ratio to the one-line height, so the test does not depend on exactly how tall
    // a line is.
    EXPECT_GT(several, one * 1.6f);
}

TEST_F(NotificationControllerTest, ATypeMissingFromTheTableIsAnError) {
    // Emptied after parsing, because the parser itself rejects a table that lacks a type. The
    // lookup has to fail before a panel is opened, or an empty panel would be left on screen.
    popUpTable->m_notificationTextList.clear();
    EXPECT_THROW(notifications->ShowNotification(PopUpType::NoAds), std::out_of_range);
    EXPECT_EQ(Panel(), nullptr);
}

TEST(ReadingLifetime, LongerTextsStayLongerWithinBounds) {
    EXPECT_FLOAT_EQ(ReadingLifetime(""), 2.0f);
    // Strictly greater, so the two lengths cannot both be held at the same bound: between 2 s and
    // 8 s the time really does grow with the text.
    EXPECT_GT(ReadingLifetime(std::string(90, 'a')), ReadingLifetime(std::string(40, 'a')));
    EXPECT_FLOAT_EQ(ReadingLifetime(std::string(1000, 'a')), 8.0f);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
