// The level-complete screen in whole-game runs on a simulated clock: its next and home buttons, the
// rewards of a first completion and of a replay, the record with its picture, and the share.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Clock.h"
#include "engine/services/Files.h"
#include "engine/services/ShareService.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/frame/StateController.h"
#include "game/grid/GridObject.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameRuntime.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "game/ui/UIController.h"
#include "tests/e2e/Fixtures.h"
#include "tests/e2e/ScriptedGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Enums::ChestType;
using Enums::ProgressState;
using UI::Panels::LevelCompletePanel;

namespace {

// What the share service does in a run.
enum class ShareKind { Desktop, Unwritable, Cancelled };

// Stands in for the platform's share service: it writes no file, reports the outcome it was built
// with and remembers what it was asked.
class FixedShare final : public Engine::ShareService {
public:
    explicit FixedShare(Engine::ShareResult::Outcome outcome) : m_outcome(outcome) {}
    void Share(const Engine::ShareRequest& request, Callback onResult) override {
        ++calls;
        last = request;
        Engine::ShareResult result;
        result.outcome = m_outcome;
        // The result is delivered before Share returns, so the caller has to be ready for its
        // callback while still inside its own call.
        onResult(result);
    }
    int calls = 0;
    Engine::ShareRequest last;

private:
    Engine::ShareResult::Outcome m_outcome;
};

// A chapter of two copies of the one-push level paying two basic chests and a golden one, in a game
// run from boot; the screen's pictures come from a fixed image, as a headless run's would from its
// offscreen window.
class LevelCompleteRun : public Testing::ScriptedGame {
protected:
    // Called by each test itself and not from SetUp, because tests differ in the share service,
    // the pictures and the biome.
    void Start(ShareKind share = ShareKind::Desktop, bool pictures = true, const char* biome = "Plains") {
        Main::GameOptions options = GameRunOptions("complete");
        m_folder = options.dataDir;
        // Clears what an earlier run left, so no old save, best time or picture counts in this
        // one.
        std::filesystem::remove_all(m_folder);
        // The save gets a subfolder of its own, leaving room beside it for the pictures folder.
        options.dataDir = m_folder / "data";
        StartGame(options, [&](Main::GameRuntime& game) {
            std::string json = Testing::kOnePush;
            const std::string plains = "\"biome\": \"Plains\"";
            // Depends on the fixture containing exactly this text. If its spacing or biome
            // changed, find would return npos and replace would throw. With Ocean, the level reads
            // "biome": "Ocean" and is otherwise the same.
            json.replace(json.find(plains), plains.size(), std::string("\"biome\": \"") + biome + "\"");
            Levels::FillLevelsConfigWithLevel(game.Levels(), Testing::ParseFixture(json.c_str()));
            auto& chapter = game.Levels().GameChaptersList[0];
            chapter.GameLevelsList[0].ChestRewards = {{ChestType::Basic, 2}, {ChestType::Golden, 1}};
            // Copied after the rewards are set, so the second level pays the same chests as the
            // first.
            chapter.GameLevelsList.push_back(chapter.GameLevelsList[0]);
            if (share == ShareKind::Cancelled) {
                auto owned = std::make_unique<FixedShare>(Engine::ShareResult::Outcome::Cancelled);
                // The plain pointer is taken before ownership moves to the scene. It is valid only
                // as long as that game lives.
                fixedShare = owned.get();
                game.Scene().AddService<Engine::ShareService>(std::move(owned));
            } else {
                // The folder was removed above and must exist before a file can be created in it.
                std::filesystem::create_directories(m_folder);
                // A file where the pictures folder should be: nothing can be written under it.
                if (share == ShareKind::Unwritable) {
                    std::ofstream(m_folder / "pictures") << "a file, not a folder";
                }
                const std::string pictures = (m_folder / "pictures").string();
                // The service gets this lookup in place of the real environment, so copies go into
                // the test's folder and not into the user's pictures. The path is captured by
                // value because the service keeps the lookup after this callback has returned.
                game.Scene().AddService<Engine::ShareService>(std::make_unique<Engine::DesktopShareService>(
                    m_folder, game.Scene().Service<Engine::Clock>(),
                    [pictures](const char* name) -> std::optional<std::string> {
                        return std::string(name) == "XDG_PICTURES_DIR" ? std::optional<std::string>(pictures)
                                                                       : std::nullopt;
                    }));
            }
        });
        // Without a source there is no image to take, which is how a test gets a screen that
        // cannot be pictured.
        if (pictures) {
            runtime->Scene().Service<Engine::Render::ScreenCapture>().SetSource(
                []() -> std::optional<Engine::Render::Image> {
                    Engine::Render::Image image;
                    image.width = 54;
                    image.height = 96;
                    image.channels = 3;
                    // One byte for each channel of each pixel: 54 * 96 * 3 = 15552, which has to
                    // agree with the width, height and channels set above.
                    image.pixels.assign(static_cast<size_t>(54 * 96 * 3), 120);
                    return image;
                });
        }
    }
    // Plays a level from the map: waits `pause` seconds of the running timer before the one tap,
    // then stays on the complete screen for `after` seconds.
    LevelCompletePanel* Play(int level, double pause, double after = 3.0) {
        // Chapter and level are counted from zero, so level 1 is the second and last of the
        // chapter.
        runtime->StartLevel(0, level);
        return Finish(pause, after);
    }
    // The same for the level already being built.
    LevelCompletePanel* Finish(double pause, double after = 3.0) {
        Run("until-state MainGameState 20\n");
        auto& game = Game();
        // Entering the state is not enough, because the level's time counts from the start of the
        // timer. This is an EXPECT since gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(platform->StepUntil([&] { return game.IsTimerRunning(); }, 10.0));
        // The pause goes into the level's time, so a shorter pause makes a faster completion: 0.3
        // beats 3.0.
        platform->StepSeconds(pause);
        Run("tap-cell 0:1:0\nuntil-state LevelCompleteState 20\n");
        platform->StepSeconds(after);
        // Null if the screen did not open, so callers check the result before using it.
        return Panel();
    }
    LevelCompletePanel* Panel() {
        return runtime->Controller<Controllers::UIController>().GetPanel<LevelCompletePanel>();
    }
    Controllers::MainGameController& Game() { return runtime->Controller<Controllers::MainGameController>(); }
    Controllers::Data::DataController& Data() {
        return runtime->Controller<Controllers::Data::DataController>();
    }
    const LevelData& Saved(int level) {
        // Refers to the live data and not to a copy, so a later call or a kept reference shows
        // what has changed since. The index must be one of the chapter's levels.
        return Data().GameData().ChaptersList[0].LevelsList[static_cast<size_t>(level)];
    }
    static bool Picked(LevelCompletePanel& panel, size_t slot) {
        // The icon's scale tells whether it is shown; the limit of 0.5 leaves room for an
        // animation that has not quite settled. A slot that does not exist makes at() throw.
        return panel.m_iconSlots.at(slot)->m_rewardPickedIcon->GetTransform().LocalScale().x > 0.5f;
    }
    int PopUpsSaying(const std::string& words) const {
        int count = 0;
        std::istringstream lines(traceLines.str());
        for (std::string line; std::getline(lines, line);) {
            // Both texts must be on the same line, so the words do not count when they appear in
            // some other trace event. The comparison adds 0 or 1.
            count += line.find("\"popup\"") != std::string::npos && line.find(words) != std::string::npos;
        }
        return count;
    }

