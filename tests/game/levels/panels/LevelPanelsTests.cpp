/*
 * Checks the level time panel and the main game panel inside a booted UI scene, with the running
 * attempt and the pop-ups replaced by fakes. The fixture binds the save data, a small level
 * catalogue and the fakes, then boots. A test prepares the level's record, shows a panel, changes
 * the fake attempt's time or taps the screen, and steps frames so that the panel reacts. Results
 * are read back from the panel's texts, scales and positions, or from what the fakes recorded.
 */
#include "game/data/DataController.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/panels/LevelPanelTemplates.h"
#include "game/levels/panels/LevelTimePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/ui/art/UiArt.h"
#include "tests/game/data/TempFolder.h"
#include "tests/game/ui/GameUiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Panels {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// The level play controller as the panels see it.
class FakeAttempt : public Configs::ConfigAsset, public Controllers::ILevelAttempt {
    TOLVANE_BINDABLE(FakeAttempt, Controllers::ILevelAttempt)
public:
    int ChapterNum() const override { return chapter; }
    int LevelNum() const override { return level; }
    float LevelSeconds() const override { return seconds; }
    // Only counts the call, so a tap that resets twice shows up as 2 and nothing else in the scene
    // changes.
    void ResetLevel() override { ++resets; }
    // Chapter 0 and level 1 are the indices that Record() reads, so the two must be changed
    // together.
    int chapter = 0;
    int level = 1;
    float seconds = 0.0f;
    int resets = 0;
};

// Keeps the calls in order, one list per overload, and drops the float argument. Comparing a whole
// list also catches a pop-up shown once too often.
class FakePopUps : public Configs::ConfigAsset, public IPopUpNotifications {
    TOLVANE_BINDABLE(FakePopUps, IPopUpNotifications)
public:
    void ShowNotification(Enums::PopUpType type) override { shown.push_back(type); }
    void ShowNotification(const std::string& message, float) override { texts.push_back(message); }
    std::vector<Enums::PopUpType> shown;
    std::vector<std::string> texts;
};

class LevelPanelsTest : public Testing::GameUiFixture {
protected:
    LevelPanelsTest() {
        data = &scene.CreateObject("DataController").AddComponent<Controllers::Data::DataController>();
        // The save goes to this test's own folder, and that is settled before Boot.
        data->SetPersistentDataFolder(folder.Path());
        // One chapter with three levels, so the attempt's level index 1 exists and has a neighbour
        // on each side.
        levels.GameChaptersList.emplace_back().GameLevelsList.resize(3);
        container.Bind(*data);
        container.Bind(levels);
        container.Bind(attempt);
        container.Bind(popUps);
        RegisterLevelPanelTemplates(store);
        Boot();
    }
    // The saved record of the level being played. Change it before ShowPanel, because the previous
    // time is already on the panel when that call returns; at() throws if the save lacks the
    // chapter or level.
    LevelData& Record() { return data->GameData().ChaptersList.at(0).LevelsList.at(1); }
    Vector3 ScaleOf(const Engine::Component* c) const { return c->GetTransform().LocalScale(); }

    TempFolder folder;
    Configs::LevelsConfig levels;
    FakeAttempt attempt;
    FakePopUps popUps;
    Controllers::Data::DataController* data = nullptr;
};

TEST(LevelTimeFormat, MinutesSecondsAndMillisecondsOfTheRoundedTime) {
    struct Case {
        float seconds;
        float mono;
        const char* text;
    };
    // The second value goes into the mspace tag as it is, 0.64 or a bare 1. The row with 3599.999
    // is the counterpart to the carry: it is already a whole number of milliseconds, so it must
    // stay at 59:59 and not roll over to the hour.
    const Case cases[] = {
        {75.4f, 1.0f, "<mspace=1>01:15<voffset=0.15em><size=80%>.400"},
        {0.0f, 1.0f, "<mspace=1>00:00<voffset=0.15em><size=80%>.000"},
        {59.9996f, 0.64f, "<mspace=0.64>01:00<voffset=0.15em><size=80%>.000"}, // rounding carries
        {3599.999f, 1.0f, "<mspace=1>59:59<voffset=0.15em><size=80%>.999"},
        {3661.5f, 1.0f, "<mspace=1>01:01<voffset=0.15em><size=80%>.500"}, // hours are not shown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelTimePanel::FormatTime(c.seconds, c.mono), c.text) << c.seconds;
    }
}

// With no stored time the time to beat is 0, and the running time of 0 reaches it on the first
// frame.
TEST_F(LevelPanelsTest, AFirstAttemptMergesTheTimesOnItsFirstFrame) {
    auto* panel = controller->ShowPanel<LevelTimePanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ScaleOf(panel->m_timerScaleUIAnimator.Get()), Vector3(0)); // hidden until the timer starts
    EXPECT_EQ(panel->m_previousTimeText->GetText(), LevelTimePanel::FormatTime(0, panel->m_monoSpace));
    Step(1);
    EXPECT_TRUE(panel->IsMerged());
    Step(3);
    EXPECT_EQ(panel->m_currentTimeBlock->AnchoredPosition().y,
              panel->m_previousTimeBlock->AnchoredPosition().y);
    // Once merged, the two blocks lie on top of each other, so only the current time may stay
    // visible; the previous time and the best score title are hidden by scaling them to 0.
    EXPECT_EQ(ScaleOf(panel->m_currentTimeText.Get()), Vector3(1));
    EXPECT_EQ(ScaleOf(panel->m_previousTimeText.Get()), Vector3(0));
    EXPECT_EQ(ScaleOf(panel->m_bestScoreTitleRect.Get()), Vector3(0));
    EXPECT_EQ(panel->m_currentTimeBlockImage->GetSprite(), Art::TimeBlockRound());
    EXPECT_EQ(panel->m_previousTimeBlockImage->GetSprite(), Art::TimeBlockRound());
}

