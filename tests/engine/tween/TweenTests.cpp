/*
 * Exercises the tween engine by stepping it with hand-picked frame lengths and checking probe
 * values and the journal of callbacks. Creating a tween or sequence only registers it. Later
 * updates start it, move the probe through the setter and write entries into `log`, so the tests
 * create first, step second and assert last. The first group covers single tweens: delays, loops,
 * time sources, killing, completing, rewinding and handle lifetime. The second covers sequences,
 * which place child tweens and callbacks on one timeline and drive them. Callbacks capture locals
 * by reference, so probes and handles must outlive the steps that use them.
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
// gtest builds a new fixture object for each test, so each one begins with an empty log and an
// engine that holds no tweens.
class TweenTiming : public ::testing::Test, public TweenFixture {};
} // namespace

// The first update does two jobs: it fires the start and also spends its whole frame on the tween.
// That is why 0.25 s of a 1 s run from 0 to 10 already gives 2.5 instead of 0.
TEST_F(TweenTiming, StartsOnTheNextUpdateAndIsAdvancedByThatUpdate) {
    Probe probe;
    Tween tween = Logged(probe, "t", 10.0f, 1.0f);
    EXPECT_TRUE(log.empty()) << "nothing happens inside the creating call";
    EXPECT_FALSE(tween.HasStarted());
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(probe.value, 0.0f);

    Step(0.25f);
    EXPECT_EQ(log, (Strings{"t:start", "t:update"}));
    EXPECT_FLOAT_EQ(probe.value, 2.5f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
}

// The getter runs at the start, not in `To`. The probe is 6 by then, so half of the run gives 6 +
// (10 - 6) * 0.5 = 8; reading at creation would have given 5.
TEST_F(TweenTiming, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    Probe probe;
    FloatTo(probe, 10.0f, 1.0f);
    probe.value = 6.0f; // changed after creation, before the first update
    Step(0.5f);
    EXPECT_FLOAT_EQ(probe.value, 8.0f);

    // With a delay, the value at the end of the delay counts.
    Probe delayed;
    FloatTo(delayed, 10.0f, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(delayed.value, 0.0f) << "still in its delay";
    delayed.value = 4.0f;
    // The frame is split at the end of the delay: the start value 4 is read there and the
    // remaining 0.25 s is played, giving 4 + 6 * 0.25 = 5.5.
    Step(0.5f); // 0.25 s left of the delay, 0.25 s of play
    EXPECT_FLOAT_EQ(delayed.value, 4.0f + 6.0f * 0.25f);
}

// Two steps of 0.2 s pass the 0.3 s delay by 0.1 s, and that remainder is played at once, hence
// 0.1 of the way. The comparison uses a tolerance because the remainder comes from float
// subtraction.
TEST_F(TweenTiming, DelayFiresOnStartOnlyWhenItEnds) {
    Probe probe;
    Logged(probe, "t", 1.0f, 1.0f).SetDelay(0.3f);
    Step(0.2f);
    EXPECT_TRUE(log.empty());
    Step(0.2f);
    EXPECT_EQ(log, (Strings{"t:start", "t:update"}));
    EXPECT_NEAR(probe.value, 0.1f, 1e-6f);
}

TEST_F(TweenTiming, ZeroDurationCompletesAtItsFirstUpdateInOrder) {
    Probe probe;
    float seenAtComplete = -1.0f;
    // Setting `OnComplete` again replaces the callback that `Logged` installed, so this one has to
    // write the journal entry itself. The expected log holds "z:complete" once, which would fail
    // if callbacks were added up.
    Logged(probe, "z", 7.0f, 0.0f).OnComplete([&] {
        seenAtComplete = probe.value;
        log.push_back("z:complete");
    });
    EXPECT_EQ(probe.value, 0.0f) << "not applied at creation";
    Step(0.0f); // even a zero-length frame starts and ends it
    EXPECT_EQ(log, (Strings{"z:start", "z:update", "z:complete"}));
    EXPECT_EQ(probe.value, 7.0f);
    EXPECT_EQ(seenAtComplete, 7.0f) << "OnComplete runs after the final value is applied";
}

// The last value must be the end value itself, not start plus difference, which could be a
// rounding error away; hence the exact comparison. `OutBack` overshoots on its way, so a late
// sample of the curve would show up here too.
TEST_F(TweenTiming, EndsExactlyOnTheEndValueWhateverTheFrameLengths) {
    Probe probe;
    probe.value = 0.1f;
    FloatTo(probe, 0.3f, 1.0f).SetEase(Ease::OutBack);
    // Three frames reach 0.9 s and the next would reach 1.6 s, well past the 1 s duration, so the
    // end falls inside a frame.
    Step(0.3f, 3);
    Step(0.7f);
    EXPECT_EQ(probe.value, 0.3f);
}

// By end time the order would be b (0.2 s), c (0.3 s), a (0.4 s). Independent tweens are handled
// one after another in creation order instead, and each finishes its update and completion before
// the next has its turn. Inside a sequence the order is by time.
TEST_F(TweenTiming, TweensEndingInOneUpdateCompleteInCreationOrder) {
    Probe a, b, c;
    Logged(a, "a", 1.0f, 0.4f);
    Logged(b, "b", 1.0f, 0.2f);
    Logged(c, "c", 1.0f, 0.3f);
    // A short first step gets the three start entries out of the way, so that the cleared log
    // shows only the finishing update.
    Step(0.1f);
    log.clear();
    Step(1.0f);
    EXPECT_EQ(log, (Strings{"a:update", "a:complete", "b:update", "b:complete", "c:update", "c:complete"}));
}

TEST_F(TweenTiming, TweensMadeInsideCallbacksStartOnTheFollowingUpdate) {
    Probe first, second;
    // `first` ends within the 0.2 s step and creates the new tween while the engine is still
    // updating. The new tween gets nothing of that frame's leftover 0.1 s; its clock begins with
    // the 0.5 s step.
    FloatTo(first, 1.0f, 0.1f).OnComplete([&] { Logged(second, "second", 1.0f, 1.0f); });
    Step(0.2f);
    EXPECT_TRUE(log.empty()) << "a tween made during an update waits for the next one";
    EXPECT_EQ(second.value, 0.0f);
    Step(0.5f);
    EXPECT_EQ(log, (Strings{"second:start", "second:update"}));
    EXPECT_FLOAT_EQ(second.value, 0.5f);
}

TEST_F(TweenTiming, LoopsRestartYoyoAndIncremental) {
    // A 1 s linear tween 0 -> 10 played three times, sampled at 1.25 s, 2.25 s and the end.
    struct Case {
        LoopType type;
        float at1_25;
        float at2_25;
        float atEnd;
    };
    // At 1.25 s the second play is a quarter through: Restart gives 2.5, Yoyo 10 - 2.5 = 7.5,
    // Incremental 10 + 2.5 = 12.5. At 2.25 s the third play is a quarter through, and Yoyo runs
    // forwards again, which is also why it ends on 10 and not on 0.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 2.5f, 10.0f},
        {LoopType::Yoyo, 7.5f, 2.5f, 10.0f}, // the second play runs backwards
        {LoopType::Incremental, 12.5f, 22.5f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new engine per case keeps the loop types apart. The tween is built by hand because
        // `FloatTo` works on the fixture's engine.
        TweenEngine local;
        Probe probe;
        int steps = 0;
        int completes = 0;
        local.To<float>([&] { return probe.value; }, [&](float v) { probe.value = v; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        local.Update(1.25f, 1.25f);
        EXPECT_FLOAT_EQ(probe.value, c.at1_25);
        EXPECT_EQ(steps, 1);
        local.Update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(probe.value, c.at2_25);
        // The 5 s step runs far past the 3 s total. The surplus is dropped: the last play counts
        // as a third step and completion fires once.
        local.Update(5.0f, 5.0f);
        EXPECT_FLOAT_EQ(probe.value, c.atEnd);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

// 100 steps of 0.2 s make 20 s, which is 40 plays of 0.5 s. The callback count and
// `CompletedLoops` must agree on that. Killing leaves the value where it stood.
TEST_F(TweenTiming, EndlessLoopKeepsPlayingUntilKilled) {
    Probe probe;
    int steps = 0;
    Tween tween = FloatTo(probe, 1.0f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    Step(0.2f, 100);
    EXPECT_EQ(steps, 40);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.CompletedLoops(), 40);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    const float frozen = probe.value;
    Step(0.2f);
    EXPECT_EQ(probe.value, frozen);
}

// `Update` takes real time first and game time second. `Step` passes the same number for both, so
// this test calls the engine directly to tell them apart.
TEST_F(TweenTiming, UnscaledByDefaultAndScaledOnRequest) {
    Probe real, game, laterDefault;
    FloatTo(real, 1.0f, 1.0f);
    FloatTo(game, 1.0f, 1.0f).SetUpdate(false);
    engine.Update(0.5f, 0.0f); // paused game time
    EXPECT_FLOAT_EQ(real.value, 0.5f);
    EXPECT_EQ(game.value, 0.0f);
    engine.Update(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(game.value, 0.25f);

    engine.SetDefaultUnscaledTime(false);
    FloatTo(laterDefault, 1.0f, 1.0f);
    // `real` keeps the time source it was made with and gains 0.5, reaching 1.0, while the tween
    // made after the switch moves by the 0.1 of game time.
    engine.Update(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(laterDefault.value, 0.1f);
    EXPECT_FLOAT_EQ(real.value, 1.0f) << "the default applies to tweens made afterwards only";
}

TEST_F(TweenTiming, KillingInsideCallbacksIsSafeAndSilent) {
    Probe self, later;
    // Both handles are declared before the callback is built because it captures them by
    // reference; `victim` is filled in only after the lambda exists but before it first runs.
    Tween selfKiller;
    Tween victim;
    selfKiller = Logged(self, "self", 1.0f, 0.1f).OnUpdate([&] {
        log.push_back("self:update");
        selfKiller.Kill(); // kills itself while its own callback runs
        victim.Kill();     // and a tween later in the same pass
    });
    victim = Logged(later, "victim", 1.0f, 1.0f);
    // The 0.5 s step is longer than the 0.1 s tween, yet no completion is logged, as the kill
    // during its update comes first. The victim was due later in the same pass, so it neither
    // starts nor moves.
    Step(0.5f);
    EXPECT_EQ(log, (Strings{"self:start", "self:update"}));
    EXPECT_EQ(later.value, 0.0f);
    EXPECT_FALSE(selfKiller.IsActive());
    EXPECT_FALSE(selfKiller.IsComplete());
    Step(1.0f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(engine.ActiveCount(), 0u);
}

// `Complete` and `Kill(true)` act inside the call: the log is checked with no update in between,
// and both show a last update followed by the completion. Plain `Kill` writes nothing and leaves
// the probe at 4 * 0.25 = 1.
TEST_F(TweenTiming, CompleteRunsToTheEndWithCallbacksAndKillDoesNot) {
    Probe done, killed, completedByKill;
    Tween a = Logged(done, "a", 4.0f, 1.0f);
    Tween b = Logged(killed, "b", 4.0f, 1.0f);
    Tween c = Logged(completedByKill, "c", 4.0f, 1.0f);
    Step(0.25f);
    log.clear();
    a.Complete();
    b.Kill();
    c.Kill(true);
    EXPECT_EQ(log, (Strings{"a:update", "a:complete", "c:update", "c:complete"}));
    EXPECT_EQ(done.value, 4.0f);
    EXPECT_FLOAT_EQ(killed.value, 1.0f);
    EXPECT_EQ(completedByKill.value, 4.0f);
    EXPECT_TRUE(a.IsComplete());
    EXPECT_FALSE(b.IsComplete());

    // Complete on an endless loop finishes the current play.
    Probe endless;
    // Each incremental play adds 2. At 1.5 s the second play is halfway from 2 to 4, so completing
    // lands on 4, the end of that play, and closes a loop that has no last play of its own.
    Tween loop = FloatTo(endless, 2.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    Step(1.5f);
    loop.Complete();
    EXPECT_FLOAT_EQ(endless.value, 4.0f);
    EXPECT_TRUE(loop.IsComplete());
}

TEST_F(TweenTiming, CompleteFromInsideItsOwnCallbackWaitsForTheCallbackToReturn) {
    Probe probe;
    int completes = 0;
    Tween tween;
    // The tween lasts 10 s and gets 0.1 s, so the request from its own callback is the only thing
    // that can finish it. The count of 1 shows that the request is neither lost nor carried out
    // twice.
    tween = FloatTo(probe, 1.0f, 10.0f).OnUpdate([&] { tween.Complete(); }).OnComplete([&] { ++completes; });
    Step(0.1f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(probe.value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
}

// The tween runs from 2 to 12. Rewinding restores the 2, pauses and forgets that the tween has
// started, so a later `Play` fires the start callback again and a quarter of the run gives 2 + 10
// * 0.25 = 4.5.
TEST_F(TweenTiming, RewindGoesBackToTheStartValuesAndPauses) {
    Probe probe;
    probe.value = 2.0f;
    Tween tween = Logged(probe, "t", 12.0f, 1.0f).SetId("badge");
    Step(0.5f);
    // The calls by id return how many tweens they acted on.
    EXPECT_EQ(engine.RewindById("badge"), 1);
    EXPECT_EQ(probe.value, 2.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5f);
    EXPECT_EQ(probe.value, 2.0f) << "a rewound tween stays paused";
    log.clear();
    tween.Play();
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"t:start", "t:update"})) << "playing again starts it again";
    EXPECT_FLOAT_EQ(probe.value, 4.5f);
}

// The paused 0.5 s must not be made up afterwards: 0.25 s before the pause and 0.25 s after it
// give 0.5.
TEST_F(TweenTiming, PauseStopsTimeAndPlayResumes) {
    Probe probe;
    Tween tween = FloatTo(probe, 1.0f, 1.0f);
    Step(0.25f);
    tween.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(probe.value, 0.25f);
    tween.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(probe.value, 0.5f);

    // A tween made paused does not start until played.
    Probe later;
    Tween waiting = Logged(later, "w", 1.0f, 1.0f).Pause();
    Step(0.5f);
    EXPECT_TRUE(log.empty());
    waiting.Play();
    Step(0.5f);
    EXPECT_EQ(log, (Strings{"w:start", "w:update"}));
}

TEST_F(TweenTiming, HandlesStaySafeAfterTheirTweenEnded) {
    Probe probe;
    Tween done = FloatTo(probe, 1.0f, 0.1f);
    Tween killed = FloatTo(probe, 1.0f, 1.0f);
    killed.Kill();
    Step(0.5f);
    // The three kinds of dead handle are a finished tween, a killed one and a default-made one
    // that never had a tween. Calls on them must do nothing, and the chaining calls must still
    // return something that can be chained on.
    for (const Tween& handle : {done, killed, Tween{}}) {
        EXPECT_FALSE(handle.IsActive());
        EXPECT_FALSE(handle.IsPlaying());
        handle.Kill();
        handle.Kill(true);
        handle.Complete();
        handle.Rewind();
        handle.Play().SetEase(Ease::InBack).OnComplete([] { FAIL() << "never runs"; });
    }
    // A dead handle still tells how its tween ended: completed and killed stay distinguishable,
    // and the calls in the loop must not have changed that.
    EXPECT_TRUE(done.IsComplete());
    EXPECT_FALSE(killed.IsComplete());
    EXPECT_EQ(probe.value, 1.0f);
    // One more update gives a callback wrongly attached through a dead handle the chance to run
    // and fail the test.
    Step(1.0f);

    // Handles outlive the engine too.
    Tween orphan;
    {
        TweenEngine shortLived;
        // The handle is kept while its engine goes out of scope at the end of the block, with the
        // delayed call still pending.
        orphan = shortLived.DelayedCall(1.0f, [] { FAIL() << "never runs"; });
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Complete();
}

TEST_F(TweenTiming, CallbacksAreReleasedWhenATweenEnds) {
    // A tween whose callback holds its own handle must not keep itself alive.
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    {
        Probe probe;
        Tween tween = FloatTo(probe, 1.0f, 1.0f);
        // The callback owns a copy of the handle and a share of the witness. Once the test drops
        // its own share, the witness lives exactly as long as the callback, so the weak pointer
        // shows when the callback is destroyed.
        tween.OnComplete([tween, witness] { (void)tween; });
        witness.reset();
        // The kill has to come before the block ends, because the tween's getter and setter refer
        // to `probe`, which is destroyed there. The callback itself survives the call: `Kill` may
        // be called from within the callback being run, and destroying it there would pull its
        // captures away.
        tween.Kill();
    }
    EXPECT_FALSE(watch.expired()) << "released at the end of the next update, not inside Kill";
    Step(0.1f);
    EXPECT_TRUE(watch.expired());
}

// An id may be a pointer, a number or a string, and several tweens can share one. The second kill
// finds 0 because ended tweens no longer match.
TEST_F(TweenTiming, KillAndCompleteById) {
    Probe a, b, c;
    FloatTo(a, 1.0f, 1.0f).SetId(&a);
    FloatTo(b, 1.0f, 1.0f).SetId(&a);
    FloatTo(c, 1.0f, 1.0f).SetId(7);
    EXPECT_EQ(engine.KillById(&a), 2);
    EXPECT_EQ(engine.KillById(&a), 0);
    // No update has run yet, so this also shows that a tween which never started can be completed
    // and still lands on its end value.
    EXPECT_EQ(engine.CompleteById(7), 1);
    EXPECT_EQ(c.value, 1.0f);
    Step(0.5f);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_EQ(engine.ActiveCount(), 0u);
}

// Steps end at 0.5, 1.0 and 1.5 s. The value tween reports 5 and 10 and is over before the third
// step; the delayed call falls due within the second and runs once.
TEST_F(TweenTiming, ValueTweenAndDelayedCall) {
    std::vector<float> seen;
    engine.Value(0.0f, 10.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    engine.DelayedCall(0.75f, Note("called"));
    Step(0.5f, 3);
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 10.0f}));
    EXPECT_EQ(log, (Strings{"called"}));
}

// ---------------------------------------------------------------- sequences

namespace {
class SequenceTest : public ::testing::Test, public TweenFixture {};
} // namespace

// The start callback comes first although it is set last. Entries at the same time then run in the
// order they were added, however they were added. The timeline has no length, so a zero-length
// frame also finishes it.
TEST_F(SequenceTest, CallbacksAtTimeZeroRunOnTheFirstUpdateInInsertionOrder) {
    Sequence seq = engine.CreateSequence()
                       .AppendCallback(Note("first"))
                       .AppendCallback(Note("second"))
                       .InsertCallback(0.0f, Note("third"))
                       .OnStart(Note("seq:start"));
    EXPECT_TRUE(log.empty());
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
    // The move missed the first 0.1 s step and got the whole second one: 0.1 of 0.5 s is 0.2.
    EXPECT_FLOAT_EQ(object.value, 0.2f);
}

// `Join` shares the start of the tween appended before it, while `Insert` takes an absolute time.
// `PrependInterval` shifts what is already placed, so the end moves from 2.5 to 3.5 s.
TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    Probe a, b, c, d;
    Sequence seq = engine.CreateSequence()
                       .Append(FloatTo(a, 1.0f, 1.0f))        // 0 .. 1
                       .AppendInterval(0.5f)                  // 1 .. 1.5
                       .Append(FloatTo(b, 1.0f, 1.0f))        // 1.5 .. 2.5
                       .Join(FloatTo(c, 1.0f, 0.5f))          // 1.5 .. 2
                       .Insert(0.25f, FloatTo(d, 1.0f, 0.5f)) // 0.25 .. 0.75
                       .PrependInterval(1.0f);                // everything 1 s later
    EXPECT_FLOAT_EQ(seq.Duration(), 3.5f);
    // With the 1 s shift this is 0.5 on the timeline noted above: a is halfway, and d, begun at
    // 0.25, has done 0.25 of its 0.5 s.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    EXPECT_EQ(b.value, 0.0f);
    Step(1.0f); // 2.5
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.0f) << "still in the interval";
    // b and c both begin at 2.5 s after the shift. Half a second later b is at 0.5 and the shorter
    // c is done.
    Step(0.5f); // 3.0
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_EQ(c.value, 1.0f);
    Step(1.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_TRUE(seq.IsComplete());
}

// The second child starts from the 10 the first one leaves behind: at 1.5 s it is halfway down to
// 0, at 1.75 s a quarter remains. Had it read the probe when it was made, it would run from 0 to
// 0.
TEST_F(SequenceTest, AppendedTweenReadsItsStartWhereThePreviousOneEnded) {
    Probe probe;
    engine.CreateSequence().Append(FloatTo(probe, 10.0f, 1.0f)).Append(FloatTo(probe, 0.0f, 1.0f));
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
    // The step is cut at each event time, and a running child is updated at each cut, which is why
    // a has an update entry at 0.5, 0.75, 0.85 and 1.0. At 1.0 a completes first and then the two
    // callbacks run, in the order they were added.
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
        TweenEngine local;
        std::vector<float> values(durations.size(), 0.0f);
        size_t completes = 0;
        bool sequenceDone = false;
        Sequence seq = local.CreateSequence().OnComplete([&] { sequenceDone = true; });
        for (size_t i = 0; i < durations.size(); ++i) {
            // The vector has its full size from the start and never grows, so pointers into it
            // stay valid for the tweens.
            float* v = &values[i];
            seq.Append(local.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, durations[i])
                           .OnComplete([&] { ++completes; }));
        }
        // The frame limit allows 10 s, and the longest chain takes about 4.5 s. It keeps a
        // sequence that never finishes from hanging the test.
        for (int frame = 0; frame < 600 && !sequenceDone; ++frame) {
            local.Update(1.0f / 60.0f, 1.0f / 60.0f);
        }
        EXPECT_TRUE(sequenceDone);
        EXPECT_EQ(completes, durations.size());
        EXPECT_EQ(values, std::vector<float>(durations.size(), 1.0f));
    }
}

TEST_F(SequenceTest, EndlessRestartLoopReplaysChildrenAndCallbacksFromTheirStartValues) {
    Probe probe;
    int calls = 0;
    int childCompletes = 0;
    engine.CreateSequence()
        .AppendCallback([&] { ++calls; })
        .Append(FloatTo(probe, 1.0f, 0.5f).OnComplete([&] { ++childCompletes; }))
        .Append(FloatTo(probe, 3.0f, 0.5f))
        .SetLoops(-1);
    // One play lasts 1 s. At 0.25 s the first child is halfway to 1. At 1.25 s it is halfway
    // again, from 0 and not from the 3 that the second child left.
    Step(0.25f);
    EXPECT_FLOAT_EQ(probe.value, 0.5f);
    Step(1.0f); // second play, at 0.25
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(childCompletes, 1);
    EXPECT_FLOAT_EQ(probe.value, 0.5f) << "the restart went back to the first tween's start value";
    // Four more seconds lead to 5.25 s. Six plays have begun, so the opening callback ran six
    // times, while the first child of the sixth play is still halfway and has completed only five
    // times.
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
    // The way back begins at 2 s. Half a second later the timeline stands at 1.5, and at 3.5 s it
    // stands at 0.5. Since the two children run 0 to 1 and 1 to 2, value and timeline position are
    // equal here.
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
    Tween child = FloatTo(probe, 1.0f, 1.0f).SetUpdate(false).SetLoops(-1);
    Sequence seq = engine.CreateSequence().AppendInterval(1.0f).Append(child);
    // The child is no longer counted separately once the sequence has it; only the sequence itself
    // is active in the engine.
    EXPECT_EQ(engine.ActiveCount(), 1u);
    child.Pause();             // ignored inside a sequence
    engine.Update(1.5f, 0.0f); // the sequence runs on real time, whatever the child asked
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
    // This tween belongs to no sequence, but the step below starts it, and a started tween can't
    // be placed on a timeline any more. The same step starts `seq` and closes it to building.
    Tween running = FloatTo(probe, 1.0f, 1.0f);
    Step(0.1f);
    EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error) << "the sequence has started";
    EXPECT_THROW(engine.CreateSequence().Append(running), std::logic_error) << "the tween has started";

    // A killed sequence ignores further building, and the tween meant for it
    // does not run on its own either.
    Probe orphan;
    Sequence killed = engine.CreateSequence();
    killed.Kill();
    Tween stray = FloatTo(orphan, 1.0f, 1.0f);
    // Appending still takes the tween over and ends it. Otherwise a chain built on a dead sequence
    // would leave its tweens playing loose.
    killed.Append(stray).AppendCallback(Note("never"));
    Step(1.0f);
    EXPECT_FALSE(stray.IsActive());
    EXPECT_EQ(orphan.value, 0.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillFromInsideASequenceCallbackStopsTheRest) {
    Probe probe;
    Sequence seq;
    seq = engine.CreateSequence()
              .AppendCallback(Note("one"))
              .AppendCallback([&] {
                  log.push_back("two");
                  // "three" is due at the same time 0 and the tween directly after it, so the kill
                  // has to stop the pass already under way, not just later updates.
                  seq.Kill();
              })
              .AppendCallback(Note("three"))
              .Append(Logged(probe, "t", 1.0f, 1.0f));
    Step(2.0f);
    EXPECT_EQ(log, (Strings{"one", "two"}));
}

// Two children move the same probe, with start values 5 and 0. The rewind must leave the earlier
// child's 5; restoring them in forward order would end on the second child's 0.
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
    seq.Rewind();
    EXPECT_EQ(a.value, 5.0f);
    EXPECT_EQ(b.value, 0.0f);
    Step(1.0f);
    EXPECT_EQ(a.value, 5.0f);
    engine.PlayById("intro");
    // The rewound sequence is paused and held its values through the step before. Played again, it
    // needs the full 2 s once more.
    Step(2.0f);
    EXPECT_EQ(a.value, 9.0f);
    EXPECT_EQ(b.value, 3.0f);
}