    // Null unless the game was started with the cancelled share; the scene owns the object.
    FixedShare* fixedShare = nullptr;
};

TEST_F(LevelCompleteRun, TheNextButtonLeadsToLevelTwoOnceAndTheSaveHoldsTheCompletion) {
    Start();
    runtime->StartLevel(0, 0);
    Run("until-state MainGameState 20\nwait 2\ntap-cell 0:1:0\nuntil-state LevelCompleteState 20\nwait 2\n");
    // Read while the complete screen is still open, before the next level starts its own time.
    const float seconds = Game().LevelSeconds();
    ASSERT_NE(Panel(), nullptr);
    // The screen decides: nothing goes on by itself.
    Run("wait 3\n");
    EXPECT_EQ(runtime->States()->EnteredState(), "LevelCompleteState");
    Run("click LevelCompletePanel/completeButton\n");
    Run("until-state MainGameState 10\nwait 2\n");
    EXPECT_EQ(Game().LevelNum(), 1);
    ASSERT_NE(Game().CurrentLevelObject(), nullptr);
    // One target and not two: the target of the finished level must be gone once the second level
    // is built.
    EXPECT_EQ(Game().RegisteredTargets(), 1);
    EXPECT_EQ(Panel(), nullptr) << "the screen is gone with its state";

    EXPECT_TRUE(Controllers::Data::IsCompleted(Saved(0).ProgressState));
    // At least Unlocking, because the second level is already being played and may have moved past
    // that state.
    EXPECT_GE(Saved(1).ProgressState, ProgressState::Unlocking);
    EXPECT_FLOAT_EQ(Saved(0).CompleteTime, seconds);
    // The second level offers the same chests but is not completed here, so the totals are those
    // of one level.
    EXPECT_EQ(Data().GetChestCount(ChestType::Basic), 2);
    EXPECT_EQ(Data().GetChestCount(ChestType::Golden), 1);
    EXPECT_TRUE(std::filesystem::exists(Data().SavePath()));
}

TEST_F(LevelCompleteRun, AFinishedLevelsResetAndHintNoLongerAnswer) {
    Start();
    runtime->StartLevel(0, 0);
    // The script stops right after the tap, so the checks below fall between the last delivery and
    // the complete screen.
    Run("until-state MainGameState 20\nwait 2\ntap-cell 0:1:0\n");
    // The level is finished but still being decorated under its own buttons.
    ASSERT_TRUE(platform->StepUntil([&] { return Game().LastCompletion().targets == 1; }, 10.0));
    auto* buttons = runtime->Controller<Controllers::UIController>().GetPanel<UI::Panels::MainGamePanel>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->m_resetButton->Interactable());
    EXPECT_FALSE(buttons->m_hintButton->Interactable());
    LevelObject* level = Game().CurrentLevelObject();
    // Calls the controller directly, past the disabled button, because the controller itself has
    // to refuse a reset once the level is finished.
    Game().ResetLevel();
    Run("until-state LevelCompleteState 20\n");
    EXPECT_EQ(Game().CurrentLevelObject(), level) << "the finished level was not taken down";
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(LevelCompleteRun, HomeGoesBackToTheMapAndClearsTheLevelAndThePanelAnswersOnePressOnly) {
    Start();
    LevelCompletePanel* panel = Play(0, 0.5);
    ASSERT_NE(panel, nullptr);
    // Home, then next in the same frame: only the first press counts.
    panel->m_homeScreenButton->Press();
    // No frame runs between the presses, so the panel must refuse them by its own state and cannot
    // rely on having been closed.
    panel->m_completeButton->Press();
    panel->Share();
    Run("until-state PlayAwaitState 10\nwait 2\n");
    EXPECT_EQ(runtime->States()->EnteredState(), "PlayAwaitState");
    EXPECT_EQ(Game().CurrentLevelObject(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    // A written share pays three emeralds, so zero shows that the call after the home press was
    // ignored.
    EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), 0);
}

TEST_F(LevelCompleteRun, TheHomeButtonIsClickedBackToTheMap) {
    Start();
    ASSERT_NE(Play(0, 0.5), nullptr);
    // Goes through the script's click and not a direct press, so the button must also be reachable
    // by name on the screen.
    Run("click LevelCompletePanel/homeScreenButton\nuntil-state PlayAwaitState 10\nwait 1\n");
    EXPECT_EQ(Game().CurrentLevelObject(), nullptr);
}

TEST_F(LevelCompleteRun, TheChaptersLastLevelOffersOnlyTheWayBackToTheChapter) {
    Start();
    ASSERT_NE(Play(0, 0.5), nullptr);
    Run("click LevelCompletePanel/completeButton\n");
    // Finish and not Play, since the button pressed above has already started the second level.
    LevelCompletePanel* last = Finish(0.5);
    EXPECT_EQ(Game().LevelNum(), 1);
    ASSERT_NE(last, nullptr);
    // With no level after this one, the next button and the usual home button are hidden and the
    // separate home button takes their place.
    EXPECT_FALSE(last->m_completeButton->GetObject().ActiveSelf());
    EXPECT_FALSE(last->m_homeScreenButton->GetObject().ActiveSelf());
    EXPECT_TRUE(last->m_homeScreenButtonCompleted->GetObject().ActiveSelf());
    Run("click LevelCompletePanel/homeScreenButtonCompleted\nuntil-state PlayAwaitState 10\n");
}

TEST_F(LevelCompleteRun, AFirstCompletionFliesEachSlotsChestsAndAReplayPicksThemAndPaysNothing) {
    Start();
    LevelCompletePanel* first = Play(0, 0.5);
    ASSERT_NE(first, nullptr);
    // Slots follow the reward entries and not the number of chests: two basic and one golden make
    // three chests in two slots.
    ASSERT_EQ(first->m_iconSlots.size(), 2u);
    EXPECT_FALSE(Picked(*first, 0));
    EXPECT_FALSE(Picked(*first, 1));
    EXPECT_EQ(first->RewardParticleBursts(), 2) << "one burst per reward slot, each of its own chest";
    EXPECT_EQ(first->m_noRewardBlock->GetTransform().LocalScale().x, 0.0f);
    EXPECT_GT(first->FireworkBursts(), 0);
    EXPECT_EQ(Data().GetChestCount(ChestType::Basic), 2);
    // A slot opens its chest's information over the screen.
    first->m_iconSlots[1]->m_slotButton->Press();
    // The slots keep the order of the reward list, so index 1 is the golden chest. The wait gives
    // the information panel time to open.
    Run("wait 0.5\n");
    auto* info = runtime->Controller<Controllers::UIController>().GetPanel<UI::Panels::ChestInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ChestType(), ChestType::Golden);
    EXPECT_GT(info->SortingOrder(), first->SortingOrder());
    // Hidden before the next click, because this panel lies above the one that holds the home
    // button.
    runtime->Controller<Controllers::UIController>().HidePanel<UI::Panels::ChestInfoPanel>(false);
    Run("click LevelCompletePanel/homeScreenButton\nuntil-state PlayAwaitState 10\nwait 1\n");

