/*
 * Checks the component that stands between game code and an animator: which animator it drives,
 * how it forwards parameters, and how it plays a trigger after a delay. The fixture shares one
 * small controller among the figures it builds and advances the scene in frames of 0.1 s. Most
 * checks compare what was asked of the wrapper with what the animator itself reports. The
 * wrapper's fields have to be set before its object is spawned, which is why the fixture builds
 * objects dormant.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/frame/AnimatorWrapper.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Tolvane;
using Engine::Anim::Animator;
using Engine::Anim::AnimatorController;
using Engine::Anim::ParameterType;
using Scripts::AnimatorWrapper;

namespace {

struct WrapperFixture : ::testing::Test {
    Engine::Scene scene;
    // Members are initialised in the order they are declared, so the scene has to stand above the
    // logger that is added to it.
    Engine::Logger& logger = InitLogger(scene);
    std::shared_ptr<AnimatorController> controller = MakeController();

    static Engine::Logger& InitLogger(Engine::Scene& s) {
        auto& l = s.AddService(std::make_unique<Engine::Logger>());
        // Entries are still kept with echo off; the warning test counts them through Recent().
        l.SetEcho(false);
        return l;
    }
    // A walking figure: Idle ⇄ Walk by trigger, plus a few parameters to forward.
    static std::shared_ptr<AnimatorController> MakeController() {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("Pull", ParameterType::Bool);
        c->AddParameter("Count", ParameterType::Int);
        c->AddParameter("Speed", ParameterType::Float);
        c->AddParameter(std::string(AnimatorWrapper::AnimationOffset), ParameterType::Float);
        const int idle = c->AddNode("Idle");
        const int walk = c->AddNode("Walk");
        const int ride = c->AddNode("Ride");
        c->AddTransition(idle, walk).When("Walk");
        c->AddTransition(walk, idle).When("Idle");
        // Ride has no transition out, so a figure that once gets there can never reach Walk. The
        // replacement test relies on this.
        c->AddTransition(idle, ride).When("Ride");
        return c;
    }

    // A wrapper built as a template is: fields set before the object goes live.
    AnimatorWrapper& MakeWrapper(bool ownAnimator, bool offset, const std::string& name = "Figure") {
        // The offset test reads its value right after this method returns, with no frame in
        // between. Both flags therefore have to be in place when Spawn runs.
        Engine::SceneObject& object = scene.CreateDormant(name);
        object.AddComponent<Animator>().SetController(controller);
        auto& wrapper = object.AddComponent<AnimatorWrapper>();
        wrapper.m_useOwnAnimator = ownAnimator;
        wrapper.m_animationOffset = offset;
        scene.Spawn(object);
        return wrapper;
    }
    // Looks the animator up on the object and not through the wrapper, so a wrapper bound to the
    // wrong one would be noticed.
    Animator& AnimatorOf(AnimatorWrapper& w) { return *w.GetObject().GetComponent<Animator>(); }
    void Step(int frames = 1, float seconds = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            scene.RunFrame(seconds);
        }
    }
};

} // namespace

TEST_F(WrapperFixture, TakesItsOwnAnimatorAtCreationAndForwardsEveryParameter) {
    AnimatorWrapper& wrapper = MakeWrapper(true, false);
    Animator& animator = AnimatorOf(wrapper);
    ASSERT_EQ(wrapper.Animator(), &animator);
    wrapper.SetBool("Pull", true);
    wrapper.SetInt("Count", 3);
    wrapper.SetFloat("Speed", 0.25f);
    wrapper.SetTrigger("Ride");
    EXPECT_TRUE(animator.GetBool("Pull"));
    EXPECT_EQ(animator.GetInteger("Count"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    EXPECT_TRUE(animator.IsTriggerSet("Ride"));
    // No frame has run since the trigger was set, so it is still waiting. It has to be cleared
    // before the Step below, or Ride would compete with Walk for the way out of Idle.
    wrapper.ResetTrigger("Ride");
    EXPECT_FALSE(animator.IsTriggerSet("Ride"));
    wrapper.SetTrigger("Walk");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Walk");
}

TEST_F(WrapperFixture, DrivesAnAuthoredAnimatorElsewhere) {
    Engine::SceneObject& figure = scene.CreateObject("Figure");
    Animator& animator = figure.AddComponent<Animator>();
    animator.SetController(controller);
    // The panel has no animator of its own, so the trigger can reach the figure only through the
    // assigned field.
    auto& wrapper = scene.CreateObject("Panel").AddComponent<AnimatorWrapper>();
    wrapper.m_animator = &animator;
    wrapper.SetTrigger("Walk");
    EXPECT_TRUE(animator.IsTriggerSet("Walk"));
}

TEST_F(WrapperFixture, WithoutAnAnimatorEveryCallIsAWarning) {
    auto& wrapper = scene.CreateObject("Lonely").AddComponent<AnimatorWrapper>();
    wrapper.SetTrigger("Walk");
    wrapper.SetBool("Pull", true);
    wrapper.SetInt("Count", 1);
    wrapper.SetFloat("Speed", 1.0f);
    wrapper.ResetTrigger("Walk");
    int warnings = 0;
    // The sum covers the scene's whole log, so five means one warning for each of the five calls
    // and none from anything else.
    for (const auto& e : logger.Recent()) {
        warnings += e.level == Engine::LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 5);
    EXPECT_EQ(wrapper.Animator(), nullptr);
}

TEST_F(WrapperFixture, AnimationOffsetIsDrawnFromTheSharedRandomAtCreation) {
    scene.SharedRandom().SetSeed(42);
    // A second generator with the same seed foretells the draws. The wrappers must be created in
    // the order A, B, since each takes the next value of the shared sequence.
    Engine::Random expected(42);
    const float first = expected.Value();
    const float second = expected.Value();
    AnimatorWrapper& a = MakeWrapper(true, true, "A");
    AnimatorWrapper& b = MakeWrapper(true, true, "B");
    AnimatorWrapper& plain = MakeWrapper(true, false, "Plain");
    EXPECT_FLOAT_EQ(AnimatorOf(a).GetFloat("AnimationOffset"), first);
    EXPECT_FLOAT_EQ(AnimatorOf(b).GetFloat("AnimationOffset"), second);
    EXPECT_NE(first, second);
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 1.0f);
    EXPECT_FLOAT_EQ(AnimatorOf(plain).GetFloat("AnimationOffset"), 0.0f);
}

TEST_F(WrapperFixture, PlayAnimationWithDelaySetsTheTriggerAfterTheDelayInGameTime) {
    AnimatorWrapper& wrapper = MakeWrapper(true, false);
    Animator& animator = AnimatorOf(wrapper);
    // This frame lets the animator enter Idle before the delay starts to count.
    Step();
    scene.Time().SetTimeScale(0.5f);
    wrapper.PlayAnimationWithDelay("Walk", 0.5f);
    Step(9); // 0.45 s of game time
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
    EXPECT_EQ(animator.CurrentNodeName(), "Idle");
    // Eleven frames at half speed make 0.55 s, past the delay of 0.5 s. In unscaled time the
    // trigger would have come after about five frames, and the checks above would fail.
    Step(2);
    EXPECT_EQ(animator.CurrentNodeName(), "Walk");
}

TEST_F(WrapperFixture, SecondPlayAnimationWithDelayReplacesTheFirst) {
    AnimatorWrapper& wrapper = MakeWrapper(true, false);
    Animator& animator = AnimatorOf(wrapper);
    Step();
    wrapper.PlayAnimationWithDelay("Ride", 0.5f);
    Step(2);
    wrapper.PlayAnimationWithDelay("Walk", 0.5f);
    // Two seconds outlast both delays. Had the first request survived, it would have fired first
    // and left the figure stuck in Ride.
    Step(20);
    EXPECT_EQ(animator.CurrentNodeName(), "Walk");
    EXPECT_FALSE(animator.IsTriggerSet("Ride")) << "the first request never fired";
}
