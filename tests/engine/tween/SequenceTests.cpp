/*
 * Drives sequences through an engine by hand-fed time steps and checks where their children and
 * callbacks fall on the timeline. Most tests build a sequence by chaining, advance it with Step,
 * then compare probe values or the shared log, whose order of entries is the order in which
 * callbacks ran. Building has to come before the first update, because a started sequence refuses
 * more children. The expected values follow from linear progress, so each can be worked out from
 * the elapsed time and the child's place on the timeline.
 */
#include "tests/engine/tween/TweenTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tolvane::Engine::Tweening;
using namespace Tolvane::Engine::Tweening::Testing;
using Strings = std::vector<std::string>;

namespace {
// The engine, the log and Step come from TweenFixture. GoogleTest builds a new fixture for each
// test, so no log entry or tween carries over.
class SequenceTest : public ::testing::Test, public TweenFixture {};
} // namespace

TEST_F(SequenceTest, CallbacksAtTimeZeroRunOnTheFirstUpdateInInsertionOrder) {
    // Nothing here has a length, so the whole sequence lasts 0 s. The inserted callback shares
    // time 0 with the appended ones and runs last because it was added last.
    Sequence seq = engine.CreateSequence()
                       .AppendCallback(Note("first"))
                       .AppendCallback(Note("second"))
                       .InsertCallback(0.0f, Note("third"))
                       .OnStart(Note("seq:start"));
    EXPECT_TRUE(log.empty());
    // An update of zero length is enough to start the sequence, run what lies at time 0 and
    // complete it.
    Step(0.0f);
    EXPECT_EQ(log, (Strings{"seq:start", "first", "second", "third"}));
    EXPECT_TRUE(seq.IsComplete());
}

