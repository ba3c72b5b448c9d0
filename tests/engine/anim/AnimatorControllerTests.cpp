/*
 * Builds animator graphs directly and reads them back, with no scene and no running animator.
 * Nodes, parameters and transitions are known by their index in the order added, so the tests pass
 * the numbers returned by AddNode on to AddTransition. Conditions are chained onto the transition
 * that AddTransition returns and may add parameters to the controller as they go. Bad authoring is
 * expected to throw at the call that makes the mistake.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Tolvane::Engine::Anim;

// A missing name gives -1, not an exception. The first node added becomes the entry until
// SetEntryNode picks another.
TEST(AnimatorController, NodesAreFoundByNameAndTheFirstIsTheEntry) {
    AnimatorController c;
    EXPECT_EQ(c.FindNode("Idle"), -1);
    EXPECT_EQ(c.AddNode("Idle"), 0);
    EXPECT_EQ(c.AddNode("Walk", nullptr, 2.0f), 1);
    EXPECT_EQ(c.FindNode("Walk"), 1);
    EXPECT_EQ(c.GetNode(1).speed, 2.0f);
    EXPECT_EQ(c.EntryNode(), 0);
    c.SetEntryNode(1);
    EXPECT_EQ(c.EntryNode(), 1);
}

TEST(AnimatorController, ConditionsDeclareTheirParametersWhenMissing) {
    AnimatorController c;
    c.AddParameter("Walk", ParameterType::Trigger);
    const int a = c.AddNode("A");
    const int b = c.AddNode("B");
    // The trigger already exists at index 0, so the chain adds just the bool at 1 and the float at
    // 2.
    c.AddTransition(a, b).When("Walk").WhenBool("Pull", true).WhenFloat("Speed", CompareOp::Greater, 0.5f);
    ASSERT_EQ(c.Parameters().size(), 3u);
    EXPECT_EQ(c.FindParameter("Walk"), 0) << "declared once";
    EXPECT_EQ(c.Parameters()[1].type, ParameterType::Bool);
    EXPECT_EQ(c.Parameters()[2].type, ParameterType::Float);
    c.AddParameter("Walk", ParameterType::Trigger); // same type again: nothing
    EXPECT_EQ(c.Parameters().size(), 3u);
}

// The graph has a single node, index 0, so 5, 7 and 3 are all out of range. The bool parameter
// clashes both with a second declaration as a trigger and with When, which wants a trigger.
TEST(AnimatorController, AuthoringErrorsThrow) {
    AnimatorController c;
    const int a = c.AddNode("A");
    c.AddParameter("Pull", ParameterType::Bool);
    EXPECT_THROW(c.AddNode("A"), std::invalid_argument);
    EXPECT_THROW(c.AddParameter("Pull", ParameterType::Trigger), std::invalid_argument);
    EXPECT_THROW(c.AddTransition(a, a).When("Pull"), std::invalid_argument);
    EXPECT_THROW(c.AddTransition(a, 5), std::invalid_argument);
    EXPECT_THROW(c.AddTransition(7, a), std::invalid_argument);
    // AnyState can be the source of a transition but not its target.
    EXPECT_THROW(c.AddTransition(a, AnyState), std::invalid_argument);
    EXPECT_THROW(c.SetEntryNode(3), std::invalid_argument);
    EXPECT_THROW(c.AddBehaviour(a, nullptr), std::invalid_argument);
}

TEST(AnimatorController, TransitionsFromANodeIncludeAnyStateInTheOrderAdded) {
    AnimatorController c;
    const int a = c.AddNode("A");
    const int b = c.AddNode("B");
    c.AddTransition(a, b).When("X");        // 0
    c.AddTransition(AnyState, a).When("Y"); // 1
    const int late = c.AddNode("Late");     // made after the AnyState transition
    c.AddTransition(a, late).When("Z");     // 2
    c.AddTransition(late, b);               // 3
    EXPECT_EQ(c.TransitionsFrom(a), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c.TransitionsFrom(b), (std::vector<int>{1}));
    // Index 1 is listed although this node was added after the AnyState transition, so AnyState
    // must cover later nodes as well.
    EXPECT_EQ(c.TransitionsFrom(late), (std::vector<int>{1, 3}));
}

TEST(AnimatorController, TransitionSettings) {
    AnimatorController c;
    const int a = c.AddNode("A");
    auto& t = c.AddTransition(a, a).ExitTime(0.9f).Duration(-1.0f).CanTransitionToSelf(false);
    EXPECT_TRUE(t.HasExitTime());
    EXPECT_FLOAT_EQ(t.ExitTimeValue(), 0.9f);
    EXPECT_FLOAT_EQ(t.DurationValue(), 0.0f) << "a negative duration means none";
    EXPECT_FALSE(t.CanTransitionToSelfValue());
    // Without a call to ExitTime a transition has none, so it need not wait for the clip.
    EXPECT_FALSE(c.AddTransition(a, a).HasExitTime());
}
