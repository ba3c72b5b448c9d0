/*
 * Runs animators inside a headless scene and checks which node they are in and which callbacks
 * they made. A test builds a graph, MakeAnimator attaches a journal recorder to each node, and
 * Step runs frames of 0.1 seconds. The first update enters the start node without advancing its
 * clip and then tries transitions in that same update, which explains many of the step counts
 * below. Parameters have to be set before the step that should react to them. Play on a graph that
 * has already started acts at once.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "tests/engine/anim/AnimTestSupport.h"

#include <gtest/gtest.h>

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Anim;
using Tolvane::Engine::Anim::Testing::AnimFixture;
using Strings = std::vector<std::string>;

namespace {

// Three nodes A → B → C, each step on its own trigger.
std::shared_ptr<AnimatorController> Chain() {
    // A is the entry because it is added first, and When declares the two triggers. C has no way
    // out, so a test that reaches it stays there.
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddNode("A");
    const int b = c->AddNode("B");
    const int cc = c->AddNode("C");
    c->AddTransition(a, b).When("ToB");
    c->AddTransition(b, cc).When("ToC");
    return c;
}

} // namespace

// Before the first update the node index is -1 and the name is empty. The three further steps
// would show up in the journal if the entry were repeated.
TEST_F(AnimFixture, EntryNodeIsEnteredOnTheFirstUpdateOnly) {
    Animator& animator = MakeAnimator(Chain());
    EXPECT_EQ(animator.CurrentNode(), -1);
    EXPECT_EQ(animator.CurrentNodeName(), "");
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "A");
    Step(3);
    EXPECT_EQ(journal, Strings{"enter:A"});
}

TEST_F(AnimFixture, SetEntryNodeChoosesWhereTheGraphStarts) {
    auto c = Chain();
    c->SetEntryNode(c->FindNode("B"));
    Animator& animator = MakeAnimator(c);
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
}

TEST_F(AnimFixture, TriggerWithoutATransitionStaysSetUntilALaterNodeUsesIt) {
    Animator& animator = MakeAnimator(Chain());
    Step();
    // Five idle updates show that an unused trigger does not expire. It is then spent one update
    // after B is reached, with no new call to SetTrigger.
    animator.SetTrigger("ToC");
    Step(5);
    EXPECT_EQ(animator.CurrentNodeName(), "A") << "A has no transition on ToC";
    EXPECT_TRUE(animator.IsTriggerSet("ToC"));

    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B") << "one transition per update";
    EXPECT_FALSE(animator.IsTriggerSet("ToB")) << "taking the transition consumed its trigger";
    EXPECT_TRUE(animator.IsTriggerSet("ToC"));
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "C");
    EXPECT_FALSE(animator.IsTriggerSet("ToC"));
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:B", "exit:B", "enter:C"}));
}

TEST_F(AnimFixture, ResetTriggerCancelsAPendingRequest) {
    Animator& animator = MakeAnimator(Chain());
    Step();
    animator.SetTrigger("ToC");
    animator.ResetTrigger("ToC");
    animator.SetTrigger("ToB");
    // The first update moves to B and leaves two more, in which a surviving ToC would carry the
    // animator on to C.
    Step(3);
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    EXPECT_FALSE(animator.IsTriggerSet("ToC"));
}

// Entering A and leaving it happen in one update, so A still gets both its enter and its exit
// callback.
TEST_F(AnimFixture, TriggerSetBeforeTheFirstUpdateIsTriedFromTheEntryNode) {
    Animator& animator = MakeAnimator(Chain());
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:B"}));
}

TEST_F(AnimFixture, SelfTransitionReEntersAndConsumesItsTrigger) {
    auto clip = std::make_shared<Clip>("Spin", true);
    clip->SetLength(1.0f);
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddNode("A", clip);
    c->AddTransition(a, a).When("Again");
    Animator& animator = MakeAnimator(c);
    // The first step enters at time 0 and the next three add 0.1 each, which gives 0.3 of a
    // one-second clip.
    Step(4);
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-4f);
    animator.SetTrigger("Again");
    Step();
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:A"}));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f) << "re-entry starts the clip again";
    EXPECT_FALSE(animator.IsTriggerSet("Again"));
    Step(3);
    EXPECT_EQ(journal.size(), 3u) << "no re-entry without a new trigger";
}

TEST_F(AnimFixture, AtMostOneTransitionPerUpdate) {
    // Every node's transition holds at once: the graph still moves one step per update.
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddNode("A");
    const int b = c->AddNode("B");
    const int cc = c->AddNode("C");
    c->AddTransition(a, b).WhenBool("Go", true);
    c->AddTransition(b, cc).WhenBool("Go", true);
    c->AddTransition(cc, a).WhenBool("Go", true);
    Animator& animator = MakeAnimator(c);
    animator.SetBool("Go", true);
    Strings visited;
    // The first pass enters A and already leaves it, so the list begins with B. After that each
    // update moves one node round the ring.
    for (int i = 0; i < 4; ++i) {
        Step();
        visited.emplace_back(animator.CurrentNodeName());
    }
    EXPECT_EQ(visited, (Strings{"B", "C", "A", "B"}));
}

TEST_F(AnimFixture, TransitionsAreTriedInTheOrderAddedAnyStateAmongThem) {
    auto c = std::make_shared<AnimatorController>();
    const int idle = c->AddNode("Idle");
    const int walk = c->AddNode("Walk");
    const int fall = c->AddNode("Fall");
    c->AddTransition(AnyState, fall).When("Go");
    c->AddTransition(idle, walk).When("Go");
    c->AddTransition(walk, idle).When("Back");
    Animator& animator = MakeAnimator(c);
    Step();
    // Both the AnyState transition and the one from Idle to Walk wait for this trigger, so the
    // order in which they were added decides.
    animator.SetTrigger("Go");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Fall") << "the AnyState transition was added first";

    // Play puts the animator in Walk without a step, so both triggers are tried from there. The
    // AnyState transition again comes before the one on Back.
    animator.Play("Walk");
    animator.SetTrigger("Back");
    animator.SetTrigger("Go");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Fall");
    EXPECT_TRUE(animator.IsTriggerSet("Back")) << "only the taken transition's trigger is consumed";
}

// The first step enters Idle and moves to Hit. From Hit the sole transition leads back to itself,
// which is barred, so the second trigger stays pending and the journal does not grow.
TEST_F(AnimFixture, AnyStateTransitionMayBeKeptFromReEnteringItsTarget) {
    auto c = std::make_shared<AnimatorController>();
    c->AddNode("Idle");
    const int hit = c->AddNode("Hit");
    c->AddTransition(AnyState, hit).When("Hit").CanTransitionToSelf(false);
    Animator& animator = MakeAnimator(c);
    animator.SetTrigger("Hit");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Hit");
    animator.SetTrigger("Hit");
    Step(2);
    EXPECT_EQ(journal, (Strings{"enter:Idle", "exit:Idle", "enter:Hit"}));
    EXPECT_TRUE(animator.IsTriggerSet("Hit")) << "no transition took it";
}

TEST_F(AnimFixture, ExitRunsBeforeEnterAndNodeBehavioursBeforeAttachedOnes) {
    auto c = Chain();
    // The factory's recorder carries a prefix, which tells it apart from the plain one that
    // MakeAnimator attaches to the same node.
    c->AddBehaviour(c->FindNode("A"),
                    [this] { return std::make_unique<Testing::Recorder>(journal, "own "); });
    c->AddBehaviour(c->FindNode("B"),
                    [this] { return std::make_unique<Testing::Recorder>(journal, "own "); });
    Animator& animator = MakeAnimator(c);
    Step();
    animator.SetTrigger("ToB");
    // Drops the entry into A, so that what remains is the order within one switch.
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Strings{"own exit:A", "exit:A", "own enter:B", "enter:B"}));
}

TEST_F(AnimFixture, EachAnimatorMakesItsOwnNodeBehaviours) {
    struct Counter : StateBehaviour {
        int enters = 0;
        void OnStateEnter(Animator&, const StateInfo&, int) override { ++enters; }
    };
    std::vector<Counter*> made;
    auto c = std::make_shared<AnimatorController>();
    c->AddNode("A");
    // The controller holds a factory rather than a behaviour, so animators that share the graph do
    // not share state. Ownership passes to the caller on return; the raw pointers kept here serve
    // to read the counters while both animators exist.
    c->AddBehaviour(0, [&made] {
        auto b = std::make_unique<Counter>();
        made.push_back(b.get());
        return b;
    });
    MakeAnimator(c, "One");
    MakeAnimator(c, "Two");
    Step();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->enters, 1);
    EXPECT_EQ(made[1]->enters, 1);
}

// During an exit callback the current node is still the one being left; during an enter callback
// it is already the new one.
TEST_F(AnimFixture, CallbacksSeeTheNodeTheyAreAbout) {
    struct Probe : StateBehaviour {
        Strings seen;
        void OnStateEnter(Animator& a, const StateInfo& info, int layer) override {
            seen.push_back("enter " + std::string(info.name) + " current=" +
                           std::string(a.CurrentNodeName()) + " layer=" + std::to_string(layer));
        }
        void OnStateExit(Animator& a, const StateInfo& info, int) override {
            seen.push_back("exit " + std::string(info.name) + " current=" + std::string(a.CurrentNodeName()));
        }
    } probe;
    Animator& animator = MakeAnimator(Chain());
    animator.AddBehaviour("A", &probe);
    animator.AddBehaviour("B", &probe);
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(probe.seen,
              (Strings{"enter A current=A layer=0", "exit A current=A", "enter B current=B layer=0"}));
}

TEST_F(AnimFixture, ConditionsOnBoolsIntsAndFloats) {
    struct Case {
        // Also used as the name of the animator's object and as the text shown when the case
        // fails.
        const char* name;
        std::function<void(TransitionBuilder&)> author;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // Cases with an empty setter rely on an unset bool being false. The comparisons are strict, so
    // 2 is not greater than 2. The last case sets the bool but leaves the int at 0 instead of 1,
    // so one of its two conditions fails.
    const std::vector<Case> cases = {
        {"bool equal", [](auto& t) { t.WhenBool("B", true); }, [](Animator& a) { a.SetBool("B", true); },
         true},
        {"bool differs", [](auto& t) { t.WhenBool("B", true); }, [](Animator&) {}, false},
        {"bool false wanted", [](auto& t) { t.WhenBool("B", false); }, [](Animator&) {}, true},
        {"int greater", [](auto& t) { t.WhenInt("I", CompareOp::Greater, 2); },
         [](Animator& a) { a.SetInteger("I", 3); }, true},
        {"int not greater", [](auto& t) { t.WhenInt("I", CompareOp::Greater, 2); },
         [](Animator& a) { a.SetInteger("I", 2); }, false},
        {"int less", [](auto& t) { t.WhenInt("I", CompareOp::Less, 0); },
         [](Animator& a) { a.SetInteger("I", -1); }, true},
        {"int equals", [](auto& t) { t.WhenInt("I", CompareOp::Equals, 4); },
         [](Animator& a) { a.SetInteger("I", 4); }, true},
        {"int not equal", [](auto& t) { t.WhenInt("I", CompareOp::NotEqual, 4); },
         [](Animator& a) { a.SetInteger("I", 4); }, false},
        {"float greater", [](auto& t) { t.WhenFloat("F", CompareOp::Greater, 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.6f); }, true},
        {"float less fails", [](auto& t) { t.WhenFloat("F", CompareOp::Less, 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.6f); }, false},
        {"every condition must hold",
         [](auto& t) {
             t.WhenBool("B", true);
             t.WhenInt("I", CompareOp::Equals, 1);
         },
         [](Animator& a) { a.SetBool("B", true); }, false},
    };
    for (const Case& test : cases) {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("B", ParameterType::Bool);
        c->AddParameter("I", ParameterType::Int);
        c->AddParameter("F", ParameterType::Float);
        const int from = c->AddNode("From");
        const int to = c->AddNode("To");
        test.author(c->AddTransition(from, to));
        Animator& animator = MakeAnimator(c, test.name);
        test.set(animator);
        // One step is enough, because the entry node's transitions are tried in the update that
        // enters it.
        Step();
        EXPECT_EQ(animator.CurrentNodeName(), test.taken ? "To" : "From") << test.name;
    }
}

TEST_F(AnimFixture, ParametersKeepTheirValuesAndStartAtDefaults) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Pull", ParameterType::Bool);
    c->AddParameter("Count", ParameterType::Int);
    c->AddParameter("Speed", ParameterType::Float);
    c->AddParameter("Cast", ParameterType::Trigger);
    c->AddNode("A");
    Animator& animator = MakeAnimator(c);
    EXPECT_FALSE(animator.GetBool("Pull"));
    EXPECT_EQ(animator.GetInteger("Count"), 0);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(animator.IsTriggerSet("Cast"));
    animator.SetBool("Pull", true);
    animator.SetInteger("Count", 7);
    animator.SetFloat("Speed", 1.5f);
    // Running updates must not reset or consume plain values, unlike triggers, which a taken
    // transition clears.
    Step(2);
    EXPECT_TRUE(animator.GetBool("Pull"));
    EXPECT_EQ(animator.GetInteger("Count"), 7);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator.HasParameter("Cast"));
    EXPECT_FALSE(animator.HasParameter("Jump"));
    // Covers the query for the missing Jump as well: HasParameter answers false without logging.
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimFixture, UnknownOrMistypedParameterLogsAWarningAndChangesNothing) {
    Animator& animator = MakeAnimator(Chain());
    // Each call is paired with the operation name that its warning must contain.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetTrigger", [&] { animator.SetTrigger("Jump"); }},
        {"ResetTrigger", [&] { animator.ResetTrigger("Jump"); }},
        {"SetBool", [&] { animator.SetBool("Jump", true); }},
        {"SetInteger", [&] { animator.SetInteger("Jump", 1); }},
        {"SetFloat", [&] { animator.SetFloat("Jump", 1.0f); }},
        {"SetBool", [&] { animator.SetBool("ToB", true); }}, // ToB is a trigger
    };
    for (const auto& [operation, call] : calls) {
        // Cleared before each call, so the one warning counted below belongs to that call.
        logger.ClearRecent();
        call();
        const Strings warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << operation;
        EXPECT_NE(warnings[0].find(operation), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("Hero"), std::string::npos) << "names the object: " << warnings[0];
    }
    EXPECT_FALSE(animator.IsTriggerSet("ToB")) << "SetBool on a trigger did not set it";
    EXPECT_FALSE(animator.HasParameter("Jump"));
    Step(2);
    EXPECT_EQ(animator.CurrentNodeName(), "A");
}

// With no controller both calls warn, one line each, and stepping the scene leaves the animator
// outside any node.
TEST_F(AnimFixture, ParameterBeforeAnyControllerIsAWarning) {
    Animator& animator = scene.CreateObject("Bare").AddComponent<Animator>();
    animator.SetTrigger("Go");
    animator.Play("A");
    EXPECT_EQ(Warnings().size(), 2u);
    Step();
    EXPECT_EQ(animator.CurrentNode(), -1);
}

TEST_F(AnimFixture, ExitTimeWaitsForTheClip) {
    auto show = std::make_shared<Clip>("Show");
    show->SetLength(1.0f);
    auto c = std::make_shared<AnimatorController>();
    const int s = c->AddNode("Show", show);
    const int idle = c->AddNode("Idle");
    // Exit time is measured in normalized time, where 1.0 is one full play of the clip. The clip
    // lasts one second here, so the two scales agree.
    c->AddTransition(s, idle).ExitTime(1.0f);
    Animator& animator = MakeAnimator(c);
    Step();  // enter at 0
    Step(9); // 0.9
    EXPECT_EQ(animator.CurrentNodeName(), "Show");
    Step(2); // 1.0 reached during the first of these (float sums may land just short)
    EXPECT_EQ(animator.CurrentNodeName(), "Idle");
}

TEST_F(AnimFixture, ExitTimeAndTriggerTogether) {
    auto clip = std::make_shared<Clip>("Wave", true);
    clip->SetLength(1.0f);
    auto c = std::make_shared<AnimatorController>();
    const int wave = c->AddNode("Wave", clip);
    const int stop = c->AddNode("Stop");
    c->AddTransition(wave, stop).When("Stop").ExitTime(0.5f);
    Animator& animator = MakeAnimator(c);
    animator.SetTrigger("Stop");
    // The trigger holds, but the clip is at 0.3 and the exit time is 0.5. A transition that is not
    // taken leaves its trigger set, so it can still fire once the clip gets far enough.
    Step(4); // 0.3
    EXPECT_EQ(animator.CurrentNodeName(), "Wave");
    EXPECT_TRUE(animator.IsTriggerSet("Stop"));
    Step(3); // 0.6
    EXPECT_EQ(animator.CurrentNodeName(), "Stop");
    EXPECT_FALSE(animator.IsTriggerSet("Stop"));
}

// A node with no clip reports a normalized time of 1, so an exit time of 1.0 is met in the update
// that enters A. B has no clip either and reports the same.
TEST_F(AnimFixture, NodeWithoutAClipHasFinishedAtOnce) {
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddNode("A");
    const int b = c->AddNode("B");
    c->AddTransition(a, b).ExitTime(1.0f);
    Animator& animator = MakeAnimator(c);
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);
}

TEST_F(AnimFixture, PlayJumpsAtOnceRunningExitAndEnter) {
    Animator& animator = MakeAnimator(Chain());
    Step();
    // No step follows: the exit and enter callbacks have run by the time Play returns. An unknown
    // name leaves the node as it is and logs one warning.
    animator.Play("C");
    EXPECT_EQ(animator.CurrentNodeName(), "C");
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:C"}));
    logger.ClearRecent();
    animator.Play("Nowhere");
    EXPECT_EQ(animator.CurrentNodeName(), "C");
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(AnimFixture, PlayBeforeTheFirstUpdateChoosesTheStartNode) {
    auto clip = std::make_shared<Clip>("Loop", true);
    clip->SetLength(2.0f);
    auto c = std::make_shared<AnimatorController>();
    c->AddNode("A");
    c->AddNode("B", clip);
    Animator& animator = MakeAnimator(c);
    // Before the first update Play just stores the request, so no callback runs and A is never
    // entered. The start time is normalized: on this two-second clip 0.25 stands for half a
    // second, and the first update does not advance it.
    animator.Play("B", 0.25f);
    EXPECT_EQ(animator.CurrentNode(), -1);
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    EXPECT_EQ(journal, Strings{"enter:B"});
}

// B is entered and left again within a single step. The redirect is not held back by the limit of
// one transition per update.
TEST_F(AnimFixture, PlayFromAnEnterCallbackWaitsForTheSwitchToComplete) {
    struct Redirect : StateBehaviour {
        void OnStateEnter(Animator& a, const StateInfo&, int) override { a.Play("C"); }
    } redirect;
    Animator& animator = MakeAnimator(Chain());
    animator.AddBehaviour("B", &redirect);
    Step();
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "C");
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:B", "exit:B", "enter:C"}));
}

TEST_F(AnimFixture, DestroyedBehaviourComponentIsSkipped) {
    // The behaviour is owned by a scene object, not by the animator, so it can disappear while
    // still attached. Its counter cannot be read after that, so the test checks that the switch to
    // B still completes.
    struct StateComponent : Component, StateBehaviour {
        int enters = 0;
        void OnStateEnter(Animator&, const StateInfo&, int) override { ++enters; }
    };
    Animator& animator = MakeAnimator(Chain());
    auto& state = scene.CreateObject("State").AddComponent<StateComponent>();
    animator.AddBehaviour("B", &state);
    Step();
    scene.Destroy(state.GetObject());
    Step(); // frees it
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
}

TEST_F(AnimFixture, RemovedBehaviourIsNoLongerCalled) {
    Testing::Recorder extra(journal, "extra ");
    Animator& animator = MakeAnimator(Chain());
    animator.AddBehaviour("B", &extra);
    // Removed before B is entered, so only the fixture's own recorder writes about B.
    animator.RemoveBehaviour(&extra);
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:B"}));
}

// The animator's object is destroyed while A is being left. The exit already under way is
// recorded, but B must not be entered, neither in that update nor in the two frames after it.
TEST_F(AnimFixture, DestroyingTheAnimatorInACallbackStopsTheSwitch) {
    struct Destroyer : StateBehaviour {
        void OnStateExit(Animator& a, const StateInfo&, int) override { a.GetScene().Destroy(a.GetObject()); }
    } destroyer;
    Animator& animator = MakeAnimator(Chain());
    animator.AddBehaviour("A", &destroyer);
    animator.SetTrigger("ToB");
    Step(3);
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A"})) << "no enter after the animator was destroyed";
}

// The trigger is cleared before B's enter callback sets it again. Clearing it after the callbacks
// would lose the new request. B has no transition on ToB, so it stays pending.
TEST_F(AnimFixture, CallbackSettingTheSameTriggerAgainKeepsItPending) {
    struct Again : StateBehaviour {
        void OnStateEnter(Animator& a, const StateInfo&, int) override { a.SetTrigger("ToB"); }
    } again;
    Animator& animator = MakeAnimator(Chain());
    animator.AddBehaviour("B", &again);
    animator.SetTrigger("ToB");
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    EXPECT_TRUE(animator.IsTriggerSet("ToB")) << "consumed before the callbacks ran";
}

TEST_F(AnimFixture, SetControllerLeavesTheOldGraphAndStartsAgain) {
    Animator& animator = MakeAnimator(Chain());
    animator.SetTrigger("ToB");
    Step();
    auto other = std::make_shared<AnimatorController>();
    other->AddNode("B");
    other->AddNode("Z");
    // The entry is moved to Z so that the name B, shared by both graphs, is not entered again. Z
    // has no recorder, which is why its entry does not appear in the journal.
    other->SetEntryNode(1);
    animator.SetController(other);
    EXPECT_EQ(animator.CurrentNode(), -1);
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "Z");
    EXPECT_EQ(journal, (Strings{"enter:A", "exit:A", "enter:B", "exit:B"}))
        << "the recorder attached to B is attached to the new graph's B, which is not entered";
}

// Neither a disabled component nor an inactive object advances the graph, yet triggers set
// meanwhile are kept and used in the first step after it resumes.
TEST_F(AnimFixture, DisabledOrInactiveAnimatorDoesNotRun) {
    Animator& animator = MakeAnimator(Chain());
    animator.SetEnabled(false);
    animator.SetTrigger("ToB");
    Step(3);
    EXPECT_EQ(animator.CurrentNode(), -1);
    animator.SetEnabled(true);
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    animator.GetObject().SetActive(false);
    animator.SetTrigger("ToC");
    Step(3);
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    animator.GetObject().SetActive(true);
    Step();
    EXPECT_EQ(animator.CurrentNodeName(), "C");
}

TEST_F(AnimFixture, GameTimeOrUnscaledTime) {
    auto clip = std::make_shared<Clip>("Loop", true);
    clip->SetLength(10.0f);
    auto c = std::make_shared<AnimatorController>();
    c->AddNode("A", clip);
    Animator& scaled = MakeAnimator(c, "Scaled");
    Animator& unscaled = MakeAnimator(c, "Unscaled");
    unscaled.SetUnscaledTime(true);
    Step();
    // Changed after the entry step. Ten frames of 0.1 seconds then give 0.5 seconds of scaled time
    // and 1 second of unscaled time, which is 0.05 and 0.1 of the ten-second clip.
    scene.Time().SetTimeScale(0.5f);
    Step(10);
    EXPECT_NEAR(scaled.NormalizedTime(), 0.05f, 1e-4f);
    EXPECT_NEAR(unscaled.NormalizedTime(), 0.1f, 1e-4f);
}

TEST_F(AnimFixture, NodeSpeedSpeedParameterAndAnimatorSpeedMultiply) {
    auto clip = std::make_shared<Clip>("Loop", true);
    clip->SetLength(1.0f);
    auto c = std::make_shared<AnimatorController>();
    const int a = c->AddNode("A", clip, 2.0f);
    // The parameter is not added separately, so naming it here must be enough for the SetFloat
    // below to reach it.
    c->SetSpeedParameter(a, "Speed");
    Animator& animator = MakeAnimator(c);
    animator.SetFloat("Speed", 0.5f);
    animator.SetSpeed(3.0f);
    // This step enters the node at time 0; the second one is what moves the clip.
    Step();
    Step(); // 0.1 s × 2 × 0.5 × 3
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-5f);
}

TEST_F(AnimFixture, CycleOffsetParameterShiftsTheStart) {
    auto clip = std::make_shared<Clip>("Loop", true);
    clip->SetLength(2.0f);
    auto c = std::make_shared<AnimatorController>();
    c->SetCycleOffsetParameter(c->AddNode("A", clip), "AnimationOffset");
    Animator& animator = MakeAnimator(c);
    // Set before the first step, because the offset is applied on entry. It is normalized, so 0.4
    // is expected back unchanged although the clip lasts two seconds.
    animator.SetFloat("AnimationOffset", 0.4f);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.4f);
}

TEST_F(AnimFixture, TickCanBeDrivenByHand) {
    auto c = Chain();
    SceneObject& object = scene.CreateDormant("Offstage");
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(c);
    animator.SetTrigger("ToB");
    // No frame is run: a single Tick on a dormant object does the whole update, entering A and
    // moving on to B.
    animator.Tick(0.1f);
    EXPECT_EQ(animator.CurrentNodeName(), "B");
}

TEST_F(AnimFixture, SystemTicksAnimatorsAfterTheFrameUpdates) {
    // A component that requests a switch in its Update sees it taken in the same frame.
    struct Requester : Component {
        Animator* animator = nullptr;
        std::string seen;
        void Update() override {
            seen = std::string(animator->CurrentNodeName());
            animator->SetTrigger("ToB");
        }
    };
    Animator& animator = MakeAnimator(Chain());
    auto& requester = scene.CreateObject("Requester").AddComponent<Requester>();
    requester.animator = &animator;
    Step();
    // The name was still empty when Update ran, so the animator had not yet entered A. Both the
    // entry and the switch came later in the same frame.
    EXPECT_EQ(requester.seen, "");
    EXPECT_EQ(animator.CurrentNodeName(), "B");
    ASSERT_NE(scene.TryService<AnimatorSystem>(), nullptr);
    EXPECT_EQ(scene.Service<AnimatorSystem>().Count(), 1u);
    scene.Destroy(animator.GetObject());
    // The count is checked after another frame has run, by which time the destroyed animator must
    // have left the system.
    Step();
    EXPECT_EQ(scene.Service<AnimatorSystem>().Count(), 0u);
}
