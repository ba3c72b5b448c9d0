/*
 * Exercises keyframe curves and clips on their own, then clips played through an Animator in a
 * scene. The plain tests build a Curve or Clip and query it directly. In the fixture tests a
 * controller node holds the clip; the first Step() enters that node at time 0, and later steps
 * advance it by 0.1 s unless another length is passed. Results are read back from transforms, from
 * setter callbacks that write to test variables, and from the event names that Count records.
 * Count has to subscribe before the first Step(), because an event at time 0 fires on entry.
 */
#include "engine/anim/Clip.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/anim/AnimTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Anim;
using Tolvane::Engine::Anim::Testing::AnimFixture;
using Strings = std::vector<std::string>;

TEST(Curve, LinearAndStepBetweenKeysAndHeldOutside) {
    Curve<float> linear;
    linear.AddKey(1.0f, 10.0f).AddKey(0.0f, 0.0f).AddKey(2.0f, 0.0f); // keys added out of order
    Curve<float> step(Interpolation::Step);
    step.AddKey(0.0f, 0.0f).AddKey(1.0f, 10.0f).AddKey(2.0f, 0.0f);
    struct Case {
        float time, linear, step;
    };
    // At 0.25 the linear curve is a quarter of the way from 0 to 10, so 2.5, while the step curve
    // still holds the key at 0. At 1.5 linear is half way back down, 5, and step keeps 10 until
    // the key at 2. Times -1 and 5 take the first and last key.
    for (const Case& c :
         {Case{-1.0f, 0.0f, 0.0f}, Case{0.0f, 0.0f, 0.0f}, Case{0.25f, 2.5f, 0.0f}, Case{1.0f, 10.0f, 10.0f},
          Case{1.5f, 5.0f, 10.0f}, Case{2.0f, 0.0f, 0.0f}, Case{5.0f, 0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.time), c.linear) << "t=" << c.time;
        EXPECT_FLOAT_EQ(step.Evaluate(c.time), c.step) << "t=" << c.time;
    }
    // With no keys there is nothing to hold, so the result is a zero value.
    EXPECT_FLOAT_EQ(Curve<float>().Evaluate(1.0f), 0.0f);
}

TEST(Curve, KeyAtAKeyedTimeReplacesIt) {
    Curve<int> c;
    // Two keys at one time would leave a segment of zero length to interpolate over, so the later
    // call overwrites the value instead of adding a key.
    c.AddKey(0.5f, 1).AddKey(0.5f, 2);
    ASSERT_EQ(c.Keys().size(), 1u);
    EXPECT_EQ(c.Evaluate(0.5f), 2);
}

TEST(Curve, QuaternionsTakeTheShortArc) {
    Curve<Quaternion> c;
    // The headings 10 and 350 are 20 degrees apart through 0 but 340 degrees the other way. Half
    // way along the short arc is 0; the long way round would give 180.
    c.AddKey(0.0f, QuatFromEuler({0, 10, 0})).AddKey(1.0f, QuatFromEuler({0, 350, 0}));
    EXPECT_NEAR(EulerFromQuat(c.Evaluate(0.5f)).y, 0.0f, 0.01f);
}

TEST(Clip, LengthIsSetOrFollowsTheLastKeyOrEvent) {
    Clip clip("Show");
    EXPECT_FLOAT_EQ(clip.Length(), 0.0f);
    // Until a length is set it is derived: the last key gives 0.4, then the later event pushes it
    // to 0.7. SetLength overrides both.
    clip.AddPositionTrack().AddKey(0.0f, Vector3(0)).AddKey(0.4f, Vector3(1));
    EXPECT_FLOAT_EQ(clip.Length(), 0.4f);
    clip.AddEvent(0.7f, "Done");
    EXPECT_FLOAT_EQ(clip.Length(), 0.7f);
    clip.SetLength(2.0f);
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
}

TEST(Clip, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
    Clip once("Once");
    once.SetLength(1.0f);
    Clip loop("Loop", true);
    loop.SetLength(1.0f);
    // Each tuple holds the elapsed time, then the expected local time of the one-shot and of the
    // loop. Exactly at the length, 1.0, the one-shot stays at its end while the loop is already
    // back at 0; 2.75 is 0.75 into the loop's third pass.
    for (auto [elapsed, onceAt, loopAt] : {std::tuple{0.0f, 0.0f, 0.0f}, std::tuple{0.25f, 0.25f, 0.25f},
                                           std::tuple{1.0f, 1.0f, 0.0f}, std::tuple{2.75f, 1.0f, 0.75f}}) {
        EXPECT_NEAR(once.LocalTime(elapsed), onceAt, 1e-6f) << elapsed;
        EXPECT_NEAR(loop.LocalTime(elapsed), loopAt, 1e-6f) << elapsed;
    }
}