// The grid's move: a sequence whose start callback starts the move tween. The
// move (and its OnStart) therefore begins one update after the sequence.
TEST_F(SequenceTest, TweenStartedFromASequenceCallbackBeginsOnTheFollowingUpdate) {
    Probe object;
    engine.CreateSequence().AppendCallback([&] {
        log.push_back("callback");
        Logged(object, "move", 1.0f, 0.5f);
    });
    Step(0.1f);
    EXPECT_EQ(log, (Strings{"callback"}));
    Step(0.1f);
    EXPECT_EQ(log, (Strings{"callback", "move:start", "move:update"}));
    // Only the second step counts for the move: 0.1 s of 0.5 s gives 0.2. Had it also received the
    // step that created it, the value would be 0.4.
    EXPECT_FLOAT_EQ(object.value, 0.2f);
}

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    Probe a, b, c, d;
    // The times beside the calls are those before PrependInterval, which shifts children already
    // placed. Join starts c together with b, the tween appended last, and does not lengthen the
    // sequence because c ends first. The end is therefore 2.5 + 1 = 3.5 s.
    Sequence seq = engine.CreateSequence()
                       .Append(FloatTo(a, 1.0f, 1.0f))        // 0 .. 1
                       .AppendInterval(0.5f)                  // 1 .. 1.5
                       .Append(FloatTo(b, 1.0f, 1.0f))        // 1.5 .. 2.5
                       .Join(FloatTo(c, 1.0f, 0.5f))          // 1.5 .. 2
                       .Insert(0.25f, FloatTo(d, 1.0f, 0.5f)) // 0.25 .. 0.75
                       .PrependInterval(1.0f);                // everything 1 s later
    EXPECT_FLOAT_EQ(seq.Duration(), 3.5f);
    // Take off the prepended second to get 0.5 on the commented timeline: a is halfway through 0
    // .. 1, and d is 0.25 s into its 0.5 s.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    EXPECT_EQ(b.value, 0.0f);
    Step(1.0f); // 2.5
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.0f) << "still in the interval";
    // This is 2.0 on the commented timeline: b is 0.5 s into its second and c has just reached its
    // end.
    Step(0.5f); // 3.0
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_EQ(c.value, 1.0f);
    Step(1.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, AppendedTweenReadsItsStartWhereThePreviousOneEnded) {
    Probe probe;
    engine.CreateSequence().Append(FloatTo(probe, 10.0f, 1.0f)).Append(FloatTo(probe, 0.0f, 1.0f));
    // The second tween is halfway from 10 to 0. Had it read its start when it was created, it
    // would run from 0 to 0 and the probe would show 0.
    Step(1.5f);
    EXPECT_FLOAT_EQ(probe.value, 5.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(probe.value, 2.5f);
}

// One long update must still run the timeline in time order: every start, end
// and callback it passes, chronologically.
TEST_F(SequenceTest, OneLongUpdateRunsEverythingInTimeOrder) {
    Probe a, b;
    engine.CreateSequence()
        .Append(Logged(a, "a", 1.0f, 1.0f))
        .InsertCallback(0.5f, Note("at 0.5"))
        .InsertCallback(1.0f, Note("at 1.0"))
        .Insert(0.75f, Logged(b, "b", 1.0f, 0.1f))
        .AppendCallback(Note("end"))
        .OnComplete(Note("seq:complete"));
    // The step is far longer than the 1 s timeline, so all of it must be played within one update.
    // At each stop the running tweens are brought to that time first, which is why a updates at
    // 0.5 before the callback there. At 1.0 the tween completes before the two callbacks, and
    // those keep the order in which they were added.
    Step(10.0f);
    EXPECT_EQ(log, (Strings{"a:start", "a:update",                     // 0
                            "a:update", "at 0.5",                      // 0.5
                            "a:update", "b:start", "b:update",         // 0.75
                            "a:update", "b:update", "b:complete",      // 0.85
                            "a:update", "a:complete", "at 1.0", "end", // 1.0
                            "seq:complete"}));
}

// Start times add up float durations; no child may be left a rounding error
// short of its end when the sequence finishes (0.1 + 0.3 rounds down in float).
TEST_F(SequenceTest, EveryChildOfAChainCompletes) {
    const std::vector<std::vector<float>> chains = {
        {0.1f, 0.3f},
        {0.3f, 0.1f, 0.7f, 0.2f, 0.03f},
        {0.113f, 0.213f, 0.313f, 0.413f, 0.513f, 0.613f, 0.713f, 0.113f, 0.213f, 0.313f, 0.413f, 0.513f},
    };
    for (const auto& durations : chains) {
        SCOPED_TRACE(durations.size());
        // A separate engine for each chain keeps its float sums independent of the chains before
        // it.
        TweenEngine local;
        // Sized once and never grown, since the getters and setters below keep pointers to its
        // elements.
        std::vector<float> values(durations.size(), 0.0f);
        size_t completes = 0;
        bool sequenceDone = false;
        Sequence seq = local.CreateSequence().OnComplete([&] { sequenceDone = true; });
        for (size_t i = 0; i < durations.size(); ++i) {
            float* v = &values[i];
            seq.Append(local.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, durations[i])
                           .OnComplete([&] { ++completes; }));
        }
        // The cap of 600 frames is 10 s, well beyond the longest chain at about 4.5 s, so a
        // sequence that never completes fails the test instead of hanging it.
        for (int frame = 0; frame < 600 && !sequenceDone; ++frame) {
            local.Update(1.0f / 60.0f, 1.0f / 60.0f);
        }
        EXPECT_TRUE(sequenceDone);
        EXPECT_EQ(completes, durations.size());
        // Compared exactly: a child left slightly short of its end would hold something just under
        // 1.
        EXPECT_EQ(values, std::vector<float>(durations.size(), 1.0f));
    }
}

