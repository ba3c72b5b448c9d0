// The graph asset an Animator runs: parameters, nodes with clips and behaviours, transitions.
#pragma once

#include "engine/anim/Clip.h"
#include "engine/anim/StateBehaviour.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine::Anim {

enum class ParameterType { Trigger, Bool, Int, Float };
// "trigger", "bool", "int" or "float", for messages.
const char* ParameterTypeName(ParameterType type);

// Comparison of an int or float parameter in a condition.
enum class CompareOp { Greater, Less, Equals, NotEqual };

// The source of a transition that may start from any node.
inline constexpr int AnyState = -1;

struct Parameter {
    std::string name;
    ParameterType type;
};

struct Condition {
    int parameter = -1; // index into the controller's parameters
    ParameterType type; // of that parameter
    CompareOp op = CompareOp::Equals;
    bool boolValue = true;
    int intValue = 0;
    float floatValue = 0.0f;
};

class AnimatorController;

// One transition, set up fluently:
//
//     controller.AddTransition(idle, walk).When("Walk");
//     controller.AddTransition(show, idle).ExitTime(1.0f).Duration(0.1f);
//
// It is taken when every condition holds (triggers set, bools equal, numbers
// compared) and, with an exit time, once the source node has played that many
// clip lengths. Taking it consumes (clears) every trigger it names.
class TransitionBuilder {
public:
    // Requires the trigger `name` to be set; taking the transition clears it.
    TransitionBuilder& When(std::string_view trigger);
    TransitionBuilder& WhenBool(std::string_view name, bool value);
    TransitionBuilder& WhenInt(std::string_view name, CompareOp op, int value);
    TransitionBuilder& WhenFloat(std::string_view name, CompareOp op, float value);
    // Waits until the source node's normalized time reaches `normalizedTime`
    // (1 = the end of the clip's first pass).
    TransitionBuilder& ExitTime(float normalizedTime);
    // Crossfade length in seconds (0, the default, switches outright). The node
    // switch itself (exit, then enter) happens when the transition is taken;
    // during the crossfade the new node's linear transform tracks blend from the
    // pose the object had at that moment toward the new clip.
    TransitionBuilder& Duration(float seconds);
    // Only for transitions from AnyState: whether the transition may re-enter
    // the node it leads to while that node is the current one (default true).
    TransitionBuilder& CanTransitionToSelf(bool allowed);

    int From() const { return m_from; }
    int To() const { return m_to; }
    const std::vector<Condition>& Conditions() const { return m_conditions; }
    bool HasExitTime() const { return m_hasExitTime; }
    float ExitTimeValue() const { return m_exitTime; }
    float DurationValue() const { return m_duration; }
    bool CanTransitionToSelfValue() const { return m_canTransitionToSelf; }

private:
    friend class AnimatorController;
    TransitionBuilder(AnimatorController& owner, int from, int to)
        : m_owner(&owner), m_from(from), m_to(to) {}

    AnimatorController* m_owner;
    int m_from;
    int m_to;
    std::vector<Condition> m_conditions;
    bool m_hasExitTime = false;
    float m_exitTime = 0.0f;
    float m_duration = 0.0f;
    bool m_canTransitionToSelf = true;
};

using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

struct Node {
    std::string name;
    std::shared_ptr<const Clip> clip;
    float speed = 1.0f;
    int speedParameter = -1;       // float parameter multiplying the speed, or -1
    int cycleOffsetParameter = -1; // float parameter: normalized start offset on entry, or -1
    std::vector<BehaviourFactory> behaviours;
};

// A state graph built in code and shared read-only by the animators that run it
// (hold it as std::shared_ptr<const AnimatorController>).
//
// Authoring errors (a node index out of range, a duplicate node name, a
// parameter redeclared with another type) throw std::invalid_argument.
class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    static constexpr int AnyState = Anim::AnyState;

    // Declares a parameter (default 0 / false / not set). Declaring a name again
    // with the same type does nothing.
    void AddParameter(std::string name, ParameterType type);
    // Adds a node and returns its index. The first node added is the entry node.
    int AddNode(std::string name, std::shared_ptr<const Clip> clip = nullptr, float speed = 1.0f);
    void SetEntryNode(int node);
    // Each animator running this graph makes its own behaviour from the factory.
    void AddBehaviour(int node, BehaviourFactory factory);
    // The node plays at speed × the float parameter `name` (declared if missing).
    void SetSpeedParameter(int node, std::string_view name);
    // On entry the node starts at the normalized time held by the float
    // parameter `name` (declared if missing), so copies of one animation run out of step.
    void SetCycleOffsetParameter(int node, std::string_view name);
    // `from` may be AnyState. A transition to its own source node re-enters it.
    // Transitions are tried in the order added (those from AnyState among them).
    // The reference stays valid while more transitions are added.
    TransitionBuilder& AddTransition(int from, int to);

    int FindNode(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int EntryNode() const { return m_entryNode; }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    const Node& GetNode(int node) const { return m_nodes.at(static_cast<size_t>(node)); }
    const std::vector<Parameter>& Parameters() const { return m_parameters; }
    const std::deque<TransitionBuilder>& Transitions() const { return m_transitions; }
    // Indices into Transitions() of the transitions tried from `node`, in order:
    // the node's own and those from AnyState.
    const std::vector<int>& TransitionsFrom(int node) const {
        return m_candidates.at(static_cast<size_t>(node));
    }

private:
    friend class TransitionBuilder;
    // The index of parameter `name`, declared with `type` when missing.
    int Require(std::string_view name, ParameterType type);
    void CheckNode(int node, bool allowAny) const;

    std::vector<Parameter> m_parameters;
    std::map<std::string, int, std::less<>> m_parameterIndex;
    std::vector<Node> m_nodes;
    std::map<std::string, int, std::less<>> m_nodeIndex;
    std::deque<TransitionBuilder> m_transitions;
    std::vector<std::vector<int>> m_candidates; // per node: own and AnyState transitions in order
    int m_entryNode = 0;
};

} // namespace Tolvane::Engine::Anim