    // Slower than the first time: no record either.
    LevelCompletePanel* replay = Play(0, 3.0);
    // The earlier screen went away with its state, so from here on the old pointer must not be
    // used.
    ASSERT_NE(replay, nullptr);
    ASSERT_EQ(replay->m_iconSlots.size(), 2u);
    EXPECT_TRUE(Picked(*replay, 0));
    EXPECT_TRUE(Picked(*replay, 1));
    EXPECT_EQ(replay->RewardParticleBursts(), 0);
    // The block saying there is no reward is hidden by a scale of zero on the first completion and
    // shown at full size on a replay.
    EXPECT_EQ(replay->m_noRewardBlock->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Data().GetChestCount(ChestType::Basic), 2) << "no chests added by a replay";
    EXPECT_EQ(Data().GetChestCount(ChestType::Golden), 1);
    EXPECT_FALSE(Game().IsRecord());
    // The record test below needs this same wait for the record to appear, so its absence here is
    // not merely a matter of time.
    Run("wait 4\n");
    EXPECT_FALSE(replay->RecordShown());
    EXPECT_FALSE(replay->ScreenshotTaken());
    EXPECT_FALSE(replay->ShareOffered());
}

TEST_F(LevelCompleteRun, BeatingTheBestTimeShowsTheRecordWritesThePictureAndOffersTheShare) {
    Start();
    // The long pause sets a slow best time, which the 0.3 second pause of the second run then
    // beats.
    ASSERT_NE(Play(0, 3.0), nullptr);
    Run("click LevelCompletePanel/homeScreenButton\nuntil-state PlayAwaitState 10\nwait 1\n");
    LevelCompletePanel* faster = Play(0, 0.3, 1.5);
    ASSERT_NE(faster, nullptr);
    EXPECT_TRUE(Game().IsRecord());
    Run("wait 4\n");
    EXPECT_TRUE(faster->RecordShown());
    ASSERT_TRUE(faster->ScreenshotTaken());
    const auto png = Engine::ReadWholeFile(faster->ScreenshotPath());
    ASSERT_TRUE(png.has_value());
    // Compares the first four bytes with the PNG signature. P is not a hexadecimal digit, so the
    // escape ends after 89.
    EXPECT_EQ(png->substr(0, 4), "\x89PNG");
    EXPECT_EQ(faster->ScreenshotPath().filename(), "tolvane-record.png");
    EXPECT_TRUE(faster->ShareOffered());
}

