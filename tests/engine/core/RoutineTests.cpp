/*
 * Checks coroutines that a component starts and the scene resumes frame by frame. A component
 * offers small routines that append to its log; the tests start them, run frames of 0.1 s and
 * compare the log, which shows both the order and the frame of each resume. They also cover the
 * ways a routine ends early: stopped, its owner gone, or an exception.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Tolvane::Engine;

namespace {

class Routines : public Component {
public:
    std::vector<std::string> log;

    Routine Seconds(double s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("after " + std::to_string(GetScene().Time().FrameCount()));
    }
    Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back("frame " + std::to_string(GetScene().Time().FrameCount()));
            co_await NextFrame{};
        }
    }
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    Routine EndOfFrameLog() {
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(GetScene().Time().FrameCount()));
    }
    Routine StopsItself() {
        log.push_back("one");
        // The routine is stopped while it is still running, so its frame has to survive until the
        // next co_await; past that point it is not resumed.
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Throws() {
        // The wait comes first so that the exception leaves RunFrame and not StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct Fixture : ::testing::Test {
    Scene scene;
    Routines& r = scene.CreateObject("owner").AddComponent<Routines>();
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            scene.RunFrame(dt);
        }
    }
};

} // namespace

TEST_F(Fixture, RunsAtOnceToFirstWaitThenWaitsGameTime) {
    // Frames end at 0.1, 0.2 and 0.3 s, so a wait of 0.25 s is over in frame 3.
    r.StartRoutine(r.Seconds(0.25));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    Frames(2); // t = 0.2
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1); // t = 0.3
    EXPECT_EQ(r.log.back(), "after 3");
}

TEST_F(Fixture, ZeroSecondsMeansNextFrame) {
    r.StartRoutine(r.Seconds(0.0));
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1);
    EXPECT_EQ(r.log.back(), "after 1");
}

TEST_F(Fixture, WaitSecondsFollowsScaledGameTime) {
    scene.Time().SetTimeScale(0.5f);
    r.StartRoutine(r.Seconds(0.1));
    Frames(1); // game time 0.05
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1); // game time 0.1
    EXPECT_EQ(r.log.back(), "after 2");
}

TEST_F(Fixture, NextFrameResumesOncePerFrame) {
    r.StartRoutine(r.EveryFrame(3));
    Frames(5);
    // The body logs before it waits, so "frame 0" is written inside StartRoutine, before a frame
    // has run.
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}

TEST_F(Fixture, AwaitingARoutineRunsItToItsEnd) {
    r.StartRoutine(r.Parent());
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(1);
    // The parent goes on in the same frame in which the child ends; awaiting costs no extra frame.
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(Fixture, EndOfFrameResumesAfterRenderOfTheSameFrame) {
    std::vector<std::string> order;
    // The hook writes to the routine's own log, so one list shows which came first.
    scene.AddStageHook(FrameStage::Render, [&] { r.log.push_back("render"); });
    scene.RunFrame(0.1f);
    r.log.clear();
    r.StartRoutine(r.EndOfFrameLog());
    scene.RunFrame(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"render", "end of frame 2"}));
}

TEST_F(Fixture, StopByHandleAndStopAll) {
    RoutineHandle h = r.StartRoutine(r.EveryFrame(10));
    r.StartRoutine(r.Seconds(0.15));
    EXPECT_TRUE(r.IsRoutineRunning(h));
    r.StopRoutine(h);
    // StopRoutine also clears the handle it was given.
    EXPECT_FALSE(h);
    Frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0", "begin"}));
    // The other routine waits for 0.15 s and only 0.1 s has passed, so it is stopped before it can
    // log again.
    r.StopAllRoutines();
    Frames(3);
    EXPECT_EQ(r.log.size(), 2u);
}

TEST_F(Fixture, ARoutineMayStopItself) {
    r.StartRoutine(r.StopsItself());
    Frames(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"one"}));
}

TEST_F(Fixture, DestroyedOrDeactivatedOwnerNeverResumes) {
    Routines& other = scene.CreateObject("other").AddComponent<Routines>();
    other.StartRoutine(other.EveryFrame(10));
    r.StartRoutine(r.EveryFrame(10));
    r.GetObject().SetActive(false);
    scene.Destroy(other.GetObject());
    Frames(3);
    // The one entry is "frame 0" from StartRoutine.
    EXPECT_EQ(r.log.size(), 1u);
    r.GetObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(r.log.size(), 1u) << "a deactivated owner's routines are stopped, not paused";
}

TEST_F(Fixture, StartingOnAnInactiveObjectIsAnError) {
    r.GetObject().SetActive(false);
    EXPECT_THROW(r.StartRoutine(r.EveryFrame(1)), std::logic_error);
}

TEST_F(Fixture, ErrorsInsideARoutinePropagate) {
    r.StartRoutine(r.Throws());
    EXPECT_THROW(scene.RunFrame(0.1f), std::runtime_error);
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}
