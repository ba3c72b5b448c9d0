/*
 * Builds the state graph that animators read, turning names into indices at authoring time so that
 * nodes, conditions and transitions refer to each other by number. A node must exist before a
 * transition or a node setter can refer to it, while a parameter comes into being on first
 * mention, because the builder's conditions and the node setters go through Require. AddNode and
 * AddTransition together keep one candidate list per node in ascending transition index, so an
 * AnyState transition reaches nodes added before it and after it.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace Tolvane::Engine::Anim {

const char* ParameterTypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Trigger:
        return "trigger";
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Int:
        return "int";
    case ParameterType::Float:
        return "float";
    }
    // Reached only by a value outside the four enumerators, so a message still gets a printable
    // string.
    return "?";
}

namespace {} // namespace

TransitionBuilder& TransitionBuilder::When(std::string_view trigger) {
    // Condition::type has no default, so each of the When methods must set it. Require throws on a
    // type mismatch before push_back runs, so a rejected condition is not stored.
    Condition c;
    c.type = ParameterType::Trigger;
    c.parameter = m_owner->Require(trigger, ParameterType::Trigger);
    m_conditions.push_back(c);
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenBool(std::string_view name, bool value) {
    Condition c;
    c.type = ParameterType::Bool;
    c.parameter = m_owner->Require(name, ParameterType::Bool);
    c.boolValue = value;
    m_conditions.push_back(c);
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenInt(std::string_view name, CompareOp op, int value) {
    Condition c;
    c.type = ParameterType::Int;
    c.parameter = m_owner->Require(name, ParameterType::Int);
    c.op = op;
    c.intValue = value;
    m_conditions.push_back(c);
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenFloat(std::string_view name, CompareOp op, float value) {
    Condition c;
    c.type = ParameterType::Float;
    c.parameter = m_owner->Require(name, ParameterType::Float);
    c.op = op;
    c.floatValue = value;
    m_conditions.push_back(c);
    return *this;
}

TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
    m_hasExitTime = true;
    m_exitTime = normalizedTime;
    return *this;
}

TransitionBuilder& TransitionBuilder::Duration(float seconds) {
    // A negative length becomes 0, and so does NaN, for which the comparison is false.
    m_duration = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TransitionBuilder& TransitionBuilder::CanTransitionToSelf(bool allowed) {
    m_canTransitionToSelf = allowed;
    return *this;
}

void AnimatorController::AddParameter(std::string name, ParameterType type) {
    Require(name, type);
}

int AnimatorController::Require(std::string_view name, ParameterType type) {
    if (auto it = m_parameterIndex.find(name); it != m_parameterIndex.end()) {
        const Parameter& existing = m_parameters[static_cast<size_t>(it->second)];
        if (existing.type != type) {
            throw std::invalid_argument("AnimatorController: parameter \"" + std::string(name) + "\" is a " +
                                        ParameterTypeName(existing.type) + ", not a " +
                                        ParameterTypeName(type));
        }
        return it->second;
    }
    // Parameters are only appended, never removed or reordered, so an index held by a condition or
    // a node stays valid.
    const int index = static_cast<int>(m_parameters.size());
    m_parameters.push_back(Parameter{std::string(name), type});
    m_parameterIndex.emplace(std::string(name), index);
    return index;
}

int AnimatorController::AddNode(std::string name, std::shared_ptr<const Clip> clip, float speed) {
    if (m_nodeIndex.contains(name)) {
        throw std::invalid_argument("AnimatorController: a node named \"" + name + "\" already exists");
    }
    const int index = static_cast<int>(m_nodes.size());
    // The map takes its copy of the name here, before the name is moved into the node below.
    m_nodeIndex.emplace(name, index);
    Node node;
    node.name = std::move(name);
    node.clip = std::move(clip);
    node.speed = speed;
    m_nodes.push_back(std::move(node));
    // The new node is also a source for every AnyState transition made so far.
    std::vector<int> candidates;
    // With transitions 0 (AnyState), 1 (from node 0) and 2 (AnyState), the new node starts with
    // {0, 2}.
    for (size_t i = 0; i < m_transitions.size(); ++i) {
        if (m_transitions[i].From() == AnyState) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    // Pushed even when empty, because m_candidates must have an entry at the same index as each
    // node.
    m_candidates.push_back(std::move(candidates));
    return index;
}

void AnimatorController::CheckNode(int node, bool allowAny) const {
    // Where AnyState is not allowed, its value of -1 falls through to the range check and throws.
    if (allowAny && node == AnyState) {
        return;
    }
    if (node < 0 || node >= static_cast<int>(m_nodes.size())) {
        throw std::invalid_argument("AnimatorController: no node with index " + std::to_string(node));
    }
}

void AnimatorController::SetEntryNode(int node) {
    CheckNode(node, false);
    m_entryNode = node;
}

void AnimatorController::AddBehaviour(int node, BehaviourFactory factory) {
    CheckNode(node, false);
    if (!factory) {
        throw std::invalid_argument("AnimatorController: empty behaviour factory");
    }
    m_nodes[static_cast<size_t>(node)].behaviours.push_back(std::move(factory));
}

void AnimatorController::SetSpeedParameter(int node, std::string_view name) {
    // Checked first so that a bad node index does not leave a newly declared parameter behind.
    CheckNode(node, false);
    m_nodes[static_cast<size_t>(node)].speedParameter = Require(name, ParameterType::Float);
}

void AnimatorController::SetCycleOffsetParameter(int node, std::string_view name) {
    CheckNode(node, false);
    m_nodes[static_cast<size_t>(node)].cycleOffsetParameter = Require(name, ParameterType::Float);
}

TransitionBuilder& AnimatorController::AddTransition(int from, int to) {
    CheckNode(from, true);
    CheckNode(to, false);
    const int index = static_cast<int>(m_transitions.size());
    // The builder's constructor is private, so the temporary is made here, inside the friend
    // class, where emplace_back could not make it. Appending to a deque leaves references to
    // earlier elements valid, which callers rely on while chaining.
    m_transitions.push_back(TransitionBuilder(*this, from, to));
    if (from == AnyState) {
        for (auto& candidates : m_candidates) {
            candidates.push_back(index);
        }
    } else {
        m_candidates[static_cast<size_t>(from)].push_back(index);
    }
    return m_transitions.back();
}

int AnimatorController::FindNode(std::string_view name) const {
    auto it = m_nodeIndex.find(name);
    return it == m_nodeIndex.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

} // namespace Tolvane::Engine::Anim
