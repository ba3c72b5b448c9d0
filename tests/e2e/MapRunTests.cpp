// The map's screens in a whole headless game on the shipped catalogue: from a new game through a chapter
// marker, a level button and the play button into the level; the map's drag and zoom; locked chapters and
// levels; the level buttons' one-time unlock and completion; the level info opened a second time.

#include "engine/input/TouchInput.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"
#include "game/frame/StateController.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/levels/info/LevelInfoWidgets.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameRuntime.h"
#include "game/main/GameTrace.h"
#include "game/main/GameView.h"
#include "game/main/ScriptDriver.h"
#include "game/map/ChapterPanel.h"
#include "game/map/Landmark.h"
#include "game/map/MapController.h"
#include "game/map/MapPoint.h"
#include "game/map/ZoomPanel.h"
#include "game/presentation/camera/CameraController.h"
#include "game/ui/UIController.h"
#include "game/ui/panels/SharedPanels.h"
#include "tests/e2e/ScriptedGame.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Enums::ProgressState;

namespace {

// Each test drives one whole game through two channels: script lines that click named controls as
// a player would, and direct calls on panels and saved data for situations a click cannot reach.
// Both act on the same runtime, so frames must be stepped after a direct call before its effect on
// the screen is read.
class MapRun : public Testing::ScriptedGame {
protected:
    void SetUp() override {
        Main::GameOptions options = GameRunOptions("map");
        options.contentDir = TOLVANE_CONTENT_DIR;
        // The catalogue is loaded in the callback handed to StartGame, so the game runs on the
        // shipped levels from the content folder.
        StartGame(options, [](Main::GameRuntime& game) { game.LoadCatalogue(); });
    }
    // The driver's complaint about a step, empty when it went through.
    std::string Fails(const std::string& line) {
        // Runs a single line as a script of its own and returns only the error text; the normal
        // output is dropped. Tests compare the result with the empty string to show that a click
        // was refused.
        std::istringstream script(line + "\n");
        std::ostringstream out, err;
        driver->Run(script, "test", out, err);
        return err.str();
    }
    Controllers::CameraController& Cameras() { return runtime->Controller<Controllers::CameraController>(); }
    // Returns a reference into the saved data, so a test can set a level's state before it opens a
    // screen. Both numbers count from 0, and at() throws when one is out of range.
    LevelData& Level(int chapter, int level) {
        return Data()
            .GameData()
            .ChaptersList.at(static_cast<size_t>(chapter))
            .LevelsList.at(static_cast<size_t>(level));
    }
    Engine::Vector3 MapCameraAt() { return Cameras().MapCamera()->GetTransform().Position(); }
    // A drag of the finger across the screen, from `from` by `by` pixels in `steps` frames.
    void Drag(Engine::Vector2 from, Engine::Vector2 by, int steps = 10) {
        // Both ends are included, so 10 steps give 11 touches with the finger down, at 0, 0.1 and
        // so on up to 1 of the way. The division needs steps to be above 0.
        for (int i = 0; i <= steps; ++i) {
            const float along = static_cast<float>(i) / static_cast<float>(steps);
            platform->InjectPointer({from.x + by.x * along, from.y + by.y * along}, true);
        }
        // The release comes at the end point. With 10 steps that makes 12 pointer events, and the
        // 13 frames stepped next leave one to spare.
        platform->InjectPointer(from + by, false);
        platform->StepFrames(steps + 3);
    }
    // Counts over the whole trace since the game started, so an expected count of 1 means once in
    // the entire test and not once since the last step.
    int PopUps(const std::string& words) {
        int count = 0;
        const std::string all = traceLines.str();
        for (auto at = all.find(words); at != std::string::npos; at = all.find(words, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(MapRun, ANewGamePicksChapterOneLevelOneAndRidesIntoIt) {
    ASSERT_NE(Panel<UI::Panels::MapPointsPanel>(), nullptr);
    const auto& landmarks = runtime->Controller<Controllers::MapController>().Landmarks();
    // The landmarks and the chapters are matched by index, so a chapter without a landmark would
    // shift or lose a marker.
    ASSERT_EQ(landmarks.size(), runtime->Levels().GameChaptersList.size()) << "one landmark per chapter";

    Run("click MapPoint[0]\nwait 1\n");
    auto* chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->ChapterNum(), 0);
    EXPECT_EQ(chapter->m_chapterTitleText->GetText(), "Chapter I");

    Run("click LevelButton[0]\nwait 1\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_levelTitleText->GetText(), "Level I");
    // A new game has no best time, so the text has to be the panel's own placeholder; comparing
    // with the field keeps the test free of its wording.
    EXPECT_EQ(info->m_bestTimeText->GetText(), info->m_noCompletionTimeString);

    // The wait after the state change gives the closing screens time to go, since the checks below
    // expect every one of them to be removed.
    Run("click LevelInfoPanel/playButton\nuntil-state MainGameState 15\nwait 2.5\n");
    auto& game = runtime->Controller<Controllers::MainGameController>();
    ASSERT_NE(game.CurrentLevelObject(), nullptr);
    EXPECT_EQ(game.ChapterNum(), 0);
    EXPECT_EQ(game.LevelNum(), 0);
    // Every screen of the way there is gone, the mask too, so nothing swallows the level's taps.
    EXPECT_EQ(Panel<UI::Panels::LevelInfoPanel>(), nullptr);
    EXPECT_EQ(Panel<UI::Panels::ChapterPanel>(), nullptr);
    EXPECT_EQ(Panel<UI::Panels::MapPointsPanel>(), nullptr);
    EXPECT_EQ(Panel<UI::Panels::ZoomPanel>(), nullptr);
    EXPECT_EQ(Panel<UI::Panels::CircleMaskPanel>(), nullptr);
    EXPECT_EQ(Panel<UI::Panels::CartLoadingPanel>(), nullptr);
    // The first and the last match being at the same place means that there is no second one.
    EXPECT_EQ(traceLines.str().find(R"("to":"MainGameState")"),
              traceLines.str().rfind(R"("to":"MainGameState")"))
        << "the level was asked for once";
    // The level's own buttons answer.
    Run("click MainGamePanel/resetButton\nwait 0.5\n");
}

// The game's whole loop from a new game: map, chapter, level info, the level
// solved by its stored taps, the complete screen on to the next level, and home
// to the chapter screen, whose buttons show what was won once and save it.
TEST_F(MapRun, ANewGamePlaysTheFirstLevelGoesOnToTheSecondAndComesHomeToTheChapter) {
    // The test reads the same catalogue file as the game, so the solutions and rewards it expects
    // follow the shipped levels and need no change when those do.
    const auto catalogue =
        Levels::ReadCatalogueFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "catalogue.json");
    const auto first = Levels::ReadLevelFile(catalogue.Chapters.at(0).Levels.at(0).Path);
    // The solution is optional in a level file and is dereferenced below, so its absence has to
    // stop the test here.
    ASSERT_TRUE(first.Solution.has_value());
    Run("click MapPoint[0]\nwait 1\nclick LevelButton[0]\nwait 1\nclick LevelInfoPanel/playButton\n"
        "until-state MainGameState 15\nwait 3\n");
    // Each tap gets 1.5 seconds to play out before the next, because a later tap of a solution can
    // depend on where the earlier one left the pieces.
    for (const auto& tap : *first.Solution) {
        Run("tap-cell " + Levels::ToString(tap) + "\nwait 1.5\n");
    }
    Run("until-state LevelCompleteState 20\nwait 2\nclick LevelCompletePanel/completeButton\n"
        "until-state MainGameState 15\nwait 3\n");
    auto& game = runtime->Controller<Controllers::MainGameController>();
    EXPECT_EQ(game.ChapterNum(), 0);
    EXPECT_EQ(game.LevelNum(), 1);
    // Asked through IsCompleted and not as one fixed state: the chapter screen, which turns
    // Completing into Completed, has not been opened since the level was solved.
    EXPECT_TRUE(Controllers::Data::IsCompleted(Level(0, 0).ProgressState));
    EXPECT_GT(Level(0, 0).CompleteTime, 0.0f) << "the best time is kept";
    const auto& paid = catalogue.Chapters.at(0).Levels.at(0).ChestRewards;
    int basic = 0;
    for (const auto& reward : paid) {
        // Only basic chests are added up, and several entries of that type are summed: basic 2,
        // another type 1 and basic 1 would give 3.
        basic += reward.ChestType == Enums::ChestType::Basic ? reward.Count : 0;
    }
    // A new game starts without chests, so the stored total equals what this one completion paid.
    EXPECT_EQ(Data().GetChestCount(Enums::ChestType::Basic), basic) << "the first completion paid its chests";

    // Home from the second level's complete screen is the chapter's screen.
    const auto second = Levels::ReadLevelFile(catalogue.Chapters.at(0).Levels.at(1).Path);
    ASSERT_TRUE(second.Solution.has_value());
    // The second level is solved in the same way, but its complete screen is left by the home
    // button instead of the one that leads on.
    for (const auto& tap : *second.Solution) {
        Run("tap-cell " + Levels::ToString(tap) + "\nwait 1.5\n");
    }
    Run("until-state LevelCompleteState 20\nwait 2\nclick LevelCompletePanel/homeScreenButton\n"
        "until-state PlayAwaitState 10\nwait 3\n");
    auto* chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr) << "home is the chapter screen";
    EXPECT_EQ(chapter->ChapterNum(), 0);
    // The second level was already open, so its button is shown at once and then plays its
    // completion.
    EXPECT_EQ(chapter->m_levelButtonsList.at(1)->Triggers(),
              (std::vector<std::string>{"Showed", "Complete"}));
    // The third level has only just been unlocked by that completion, so its button plays its
    // appearance instead of standing there from the start.
    EXPECT_EQ(chapter->m_levelButtonsList.at(2)->Triggers(), (std::vector<std::string>{"Show"}));
    EXPECT_EQ(Level(0, 0).ProgressState, ProgressState::Completed);
    EXPECT_EQ(Level(0, 1).ProgressState, ProgressState::Completed);
    EXPECT_EQ(Level(0, 2).ProgressState, ProgressState::Unlocked);

    // Opened again, the buttons stand as they ended: each change played once.
    Run("click ChapterPanel/closeButton\nwait 1\nclick MapPoint[0]\nwait 1\n");
    // The panel is fetched again because the old pointer belongs to the screen that was closed.
    chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->m_levelButtonsList.at(1)->Triggers(), (std::vector<std::string>{"Completed"}));
    EXPECT_EQ(chapter->m_levelButtonsList.at(2)->Triggers(), (std::vector<std::string>{"Showed"}));
}

TEST_F(MapRun, TheStartRunsOnceAndTheLevelInfoCannotBeClosedDuringIt) {
    // The short wait of 0.2 seconds stops in the middle of the start, while the panel is still up
    // and its buttons are already off.
    Run("click MapPoint[0]\nwait 1\nclick LevelButton[0]\nwait 1\nclick LevelInfoPanel/playButton\nwait "
        "0.2\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->Starting());
    EXPECT_FALSE(info->m_playButton->IsInteractable());
    EXPECT_FALSE(info->m_closeButton->IsInteractable());
    // Called directly, past the disabled buttons, to show that the panel itself ignores a second
    // start and a close while it is starting.
    info->m_playButton->Press();
    info->HidePanel();
    Run("until-state MainGameState 15\nwait 3\n");
    // A second accepted press would have left a second change to this state in the trace.
    EXPECT_EQ(traceLines.str().find(R"("to":"MainGameState")"),
              traceLines.str().rfind(R"("to":"MainGameState")"));
    EXPECT_EQ(Panel<UI::Panels::CircleMaskPanel>(), nullptr);
}

TEST_F(MapRun, LockedChaptersAndLevelsSaySoAndOpenNothing) {
    // Makes sure that chapter 1 really is locked in a new game; otherwise the checks below would
    // test nothing.
    ASSERT_EQ(Data().GameData().ChaptersList.at(1).ProgressState, ProgressState::Locked);
    auto* point = runtime->Scene().FindAll<UI::MapPoint>().at(1);
    EXPECT_EQ(point->MarkerLook(), "Sword");
    // Opens the chapter through the marker's own method, so the result does not depend on whether
    // the marker is on screen to be clicked.
    point->OpenChapterPanel();
    platform->StepFrames(3);
    EXPECT_EQ(Panel<UI::Panels::ChapterPanel>(), nullptr);
    EXPECT_EQ(PopUps("This chapter is still locked"), 1) << traceLines.str();

    Run("click MapPoint[0]\nwait 1\n");
    // The open chapter's marker shows its biome, whereas the locked one above shows the sword.
    EXPECT_EQ(runtime->Scene().FindAll<UI::MapPoint>().at(0)->MarkerLook(), "Plains");
    // Index 1 is the second level, which stays locked until the first is solved. The handler is
    // called directly, so the refusal has to come from the button's own check.
    Panel<UI::Panels::ChapterPanel>()->m_levelButtonsList.at(1)->OnClick();
    platform->StepFrames(3);
    EXPECT_EQ(Panel<UI::Panels::LevelInfoPanel>(), nullptr);
    EXPECT_EQ(PopUps("This level is still locked"), 1);
}

TEST_F(MapRun, LevelButtonsPlayTheirUnlockAndCompletionOnceAndSaveThem) {
    // The states are written before the chapter screen is opened, because its buttons choose what
    // to play from the states they find at that moment.
    Level(0, 0).ProgressState = ProgressState::Completing;
    Level(0, 0).CompleteTime = 83.25f;
    Level(0, 1).ProgressState = ProgressState::Unlocking;
    Run("click MapPoint[0]\nwait 1\n");
    auto* chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr);
    const auto& first = chapter->m_levelButtonsList.at(0)->Triggers();
    const auto& second = chapter->m_levelButtonsList.at(1)->Triggers();
    // Completing plays as "Showed" and then "Complete", Unlocking plays as "Show". Both states are
    // then moved on to their settled form, which is why the second visit below finds nothing new
    // to play.
    EXPECT_EQ(first, (std::vector<std::string>{"Showed", "Complete"}));
    EXPECT_EQ(second, (std::vector<std::string>{"Show"}));
    // The line of the completed level is lit, while that of the merely unlocked one stays dark.
    EXPECT_TRUE(chapter->m_levelButtonsList.at(0)->m_redstoneLinesList.at(0)->Active());
    EXPECT_FALSE(chapter->m_levelButtonsList.at(1)->m_redstoneLinesList.at(0)->Active());
    EXPECT_EQ(Level(0, 0).ProgressState, ProgressState::Completed);
    EXPECT_EQ(Level(0, 1).ProgressState, ProgressState::Unlocked);
    // Opening the screen is enough to write the save, so the animations are not played again after
    // a restart.
    ASSERT_TRUE(std::filesystem::exists(Data().SavePath()));

    // Opened again, both stand as they ended.
    Run("click ChapterPanel/closeButton\nwait 1\nclick MapPoint[0]\nwait 1\n");
    chapter = Panel<UI::Panels::ChapterPanel>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->m_levelButtonsList.at(0)->Triggers(), (std::vector<std::string>{"Completed"}));
    EXPECT_EQ(chapter->m_levelButtonsList.at(1)->Triggers(), (std::vector<std::string>{"Showed"}));
    const size_t levels = runtime->Levels().GameChaptersList.at(0).GameLevelsList.size();
    // One level is completed, and the total comes from the catalogue, so the text follows the
    // number of shipped levels.
    EXPECT_EQ(chapter->m_chapterProgressText->GetText(), "1 of " + std::to_string(levels) + " levels solved");

