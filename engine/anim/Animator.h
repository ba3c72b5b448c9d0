// The component that runs an AnimatorController graph on its scene object and plays the nodes' clips.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine::Anim {

class AnimatorSystem;

// Runs a state graph: keeps the parameter values of this copy, stands in one
// node at a time, plays that node's clip on the object's tree and raises its
// events.
//
// Each update (the scene's state-graph stage, after Update, routines and
// tweens; see AnimatorSystem), in this order:
//   1. The first update enters the entry node (or the node given to Play
//      before it): the clip is sampled at its start, the node's enter
//      callbacks run, then the events at the start time fire. Later updates
//      advance the clip by the frame's delta (game time, or unscaled time
//      with SetUnscaledTime) × Speed() × the node's speed, sample it and fire
//      each event passed, once per pass.
//   2. The transitions from the current node and from AnyState are tried in
//      the order they were added; the first whose conditions hold is taken
//      (at most one per update): its triggers are cleared, the old node's exit
//      callbacks run, then the new node is entered as in step 1. A trigger no
//      transition uses stays set.
//
// A parameter name the controller does not declare (or of another type) is
// reported as a warning through the scene's Logger and otherwise ignored.
// Parameters may be set before the first update; that update already tries
// the entry node's transitions.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Runs the graph from its entry node on the next update. If a node of the
    // previous graph was entered, its exit callbacks run first. Parameters start
    // at their defaults. Not allowed inside this animator's own callbacks.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The node actually entered: -1 and "" before the first update.
    int CurrentNode() const { return m_current; }
    std::string_view CurrentNodeName() const;
    // The current node's play position (see StateInfo::normalizedTime).
    float NormalizedTime() const;
    StateInfo CurrentStateInfo() const;
    // True while a crossfade into the current node is blending.
    bool IsInTransition() const { return m_fadeDuration > 0.0f; }

    // Lets `behaviour` (for example a game component standing for a state)
    // receive the enter and exit of node `nodeName`, after the node's own
    // behaviours. Not owned: a behaviour that is also a Component is skipped
    // once destroyed; any other must be removed before it goes away.
    void AddBehaviour(std::string_view nodeName, StateBehaviour* behaviour);
    void RemoveBehaviour(StateBehaviour* behaviour);

    // Leaves the current node (exit callbacks) and enters `nodeName` at
    // `normalizedTime`, without waiting for a transition. Before the first
    // update it only chooses the node that update enters. Inside a callback of
    // this animator it takes effect once the running switch is complete.
    void Play(std::string_view nodeName, float normalizedTime = 0.0f);
    // As Play, blending the new clip's transform tracks in over `duration` seconds.
    void CrossFade(std::string_view nodeName, float duration, float normalizedTime = 0.0f);

    // Raised for each clip event by name, before the AnimationEventListener
    // components of this object are called.
    Event<std::string_view> OnAnimationEvent;

    // Playback on unscaled (real) time instead of game time.
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }
    bool UnscaledTime() const { return m_unscaledTime; }
    // Multiplies every node's speed (not below 0).
    void SetSpeed(float speed) { m_speed = speed < 0.0f ? 0.0f : speed; }
    float Speed() const { return m_speed; }

    // One update of `dt` seconds (see above). The scene's state-graph stage
    // calls it for every active, enabled animator; tests may call it directly.
    void Tick(float dt);

    // Upper bound of loop passes whose events one update fires (a huge step
    // over a short looping clip fires those of the last passes only).
    static constexpr int kMaxEventPassesPerUpdate = 256;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct Value {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    struct Attached {
        std::string nodeName;
        int node = -1;
        StateBehaviour* behaviour = nullptr;
        LifeTokenPtr life; // set when the behaviour is a component
    };
    struct PendingPlay {
        int node;
        float normalizedTime;
        float fade;
    };
    class BusyScope;

    // The parameter slot for `name` when it exists with `type`; logs otherwise.
    Value* Slot(std::string_view name, ParameterType type, const char* operation);
    const Value* Slot(std::string_view name, ParameterType type, const char* operation) const;
    void Warn(const std::string& message) const;
    void Request(std::string_view nodeName, float normalizedTime, float fade);

    const Node* CurrentNodeData() const;
    float ClipLength() const;
    float NodeSpeed(const Node& node) const;
    void Advance(float dt);
    void Sample();
    void EnterNode(int node, float normalizedTime, float fade);
    void ExitNode();
    void SwitchTo(int node, float normalizedTime, float fade);
    void RunCallbacks(int node, bool enter);
    bool ConditionsHold(const TransitionBuilder& transition) const;
    void EvaluateTransitions();
    void RunPendingPlays();
    void FireEvents(double from, double to, bool includeFrom);
    void ResolveAttached();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Value> m_values;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> m_ownBehaviours; // per node, from the factories
    std::vector<Attached> m_attached;
    int m_current = -1;
    int m_startNode = -1; // node the first update enters (-1: the controller's entry)
    float m_startNormalized = 0.0f;
    float m_startFade = 0.0f;
    double m_time = 0.0;        // seconds played in the current node (clip time, unwrapped)
    std::uint64_t m_serial = 0; // counts node entries
    ClipBinding m_binding;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    std::optional<PendingPlay> m_pendingPlay;
    bool m_busy = false;
    bool m_unscaledTime = false;
    float m_speed = 1.0f;
    AnimatorSystem* m_system = nullptr;
    size_t m_systemSlot = 0;
};

} // namespace Tolvane::Engine::Anim