TEST_F(SequenceTest, EndlessRestartLoopReplaysChildrenAndCallbacksFromTheirStartValues) {
    Probe probe;
    int calls = 0;
    int childCompletes = 0;
    // One play lasts 1 s. The callback at time 0 belongs to every play, so it must run again after
    // each restart.
    engine.CreateSequence()
        .AppendCallback([&] { ++calls; })
        .Append(FloatTo(probe, 1.0f, 0.5f).OnComplete([&] { ++childCompletes; }))
        .Append(FloatTo(probe, 3.0f, 0.5f))
        .SetLoops(-1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(probe.value, 0.5f);
    // At 1.25 s the first tween is halfway from 0 to 1 again. If the restart kept the 3 left by
    // the second tween as the start, the value would be 3 + (1 - 3) * 0.5 = 2.
    Step(1.0f); // second play, at 0.25
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(childCompletes, 1);
    EXPECT_FLOAT_EQ(probe.value, 0.5f) << "the restart went back to the first tween's start value";
    // Each of the four steps finishes one play and begins the next, adding one callback and one
    // child completion: 2 + 4 = 6 and 1 + 4 = 5.
    Step(1.0f, 4);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(childCompletes, 5);
}

TEST_F(SequenceTest, YoyoLoopPlaysTheTimelineBackwards) {
    Probe probe;
    int calls = 0;
    Sequence seq = engine.CreateSequence()
                       .Append(FloatTo(probe, 1.0f, 1.0f))
                       .Append(FloatTo(probe, 2.0f, 1.0f))
                       .AppendCallback([&] { ++calls; })
                       .SetLoops(2, LoopType::Yoyo);
    // The forward play ends at 2 s, so 2.5 s is time 1.5 on the way back, where the second tween
    // is halfway between 1 and 2. One second later the timeline is at 0.5, inside the first tween.
    Step(2.5f);
    EXPECT_FLOAT_EQ(probe.value, 1.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(probe.value, 0.5f);
    Step(1.0f);
    EXPECT_EQ(probe.value, 0.0f);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(calls, 1) << "no callbacks on the way back";
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
    Probe probe;
    // Both settings would matter for a free tween: SetUpdate(false) picks its clock and -1 makes
    // it endless. Once nested, neither applies.
    Tween child = FloatTo(probe, 1.0f, 1.0f).SetUpdate(false).SetLoops(-1);
    Sequence seq = engine.CreateSequence().AppendInterval(1.0f).Append(child);
    EXPECT_EQ(engine.ActiveCount(), 1u);
    child.Pause();             // ignored inside a sequence
    engine.Update(1.5f, 0.0f); // the sequence runs on real time, whatever the child asked
    // The interval takes 1 s of the 1.5 s, leaving the child 0.5 s of its own second.
    EXPECT_FLOAT_EQ(probe.value, 0.5f);
    Step(1.0f);
    EXPECT_EQ(probe.value, 1.0f);
    EXPECT_TRUE(seq.IsComplete()) << "an endless nested loop plays once";
    EXPECT_TRUE(child.IsComplete());
}

TEST_F(SequenceTest, BuildingIsRefusedOnceStartedOrWhenTheTweenIsNotFree) {
    Probe probe;
    Sequence seq = engine.CreateSequence().AppendInterval(1.0f);
    Tween nested = FloatTo(probe, 1.0f, 1.0f);
    seq.Append(nested);
    EXPECT_THROW(engine.CreateSequence().Append(nested), std::logic_error) << "already in a sequence";
    Tween running = FloatTo(probe, 1.0f, 1.0f);
    // This one step starts both seq and running, which sets up the two refusals below.
    Step(0.1f);
    EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error) << "the sequence has started";
    EXPECT_THROW(engine.CreateSequence().Append(running), std::logic_error) << "the tween has started";

    // A killed sequence ignores further building, and the tween meant for it
    // does not run on its own either.
    Probe orphan;
    Sequence killed = engine.CreateSequence();
    killed.Kill();
    Tween stray = FloatTo(orphan, 1.0f, 1.0f);
    killed.Append(stray).AppendCallback(Note("never"));
    Step(1.0f);
    EXPECT_FALSE(stray.IsActive());
    EXPECT_EQ(orphan.value, 0.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillFromInsideASequenceCallbackStopsTheRest) {
    Probe probe;
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // find it filled in when it runs.
    Sequence seq;
    seq = engine.CreateSequence()
              .AppendCallback(Note("one"))
              .AppendCallback([&] {
                  log.push_back("two");
                  seq.Kill();
              })
              .AppendCallback(Note("three"))
              .Append(Logged(probe, "t", 1.0f, 1.0f));
    // All three callbacks and the start of the tween lie at time 0, so the kill has to take effect
    // in the middle of that update.
    Step(2.0f);
    EXPECT_EQ(log, (Strings{"one", "two"}));
}

TEST_F(SequenceTest, RewindRestoresStartValuesOfEveryNestedTween) {
    Probe a, b;
    a.value = 5.0f;
    Sequence seq = engine.CreateSequence()
                       .Append(FloatTo(a, 0.0f, 1.0f))
                       .Append(FloatTo(a, 9.0f, 1.0f))
                       .Join(FloatTo(b, 3.0f, 1.0f))
                       .SetId("intro");
    Step(1.5f);
    EXPECT_FLOAT_EQ(a.value, 4.5f);
    // Two tweens move a, the first from 5 and the second from 0. The first one's start value has
    // to win, or a would be left at 0.
    seq.Rewind();
    EXPECT_EQ(a.value, 5.0f);
    EXPECT_EQ(b.value, 0.0f);
    // Rewinding also leaves the sequence paused, so time passes without effect until PlayById
    // resumes it.
    Step(1.0f);
    EXPECT_EQ(a.value, 5.0f);
    engine.PlayById("intro");
    Step(2.0f);
    EXPECT_EQ(a.value, 9.0f);
    EXPECT_EQ(b.value, 3.0f);
}