TEST(Clip, EventsAreKeptInTimeOrder) {
    Clip clip;
    // B and C share the time 0.5, so the order between them must be the order of adding.
    clip.AddEvent(0.5f, "B").AddEvent(0.1f, "A").AddEvent(0.5f, "C");
    Strings names;
    for (const auto& e : clip.Events()) {
        names.push_back(e.name);
    }
    EXPECT_EQ(names, (Strings{"A", "B", "C"}));
}

namespace {

// The animated tree: Hero with a child Body that has a child Arm.
struct ClipFixture : AnimFixture {
    // Both are null until Play builds the tree, and a second Play points them at the newer tree.
    SceneObject* body = nullptr;
    SceneObject* arm = nullptr;
    Color tint;
    // Starts at a value no key uses, so a callback that never ran can't pass for frame 0.
    int frame = -1;

    // Puts the clip alone in a controller, in a node named after it, and returns the animator. The
    // children are created only after the animator, so the clip's child paths can't be resolved
    // while the animator is being made.
    Animator& Play(std::shared_ptr<const Clip> clip) {
        auto c = std::make_shared<AnimatorController>();
        // Copied out first because the clip pointer is moved away on the next line.
        const std::string name = clip->Name();
        c->AddNode(name, std::move(clip));
        Animator& animator = MakeAnimator(c);
        body = &scene.CreateObject("Body", &animator.GetObject());
        arm = &scene.CreateObject("Arm", body);
        return animator;
    }

    // Counts each event by name as it fires.
    std::map<std::string, int> counts;
    Strings order;
    // Tallies by name for tests that care how often an event fires, and keeps the sequence for
    // those that care about order. The name arrives as a view, so both store their own copy.
    void Count(Animator& animator) {
        animator.OnAnimationEvent.Subscribe([this](std::string_view name) {
            ++counts[std::string(name)];
            order.emplace_back(name);
        });
    }
};

} // namespace