TEST_F(LevelPanelsTest, TheBestTimeStandsUntilTheRunningTimeReachesIt) {
    Record().CompleteTime = 10.0f;
    Record().ProgressState = Enums::ProgressState::Completed;
    auto* panel = controller->ShowPanel<LevelTimePanel>(true);
    EXPECT_EQ(panel->m_previousTimeText->GetText(), LevelTimePanel::FormatTime(10.0f, panel->m_monoSpace));
    const float startY = panel->m_currentTimeBlock->AnchoredPosition().y;
    // One millisecond short of the record must not merge, while exactly 10.0 must, so the
    // comparison includes equality.
    attempt.seconds = 9.999f;
    Step(5);
    EXPECT_FALSE(panel->IsMerged());
    EXPECT_EQ(panel->m_currentTimeText->GetText(), LevelTimePanel::FormatTime(9.999f, panel->m_monoSpace));
    attempt.seconds = 10.0f;
    // Short frames are needed here: a single frame of 0.1 s or more could finish the move and
    // leave no halfway position to check.
    Step(1, 0.02f);
    EXPECT_TRUE(panel->IsMerged());
    Step(1, 0.02f);
    // A completed level merges over 0.1 s: part of the way after one short frame.
    const float y = panel->m_currentTimeBlock->AnchoredPosition().y;
    EXPECT_LT(y, startY);
    EXPECT_GT(y, panel->m_previousTimeBlock->AnchoredPosition().y);
    // Half a second in all, well past the 0.1 s merge, so the blocks must now line up exactly.
    Step(10, 0.05f);
    EXPECT_EQ(panel->m_currentTimeBlock->AnchoredPosition().y,
              panel->m_previousTimeBlock->AnchoredPosition().y);
}

TEST_F(LevelPanelsTest, TheTimerShowsAndHidesThroughItsScaleAnimator) {
    auto* panel = controller->ShowPanel<LevelTimePanel>(true);
    panel->ShowTimer();
    // The 0.6 s wait lets the scale animation finish before the value is compared exactly; a
    // shorter wait could catch it between 0 and 1.
    StepSeconds(0.6f);
    EXPECT_EQ(ScaleOf(panel->m_timerScaleUIAnimator.Get()), Vector3(1));
    panel->HideTimer();
    StepSeconds(0.6f);
    EXPECT_EQ(ScaleOf(panel->m_timerScaleUIAnimator.Get()), Vector3(0));
}

class MainGamePanelTest : public LevelPanelsTest {
protected:
    // Screen points on the two buttons in their resting places, mirrored about x = 540 (942 + 138
    // = 1080). A change to the panel's layout has to be followed here, or the taps miss.
    static constexpr Vector2 kResetButton{942, 162};
    static constexpr Vector2 kHintButton{138, 162};
    // Presses and releases at the same point with no frame in between. The result is that of the
    // release alone: whether the UI took it.
    bool Tap(Vector2 p) {
        ui.ProcessPointer({p, true, true, false});
        return ui.ProcessPointer({p, false, false, true});
    }
};

TEST_F(MainGamePanelTest, TheResetButtonWaitsForTheTimerAndResetsOnce) {
    auto* panel = controller->ShowPanel<MainGamePanel>(true);
    ASSERT_NE(panel, nullptr);
    auto* reset = panel->m_resetButton.Get();
    auto* rect = reset->GetObject().GetComponent<Engine::UI::RectTransform>();
    EXPECT_FALSE(reset->Interactable());
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-48, -260)); // off screen, at once
    StepSeconds(0.5f);
    EXPECT_FALSE(Tap(kResetButton)); // nothing there while it waits off screen
    EXPECT_EQ(attempt.resets, 0);

    panel->ShowResetButton(true, false);
    // The button accepts taps as soon as it is told to show, before it has slid in from y = -260
    // to 72.
    EXPECT_TRUE(reset->Interactable());
    StepSeconds(0.6f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-48, 72));
    EXPECT_TRUE(Tap(kResetButton));
    EXPECT_EQ(attempt.resets, 1);
    // Interaction ends within the tap itself, not when the slide out is over; that is what stops
    // the second tap while the button is still on screen.
    EXPECT_FALSE(reset->Interactable());
    Tap(kResetButton); // on its way out: no second reset
    EXPECT_EQ(attempt.resets, 1);
    StepSeconds(0.6f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-48, -260));
}

TEST_F(MainGamePanelTest, TheHintShowsTheNoAdsPopUpAndTheWorldKeepsTheRestOfTheScreen) {
    controller->ShowPanel<MainGamePanel>(true);
    // Both panels are shown because either one could swallow the taps below if its full-screen
    // area took input.
    controller->ShowPanel<LevelTimePanel>(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(Tap(kHintButton));
    EXPECT_EQ(popUps.shown, (std::vector<Enums::PopUpType>{Enums::PopUpType::NoAds}));
    // The panels fill the screen, but only their widgets take taps.
    EXPECT_FALSE(Tap({540, 960}));
    EXPECT_FALSE(Tap({540, 600}));
}

} // namespace
} // namespace Tolvane::Scripts::UI::Panels