    // The completed level's info: solved title, its time counted up, its chests marked as collected.
    Run("click LevelButton[0]\nwait 1\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_levelTitleText->GetText(), "<color=#FFD25A>Level I</color>");
    // The stored 83.25 seconds are one minute and 23.25 seconds: "01:23" in full size, then ".250"
    // raised and smaller through the text tags.
    EXPECT_EQ(info->m_bestTimeText->GetText(), "01:23<voffset=0.15em><size=80%>.250");
    // A scale of 1 means that the block is fully shown.
    EXPECT_EQ(info->m_noRewardBlock->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(info->m_previousLevelButton->Shown()) << "level 0 has no previous";
    // The next level was unlocked above but never solved, so its arrow is shown, open and without
    // the completed mark.
    EXPECT_TRUE(info->m_nextLevelButton->Shown());
    EXPECT_FALSE(info->m_nextLevelButton->Locked());
    EXPECT_FALSE(info->m_nextLevelButton->Completed());
}

TEST_F(MapRun, NextStepsOverUnlockedLevelsAndStopsAtALockedOne) {
    // Only index 1 is opened; index 2 keeps the locked state of a new game, which gives one step
    // that works and one that is refused.
    Level(0, 1).ProgressState = ProgressState::Unlocked;
    Run("click MapPoint[0]\nwait 1\nclick LevelButton[0]\nwait 1\nclick LevelInfoPanel/nextLevelButton\nwait "
        "1\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->LevelNum(), 1);
    EXPECT_EQ(info->m_levelTitleText->GetText(), "Level II");
    EXPECT_TRUE(info->m_previousLevelButton->Shown());
    // The arrow stays visible in front of a locked level and only changes its look, so that
    // pressing it can explain why it leads nowhere.
    EXPECT_TRUE(info->m_nextLevelButton->Locked()) << "level 3 is still locked";
    // The lock is pressed: the pop-up says why, the panel stays on level 2.
    info->m_nextLevelButton->m_button->Press();
    platform->StepFrames(3);
    // The refused press must leave the panel as it was, so the step back below leads from level 1
    // to level 0.
    EXPECT_EQ(info->LevelNum(), 1);
    EXPECT_EQ(PopUps("The next level is still locked"), 1);
    Run("click LevelInfoPanel/previousLevelButton\nwait 1\n");
    EXPECT_EQ(info->LevelNum(), 0);
}

TEST_F(MapRun, OpeningALevelWhileTheLevelInfoIsUpSetsItUpForThatLevel) {
    Level(0, 1).ProgressState = ProgressState::Unlocked;
    Run("click MapPoint[0]\nwait 1\nclick LevelButton[0]\nwait 1\n");
    auto* info = Panel<UI::Panels::LevelInfoPanel>();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->LevelNum(), 0);
    // A second level button reaches the chapter screen under the open level info.
    Panel<UI::Panels::ChapterPanel>()->m_levelButtonsList.at(1)->OnClick();
    platform->StepFrames(3);
    // Compares the pointers: the open panel has to be set up anew for the other level, not covered
    // by a second panel.
    EXPECT_EQ(Panel<UI::Panels::LevelInfoPanel>(), info) << "the same panel, not a second one";
    EXPECT_EQ(info->LevelNum(), 1);
    EXPECT_EQ(info->m_levelTitleText->GetText(), "Level II");
}

TEST_F(MapRun, DraggingTheMapStaysInsideItsBoxAndComesBackOnlyOnceInside) {
    // The extents are half the size of the box, so its edges lie at the centre plus and minus the
    // extents.
    const Engine::Vector3 centre = Cameras().AreaBoundsCentre();
    const Engine::Vector3 extents = Cameras().AreaBoundsExtents();
    const Engine::Vector3 start = MapCameraAt();
    // Far to the right (the finger moves left) and far north (the finger moves down), several times.
    for (int i = 0; i < 6; ++i) {
        // Six drags of 300 by 250 pixels carry the drag position well past the corner of the box,
        // whatever the starting point inside it.
        Drag({400, 300}, {-300, -250});
    }
    // The camera is held at the corner on both axes, while its height must not change at all.
    const Engine::Vector3 far = MapCameraAt();
    EXPECT_FLOAT_EQ(far.x, centre.x + extents.x);
    EXPECT_FLOAT_EQ(far.z, centre.z + extents.z);
    EXPECT_FLOAT_EQ(far.y, start.y) << "the height is the camera's own";
    // Two positions are kept: the dragged one runs on freely and the camera shows it limited to
    // the box. That is why a drag back has to make up the overshoot first.
    EXPECT_GT(Cameras().MapDragPosition().x, centre.x + extents.x) << "the drag runs on past the bound";
    // A small way back is still outside: the camera waits at the bound.
    Drag({200, 300}, {40, 0}, 4);
    // The 40 pixels back are little against the 1800 dragged out, so the dragged position is still
    // beyond the edge and the camera does not move.
    EXPECT_FLOAT_EQ(MapCameraAt().x, centre.x + extents.x);
}

TEST_F(MapRun, ADragThatStartsOnTheZoomSliderNeverPansTheMap) {
    const Engine::Vector3 start = MapCameraAt();
    auto* zoom = Panel<UI::Panels::ZoomPanel>();
    ASSERT_NE(zoom, nullptr);
    const Engine::UI::Rect slider = zoom->m_zoomSliderRect->WorldRect();
    // A point halfway across and three tenths of the way up the slider, so the drag surely begins
    // inside its area.
    const Engine::Vector2 onSlider{slider.x + slider.width * 0.5f, slider.y + slider.height * 0.3f};
    Drag(onSlider, {-200, 150});
    // Where the drag begins decides who owns it: the finger leaves the slider on the way, and the
    // map must still not move by even a fraction.
    EXPECT_EQ(MapCameraAt(), start);
    // The control case: the same movement from the middle of the screen does pan, so the check
    // above cannot pass merely because the drag was too weak.
    Drag({270, 480}, {-200, 150});
    EXPECT_NE(MapCameraAt(), start) << "the same drag begun on the map pans it";
}

TEST_F(MapRun, MarkersShrinkNearTheEdgesHideBehindTheCameraAndTheCameraFliesToALandmark) {
    auto* point = runtime->Scene().FindAll<UI::MapPoint>().at(0);
    auto* landmark = runtime->Controller<Controllers::MapController>().Landmarks().at(0).Get();
    ASSERT_NE(landmark, nullptr);
    // Scale and shine change over time, so two seconds pass before each reading to let them come
    // to rest.
    platform->StepSeconds(2.0);
    ASSERT_TRUE(point->OnScreen());
    EXPECT_NEAR(point->GetTransform().LocalScale().x, 0.9f, 0.01f);
    EXPECT_TRUE(point->ShinePlaying());
    const Engine::Vector3 home = landmark->GetTransform().Position();

    // Moved out to the screen's left edge: the marker rides along, shrinks and stops shining.
    const Engine::Vector3 camera = MapCameraAt();
    // Moves the landmark 30 units to the left of the camera and keeps its height and depth, so
    // only its sideways place on screen changes.
    landmark->GetTransform().SetPosition({camera.x - 30.0f, home.y, home.z});
    platform->StepSeconds(2.0);
    EXPECT_FALSE(point->OnScreen());
    // Being off screen and being behind the camera are separate conditions: this marker is the
    // first but not the second, so it stays visible at the edge, only smaller.
    EXPECT_TRUE(point->InFront());
    EXPECT_NEAR(point->GetTransform().LocalScale().x, 0.7f, 0.01f);
    EXPECT_FALSE(point->ShinePlaying());
    EXPECT_NEAR(point->m_leftGroup->GetTransform().LocalScale().x, 0.0f, 0.01f);

    // Behind the camera the projection would put it back on screen, mirrored: it is hidden instead.
    landmark->GetTransform().SetPosition(camera -
                                         Cameras().MapCamera()->GetTransform().TransformDirection({0, 0, 5}));
    // The landmark now lies 5 units behind the camera, found by subtracting the camera's own
    // forward direction from its position.
    platform->StepFrames(2);
    EXPECT_FALSE(point->InFront());
    EXPECT_FALSE(point->m_content->ActiveSelf());
    // A hidden marker cannot be clicked either, so the driver has to report an error for the step.
    EXPECT_NE(Fails("click MapPoint[0]"), "");

    // Back at its old place the marker has to return by itself, which shows that hiding it was not
    // final.
    landmark->GetTransform().SetPosition(home);
    platform->StepFrames(2);
    EXPECT_TRUE(point->m_content->ActiveSelf());

    // The flight to a landmark pauses the drag placement and hands back when it arrives.
    bool arrived = false;
    Map::MoveToLandmark(
        Cameras(), *landmark, [&arrived] { arrived = true; }, 0.5f);
    // Checked before any frame is stepped: the drag placement is paused by the call itself, or it
    // would fight the flight over the camera's position.
    EXPECT_FALSE(Cameras().CalculatesMotion());
    // One second is twice the length of the flight, so it has surely ended when the callback and
    // the return of the drag placement are checked.
    platform->StepSeconds(1.0);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(Cameras().CalculatesMotion());
}

TEST_F(MapRun, TheZoomButtonsStopAtTheEndsOfTheSlider) {
    auto* zoom = Panel<UI::Panels::ZoomPanel>();
    ASSERT_NE(zoom, nullptr);
    auto* camera = Cameras().MapCamera();
    // The range holds the narrowest view in x and the widest in y, so the slider runs against the
    // field of view: its minimum goes with y and its maximum with x.
    EXPECT_FLOAT_EQ(camera->FieldOfView, Cameras().m_zoomRange.y) << "the widest view at the minimum";
    EXPECT_NE(Fails("click ZoomPanel/zoomOutButton"), "");
    // Four steps lead from the minimum to the maximum, with a short wait for each change to take
    // effect.
    for (int i = 0; i < 4; ++i) {
        Run("click ZoomPanel/zoomInButton\nwait 0.2\n");
    }
    EXPECT_FLOAT_EQ(zoom->m_zoomSlider->Value(), zoom->m_zoomSlider->MaxValue());
    EXPECT_FLOAT_EQ(camera->FieldOfView, Cameras().m_zoomRange.x) << "the narrowest view at the maximum";
    EXPECT_NE(Fails("click ZoomPanel/zoomInButton"), "") << "zoom-in is off at the maximum";
    // Every mark is at its full width and opacity only at its own step.
    EXPECT_FLOAT_EQ(zoom->m_zoomPointsImage.back()->Alpha(), 1.0f);
    // The first mark is the furthest from the current step and has faded to a fifth.
    EXPECT_FLOAT_EQ(zoom->m_zoomPointsImage.front()->Alpha(), 1.0f / 5.0f);
    Run("click ZoomPanel/zoomOutButton\nwait 0.2\n");
    EXPECT_FLOAT_EQ(zoom->m_zoomSlider->Value(), zoom->m_zoomSlider->MaxValue() - 1.0f);
    // The mouse wheel steps it too: one notch down, one step out.
    auto& input = runtime->Scene().Service<Engine::TouchInput>();
    // The scroll is set back to 0 after one frame so that the single notch is not counted again in
    // the frames that follow.
    input.FeedScroll(-1.0f);
    platform->StepFrame();
    input.FeedScroll(0.0f);
    platform->StepFrames(2);
    // One step came from the zoom-out button and one from the wheel, so the slider stands two
    // below its maximum.
    EXPECT_FLOAT_EQ(zoom->m_zoomSlider->Value(), zoom->m_zoomSlider->MaxValue() - 2.0f);
}

} // namespace