TEST_F(ClipFixture, TransformTracksFollowTheirChildPaths) {
    auto clip = std::make_shared<Clip>("Wave", true);
    clip->AddPositionTrack("Body").AddKey(0.0f, {0, 0, 0}).AddKey(1.0f, {0, 2, 0});
    clip->AddScaleTrack("Body/Arm").AddKey(0.0f, {1, 1, 1}).AddKey(1.0f, {3, 3, 3});
    clip->AddEulerTrack("Body/Arm").AddKey(0.0f, {0, 0, 0}).AddKey(1.0f, {0, 90, 0});
    // No child matches this path. Its key of 9 would show up in the root's position if the track
    // fell back to the animator's own object.
    clip->AddPositionTrack("Missing/Part").AddKey(0.0f, {9, 9, 9});
    clip->SetLength(1.0f);
    Animator& animator = Play(clip);
    (void)animator;
    Step();
    Step(5); // 0.5 s
    // Half way through each pair of keys: 0 to 2 gives 1, 1 to 3 gives 2, and 0 to 90 degrees
    // gives 45.
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(arm->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_EQ(animator.GetTransform().LocalPosition(), Vector3(0)) << "a missing path moves nothing";
}

TEST_F(ClipFixture, LoopingClipWrapsAndOneShotHoldsItsLastKey) {
    auto loop = std::make_shared<Clip>("Loop", true);
    loop->AddPositionTrack().AddKey(0.0f, {0, 0, 0}).AddKey(1.0f, {10, 0, 0});
    auto once = std::make_shared<Clip>("Once", false);
    once->AddPositionTrack().AddKey(0.0f, {0, 0, 0}).AddKey(1.0f, {10, 0, 0});
    // Two animators share the scene, so the same steps drive both.
    Animator& looping = Play(loop);
    Animator& oneShot = Play(once);
    Step();
    Step(13); // 1.3 s
    // The loop is 0.3 into its second pass, so x is 3. The one-shot holds its last key, yet its
    // normalized time still reaches 1.3.
    EXPECT_NEAR(looping.GetTransform().LocalPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(looping.NormalizedTime(), 1.3f, 1e-4f);
    EXPECT_FLOAT_EQ(oneShot.GetTransform().LocalPosition().x, 10.0f);
    EXPECT_NEAR(oneShot.NormalizedTime(), 1.3f, 1e-4f) << "normalized time runs on past the end";
}

TEST_F(ClipFixture, ColourFloatRotationAndSpriteFrameTracks) {
    auto clip = std::make_shared<Clip>("Blink");
    // The setter is handed the object found at the path, which must be the child and not the
    // animator's own object.
    clip->AddColorTrack("Body",
                        [this](SceneObject& target, Color c) {
                            EXPECT_EQ(&target, body);
                            tint = c;
                        })
        .AddKey(0.0f, Color(0, 0, 0, 0))
        .AddKey(1.0f, Color(1, 1, 1, 1));
    clip->AddSpriteFrameTrack("", [this](SceneObject&, int f) { frame = f; })
        .AddKey(0.0f, 0)
        .AddKey(0.3f, 1)
        .AddKey(0.6f, 2);
    float value = -1.0f;
    clip->AddFloatTrack(
            "", [&value](SceneObject&, float v) { value = v; }, Interpolation::Step)
        .AddKey(0.0f, 5.0f)
        .AddKey(0.5f, 7.0f);
    clip->AddRotationTrack("Body/Arm")
        .AddKey(0.0f, QuatFromEuler({0, 0, 0}))
        .AddKey(1.0f, QuatFromEuler({90, 0, 0}));
    Play(clip);
    Step();
    EXPECT_EQ(frame, 0);
    EXPECT_FLOAT_EQ(tint.a, 0.0f) << "sampled at the start on entry";
    Step(4); // 0.4 s
    // At 0.4 s the frame key at 0.3 has passed and the one at 0.6 has not. The float steps too, so
    // it keeps 5 until 0.5, while colour and rotation interpolate: 0.4 of full red and 0.4 of 90
    // degrees, which is 36.
    EXPECT_EQ(frame, 1) << "sprite frames step";
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_NEAR(tint.r, 0.4f, 1e-4f);
    EXPECT_NEAR(EulerFromQuat(arm->GetTransform().LocalRotation()).x, 36.0f, 0.01f);
    Step(3); // 0.7 s
    EXPECT_EQ(frame, 2);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(ClipFixture, DestroyedTargetIsSkipped) {
    auto clip = std::make_shared<Clip>("Wave", true);
    clip->AddPositionTrack("Body").AddKey(0.0f, {0, 0, 0}).AddKey(1.0f, {0, 2, 0});
    Play(clip);
    Step(2);
    // The animator has already moved this object, so a target pointer kept from earlier steps
    // would dangle in the later frames. Getting through them without a crash is the whole check.
    scene.Destroy(body);
    Step(3); // the body's memory is released at the end of the first of these frames
    SUCCEED();
}

TEST_F(ClipFixture, EventsFireOncePerPassAcrossWraps) {
    auto clip = std::make_shared<Clip>("Walk", true);
    clip->SetLength(1.0f);
    // Events sit on both ends of the loop, where the end of one pass is the start of the next.
    // Over 3.5 s the end is crossed at 1, 2 and 3; the start counts those too, plus the entry.
    clip->AddEvent(0.0f, "Start").AddEvent(0.45f, "Step").AddEvent(1.0f, "End");
    Animator& animator = Play(clip);
    Count(animator);
    Step();
    EXPECT_EQ(counts["Start"], 1) << "the event at 0 fires on entry";
    EXPECT_EQ(counts["Step"], 0);
    Step(35); // 3.5 s in steps of 0.1
    EXPECT_EQ(counts["Step"], 4) << "0.45, 1.45, 2.45, 3.45";
    EXPECT_EQ(counts["End"], 3);
    EXPECT_EQ(counts["Start"], 4) << "entry, then each new pass";
}

// Events from several passes within one step must come out pass by pass, not grouped by event.
TEST_F(ClipFixture, LargeStepFiresEveryPassItCoversInOrder) {
    auto clip = std::make_shared<Clip>("Walk", true);
    clip->SetLength(1.0f);
    clip->AddEvent(0.2f, "A").AddEvent(0.6f, "B");
    Animator& animator = Play(clip);
    Count(animator);
    Step();
    Step(1, 2.5f); // 0 → 2.5: passes 0, 1 and 2 (only A of the last)
    EXPECT_EQ(order, (Strings{"A", "B", "A", "B", "A"}));
    Step(1, 0.0f);
    EXPECT_EQ(order.size(), 5u) << "a zero step fires nothing";
}

TEST_F(ClipFixture, HugeStepOverAShortLoopIsBounded) {
    auto clip = std::make_shared<Clip>("Tick", true);
    clip->SetLength(0.001f);
    clip->AddEvent(0.0005f, "Tick");
    Animator& animator = Play(clip);
    Count(animator);
    Step();
    // A step of 100 s covers about 100,000 passes of 1 ms. With one event per pass, the count
    // equals the limit on passes handled in a single update.
    Step(1, 100.0f);
    EXPECT_EQ(counts["Tick"], Animator::kMaxEventPassesPerUpdate);
}

TEST_F(ClipFixture, OneShotEventsFireOnceEvenWhenSteppedOver) {
    auto clip = std::make_shared<Clip>("Show", false);
    clip->SetLength(1.0f);
    clip->AddEvent(0.0f, "Begin").AddEvent(0.5f, "Middle").AddEvent(1.0f, "Done");
    Animator& animator = Play(clip);
    Count(animator);
    Step();
    // One step jumps from 0 far past the end and must still deliver Middle and Done. The ten steps
    // after it show that time running on beyond the end repeats nothing.
    Step(1, 5.0f);
    Step(10);
    EXPECT_EQ(order, (Strings{"Begin", "Middle", "Done"}));
}

TEST_F(ClipFixture, ReEnteringANodePlaysItsEventsAgain) {
    auto clip = std::make_shared<Clip>("Hit", false);
    clip->SetLength(0.5f);
    clip->AddEvent(0.0f, "Hit");
    auto c = std::make_shared<AnimatorController>();
    const int hit = c->AddNode("Hit", clip);
    // A transition from the node to itself counts as a fresh entry, so the event at 0 fires again.
    c->AddTransition(hit, hit).When("Again");
    Animator& animator = MakeAnimator(c);
    Count(animator);
    Step();
    animator.SetTrigger("Again");
    Step();
    // No Step() follows, so Play itself has to enter the node and fire the event at 0 before it
    // returns. That makes three: first entry, self transition, direct play.
    animator.Play("Hit");
    EXPECT_EQ(counts["Hit"], 3);
}

TEST_F(ClipFixture, EventsReachTheListenersOnTheSameObject) {
    struct Listener : Component, AnimationEventListener {
        Strings heard;
        void ReceiveAnimationEvent(std::string_view name) override { heard.emplace_back(name); }
    };
    auto clip = std::make_shared<Clip>("Cast", true);
    clip->SetLength(1.0f);
    clip->AddEvent(0.5f, "CastEvent");
    Animator& animator = Play(clip);
    auto& own = animator.GetObject().AddComponent<Listener>();
    auto& disabled = animator.GetObject().AddComponent<Listener>();
    // The two listeners that must stay silent each differ from the first in one way: this one is
    // disabled, the next sits on a child object.
    disabled.SetEnabled(false);
    auto& elsewhere = body->AddComponent<Listener>();
    Step(7);
    EXPECT_EQ(own.heard, Strings{"CastEvent"});
    EXPECT_TRUE(disabled.heard.empty());
    EXPECT_TRUE(elsewhere.heard.empty());
}

TEST_F(ClipFixture, EventHandlerThatPlaysAnotherNodeStopsTheRestOfTheOldPass) {
    auto clip = std::make_shared<Clip>("Walk", true);
    clip->SetLength(1.0f);
    clip->AddEvent(0.2f, "Trip").AddEvent(0.4f, "Step");
    auto c = std::make_shared<AnimatorController>();
    c->AddNode("Walk", clip);
    c->AddNode("Fall");
    Animator& animator = MakeAnimator(c);
    Count(animator);
    // The handler changes node while the animator is still delivering events. The 0.5 s step
    // covers both events of Walk, but once Trip has switched to Fall, the remaining one belongs to
    // a node that is no longer playing.
    animator.OnAnimationEvent.Subscribe([&animator](std::string_view name) {
        if (name == "Trip") {
            animator.Play("Fall");
        }
    });
    Step();
    Step(1, 0.5f);
    EXPECT_EQ(animator.CurrentNodeName(), "Fall");
    EXPECT_EQ(order, Strings{"Trip"});
}

TEST_F(ClipFixture, CrossfadeBlendsFromThePoseItFinds) {
    auto rest = std::make_shared<Clip>("Rest");
    rest->AddPositionTrack().AddKey(0.0f, {0, 0, 0});
    auto lift = std::make_shared<Clip>("Lift", true);
    // Two equal keys keep y at 10 throughout, so any other height seen during the fade comes from
    // the blend alone.
    lift->AddPositionTrack().AddKey(0.0f, {0, 10, 0}).AddKey(10.0f, {0, 10, 0});
    auto c = std::make_shared<AnimatorController>();
    const int r = c->AddNode("Rest", rest);
    const int l = c->AddNode("Lift", lift);
    c->AddTransition(r, l).When("Lift").Duration(0.4f);
    c->AddTransition(l, r).When("Drop");
    Animator& animator = MakeAnimator(c);
    Step();
    animator.SetTrigger("Lift");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Lift") << "the node switches when the transition is taken";
    EXPECT_TRUE(animator.IsInTransition());
    // The fade starts at weight 0, so the pose is still the one found when the transition was
    // taken.
    EXPECT_NEAR(animator.GetTransform().LocalPosition().y, 0.0f, 1e-4f);
    Step();
    // One step is 0.1 of the 0.4 s fade: a quarter of the way from 0 to 10. Three more steps
    // complete it.
    EXPECT_NEAR(animator.GetTransform().LocalPosition().y, 2.5f, 1e-3f);
    Step(3);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(animator.GetTransform().LocalPosition().y, 10.0f, 1e-4f);
    animator.SetTrigger("Drop");
    Step();
    EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().y, 0.0f) << "no duration: outright";
}
