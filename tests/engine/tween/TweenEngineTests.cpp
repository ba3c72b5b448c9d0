/*
 * Checks that tweens stop without further callbacks or writes once their target is destroyed or
 * they are killed. The first tests use probes that can be destroyed at a chosen moment, including
 * from inside a callback. The later ones use scene objects, and the last lets the scene's frame
 * loop drive an engine installed in it. The pattern is to let tweens run a little, destroy or
 * kill, clear the log if needed, then step well past their end and expect no late entries.
 */
#include "engine/core/Scene.h"
#include "engine/tween/SceneTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Tweening;
using namespace Tolvane::Engine::Tweening::Testing;
using Strings = std::vector<std::string>;

namespace {
class TweenLifetime : public ::testing::Test, public TweenFixture {};

// Destroys its own object in its Update once armed.
class SelfDestroyer : public Component {
public:
    // Stays false at first so that the object lives through a frame in which its tween reports an
    // update.
    bool armed = false;

protected:
    void Update() override {
        if (armed) {
            GetScene().Destroy(GetObject());
        }
    }
};
} // namespace

TEST_F(TweenLifetime, DestroyedTargetsTweensNeverCallBack) {
    Probe beforeStart, midway, delayed;
    Logged(beforeStart, "before", 1.0f, 1.0f);
    Logged(delayed, "delayed", 1.0f, 1.0f).SetDelay(0.5f);
    // The handle is kept to check later that a tween ended by its target's death is inactive but
    // does not count as complete.
    Tween tween = Logged(midway, "midway", 1.0f, 1.0f);
    beforeStart.Destroy(); // gone before its first update: not even OnStart
    Step(0.25f);
    EXPECT_EQ(log, (Strings{"midway:start", "midway:update"}));

    midway.Destroy();
    delayed.Destroy();
    log.clear();
    // 2.5 s is longer than any of these tweens needs, the delayed one included, so a survivor
    // would have shown up in the log.
    Step(0.25f, 10);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(midway.value, 0.25f) << "no value written after the target died";
    EXPECT_EQ(beforeStart.value, 0.0f);
    EXPECT_EQ(delayed.value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, TargetDestroyedByAnEarlierCallbackInTheSamePassIsSkipped) {
    Probe killer, victim;
    // The killer is created first and so is updated first. The 0.2 s step covers both 0.1 s
    // tweens, which puts the destruction and the victim's turn in the same pass.
    FloatTo(killer, 1.0f, 0.1f).OnComplete([&] { victim.Destroy(); });
    Logged(victim, "victim", 1.0f, 0.1f);
    Step(0.2f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(victim.value, 0.0f);
}

TEST_F(TweenLifetime, TargetDestroyedInsideItsOwnCallbackStopsAtOnce) {
    Probe probe;
    // With a duration of 0, start, value, update and completion would all happen in this one
    // update. The target therefore has to be checked again after OnStart returns, before the value
    // is written.
    FloatTo(probe, 1.0f, 0.0f)
        .OnStart([&] {
            log.push_back("start");
            probe.Destroy();
        })
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"));
    Step(0.1f);
    EXPECT_EQ(log, (Strings{"start"}));
    EXPECT_EQ(probe.value, 0.0f) << "the end value is not applied to a dead target";
}

TEST_F(TweenLifetime, NestedTweenOfADeadTargetIsSkippedAndTheSequenceGoesOn) {
    Probe alive, dead;
    Sequence seq = engine.CreateSequence()
                       .Append(Logged(dead, "dead", 1.0f, 0.5f))
                       .Join(Logged(alive, "alive", 1.0f, 0.5f))
                       .AppendCallback(Note("after"))
                       .OnComplete(Note("sequence:complete"));
    Step(0.1f);
    dead.Destroy();
    log.clear();
    // Reaches 0.6 s, beyond the 0.5 s that both tweens last. The dead tween keeps the 0.1 / 0.5 =
    // 0.2 it had reached, and the callback after it still runs.
    Step(0.5f);
    EXPECT_EQ(log, (Strings{"alive:update", "alive:complete", "after", "sequence:complete"}));
    EXPECT_FLOAT_EQ(dead.value, 0.2f);
    EXPECT_EQ(alive.value, 1.0f);
}

TEST_F(TweenLifetime, SequenceOfADeadOwnerRunsNoCallback) {
    Probe owner, moved;
    // The sequence has a target of its own. When that dies the whole sequence stops, even though
    // the probe moved by its child is still alive.
    engine.CreateSequence(TweenTarget::Of(owner))
        .AppendCallback(Note("first"))
        .Append(Logged(moved, "move", 1.0f, 1.0f))
        .AppendCallback(Note("last"));
    owner.Destroy();
    Step(0.5f, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(moved.value, 0.0f);
}

TEST_F(TweenLifetime, KillByTargetStopsTopLevelAndNestedTweensWithoutCallbacks) {
    Probe pivot, other;
    Logged(pivot, "pivot", 1.0f, 1.0f);
    Logged(other, "other", 1.0f, 1.0f);
    Sequence seq = engine.CreateSequence()
                       .Append(Logged(pivot, "nested", 1.0f, 1.0f))
                       .AppendCallback(Note("seq:callback"));
    Step(0.1f);
    EXPECT_TRUE(engine.IsTweening(&pivot));
    log.clear();
    const float stoppedAt = pivot.value;

    // Two are counted for this target: the free tween and the one inside the sequence. The
    // sequence itself has no target and is not counted.
    EXPECT_EQ(engine.KillTweensOf(&pivot), 2);
    EXPECT_FALSE(engine.IsTweening(&pivot));
    EXPECT_TRUE(seq.IsActive()) << "the sequence goes on without its nested tween";
    // At 1.1 s the sequence has passed its callback at 1.0, which keeps its place although the
    // tween before it was killed.
    Step(1.0f);
    EXPECT_EQ(log, (Strings{"other:update", "other:complete", "seq:callback"}));
    EXPECT_EQ(pivot.value, stoppedAt);
}

TEST_F(TweenLifetime, KillingASequenceKillsItsChildrenSilently) {
    Probe a, b;
    // Starts out as a free tween of the engine and is taken over by the sequence when appended.
    Tween child = Logged(a, "a", 1.0f, 1.0f);
    Sequence seq = engine.CreateSequence()
                       .Append(child)
                       .Append(Logged(b, "b", 1.0f, 1.0f))
                       .OnComplete(Note("seq:complete"));
    EXPECT_EQ(engine.ActiveCount(), 1u) << "a nested tween belongs to its sequence";
    Step(0.5f);
    // At 0.5 s the first child is halfway and the second has not started, so the kill must reach
    // both a running and a waiting child.
    seq.Kill();
    log.clear();
    Step(2.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.value, 0.0f);
}

TEST_F(TweenLifetime, KillListStopsEveryHandleAndClearsTheList) {
    Probe a, b;
    // A sequence handle can be stored as a Tween, so one list can hold both kinds.
    std::vector<Tween> list{Logged(a, "a", 1.0f, 1.0f), engine.CreateSequence().AppendCallback(Note("cb"))};
    TweenEngine::KillList(list);
    EXPECT_TRUE(list.empty());
    Step(1.0f);
    EXPECT_TRUE(log.empty());
}

// The same guarantees with real scene objects: destroying an object kills the
// tweens of its transform (and of its children's) at once, before it is freed.
TEST_F(TweenLifetime, DestroyedSceneObjectsTweensNeverCallBack) {
    // A scene local to the test, while the tweens run on the fixture's engine, so the two are
    // advanced separately here.
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& childTransform = child.GetTransform();
    engine.Move(parent.GetTransform(), Vector3(4, 0, 0), 1.0f).OnComplete(Note("parent"));
    engine.LocalRotate(childTransform, Vector3(0, 90, 0), 1.0f).OnUpdate(Note("child"));
    // Tied to the child object itself, not to its transform, to cover sequences owned by an
    // object.
    engine.CreateSequence(TweenTarget::Of(child)).AppendInterval(0.5f).AppendCallback(Note("child sequence"));
    Step(0.1f);
    log.clear();

    // Destroying the parent takes the child along, so all three tweens must end, two of them
    // through the child.
    scene.Destroy(parent);
    Step(0.1f); // the objects are detached but not yet freed: tweens must not touch them
    scene.FlushDestroyed();
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(engine.IsTweening(&childTransform));
    EXPECT_EQ(engine.ActiveCount(), 0u);
}

// Through the scene's frame loop: the engine runs at the tween stage on real
// time, and an object destroyed by a component's Update in that frame gets no
// further tween callback.
TEST_F(TweenLifetime, SceneFrameLoopDrivesTheEngineAndDropsTweensOfObjectsDestroyedThatFrame) {
    Scene scene;
    // This engine belongs to the scene and is separate from the fixture's, so RunFrame advances it
    // instead of Step. Installing again must return the same one, or tweens could end up split
    // between two engines.
    TweenEngine& tweens = InstallTweenEngine(scene);
    EXPECT_EQ(&InstallTweenEngine(scene), &tweens);
    // Scaled time stands still from here on, so any progress must come from real time.
    scene.Time().SetTimeScale(0.0f);
    SceneObject& doomed = scene.CreateObject("doomed");
    auto& destroyer = doomed.AddComponent<SelfDestroyer>();
    SceneObject& other = scene.CreateObject("other");
    tweens.LocalMoveX(other.GetTransform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.LocalMoveX(doomed.GetTransform(), 1.0f, 1.0f)
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"));

    scene.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 0.25f) << "tweens run on real time";
    EXPECT_EQ(log, (Strings{"update"}));

    // In the next frame the component's Update destroys the object before the tween stage, so its
    // tween gets no second update.
    destroyer.armed = true;
    // Six frames add 1.5 s to the first 0.25 s, enough for the other object's 1 s move to finish
    // and leave the engine empty.
    for (int i = 0; i < 6; ++i) {
        scene.RunFrame(0.25f);
    }
    EXPECT_EQ(log, (Strings{"update"}));
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