TEST_F(LevelCompleteRun, AScreenThatCouldNotBePicturedOffersNoShare) {
    Start(ShareKind::Desktop, /*pictures=*/false);
    LevelCompletePanel* panel = Play(0, 0.5, 5.0);
    ASSERT_NE(panel, nullptr);
    // A first completion counts as a record, having no earlier time to beat. What withholds the
    // share here is therefore the missing picture and not a slow time.
    EXPECT_TRUE(Game().IsRecord());
    EXPECT_FALSE(panel->ScreenshotTaken());
    EXPECT_FALSE(panel->ShareOffered());
    bool logged = false;
    // The failure has to leave a line in the log, since the screen itself shows nothing more than
    // a missing offer.
    for (const auto& entry : runtime->Logger().Recent()) {
        logged = logged || entry.line.find("record picture was not saved") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The share pays three emeralds once, and only when the copy was written.
TEST_F(LevelCompleteRun, TheShareWritesTheCopyAndPaysOnlyThen) {
    struct Case {
        ShareKind kind;
        int paid;
    };
    // Cancelled stays last: it is the one case that sets fixedShare, and Start does not clear it
    // again, so a case after it would still see the pointer of a finished game.
    for (const Case c :
         {Case{ShareKind::Desktop, 3}, Case{ShareKind::Unwritable, 0}, Case{ShareKind::Cancelled, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each case needs a game of its own within one test, so the previous one is ended by hand.
        // The first pass gets here before any game was started.
        TearDown();
        // Empties the trace, so the pop-ups counted below belong to this case alone.
        traceLines.str("");
        Start(c.kind);
        const int before = Data().GetResourceCount(Enums::ResourceType::Emerald);
        LevelCompletePanel* panel = Play(0, 0.5, 6.0);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->ShareOffered());
        Run("click LevelCompletePanel/shareButton\nwait 0.2\n");
        // The second request comes 0.2 seconds after the click and must neither pay nor share
        // again.
        panel->Share();
        Run("wait 3\n");
        EXPECT_EQ(Data().GetResourceCount(Enums::ResourceType::Emerald), before + c.paid);
        EXPECT_FALSE(panel->ShareOffered()) << "the offer is withdrawn whatever came of it";
        const std::filesystem::path copies = m_folder / "pictures" / "Tolvane";
        // is_directory is asked first because is_empty throws on a path that does not exist. In
        // the unwritable case the parent is a file, and is_directory simply answers false.
        const bool copied = std::filesystem::is_directory(copies) && !std::filesystem::is_empty(copies);
        EXPECT_EQ(copied, c.kind == ShareKind::Desktop);
        // A cancelled share shows neither message, so both counts are zero for it.
        EXPECT_EQ(PopUpsSaying("Saved a copy to"), c.kind == ShareKind::Desktop ? 1 : 0);
        EXPECT_EQ(PopUpsSaying("could not be saved"), c.kind == ShareKind::Unwritable ? 1 : 0);
        if (fixedShare != nullptr) {
            EXPECT_EQ(fixedShare->calls, 1) << "a second press shares nothing more";
            EXPECT_EQ(fixedShare->last.file, panel->ScreenshotPath());
            EXPECT_FALSE(fixedShare->last.subject.empty());
        }
    }
}

TEST_F(LevelCompleteRun, TheMapAfterAnOceanLevelIsPlainsWithoutTheGrade) {
    Start(ShareKind::Desktop, true, "Ocean");
    // The level is finished first, so the checks that follow see the Ocean look still in place on
    // the complete screen.
    ASSERT_NE(Play(0, 0.5), nullptr);
    auto& environment = runtime->Controller<Controllers::EnvironmentController>();
    auto* effect = runtime->Controller<Controllers::CameraController>().ImageEffect();
    EXPECT_EQ(environment.CurrentBiome(), Enums::BiomeType::Ocean);
    EXPECT_NE(effect->ActiveMaterial(), nullptr);
    Run("click LevelCompletePanel/homeScreenButton\nuntil-state PlayAwaitState 10\nwait 1\n");
    EXPECT_EQ(environment.CurrentBiome(), Enums::BiomeType::Plains);
    // The effect object stays the same from level to map; what goes away is its material, and with
    // it the grade.
    EXPECT_EQ(effect->ActiveMaterial(), nullptr);
}

TEST(LevelCompleteTime, TheTimeLabelShowsMinutesSecondsAndMilliseconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 59.9996 rounds to 60000 milliseconds before it is split, so it carries into the minutes as
    // 01:00.000 and does not show 60 seconds. 754.321 is 12 minutes (720 seconds) and 34.321
    // seconds.
    for (const Case c : {Case{0.0f, "00:00<voffset=0.15em><size=80%>.000"},
                         Case{5.25f, "00:05<voffset=0.15em><size=80%>.250"},
                         Case{59.9996f, "01:00<voffset=0.15em><size=80%>.000"},
                         Case{754.321f, "12:34<voffset=0.15em><size=80%>.321"}}) {
        EXPECT_EQ(LevelCompletePanel::FormatTime(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
