/*
 * Steps one animator through its controller's graph and turns parameters, time and Play requests
 * into node switches, sampled clips, callbacks and events. Tick drives it: it enters the first
 * node or advances the current one, then tries the transitions, then runs any Play request the
 * callbacks left behind. Nearly every path that changes the node ends in EnterNode, and SwitchTo
 * puts ExitNode before it. The busy flag is shared by all of this: while it is set, Request only
 * stores a pending play, Tick returns at once and SetController throws. Callbacks may also end the
 * animator's life, so IsAlive is asked again after they run.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace Tolvane::Engine::Anim {

namespace {

// How many Play requests made by callbacks one switch may chain before the
// rest is dropped (a pair of nodes that keep playing each other).
constexpr int kMaxChainedPlays = 16;

// Used with int and float values alike. Equals and NotEqual compare floats exactly, with no
// tolerance, so a float that was computed in steps may miss its target.
template <class T> bool Compare(T value, CompareOp op, T against) {
    switch (op) {
    case CompareOp::Greater:
        return value > against;
    case CompareOp::Less:
        return value < against;
    case CompareOp::Equals:
        return value == against;
    case CompareOp::NotEqual:
        return value != against;
    }
    return false;
}

} // namespace

// Marks the animator as running its own update or switch, so that Play made
// by a callback waits for the switch to complete and Tick does not re-enter.
class Animator::BusyScope {
public:
    explicit BusyScope(Animator& animator) : m_animator(animator), m_previous(animator.m_busy) {
        animator.m_busy = true;
    }
    // Puts back the earlier value instead of false, so an inner scope cannot clear the flag of an
    // outer one. As a destructor it also does so when a callback throws.
    ~BusyScope() { m_animator.m_busy = m_previous; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Animator& m_animator;
    bool m_previous;
};

Animator::Animator() = default;

// The system refers to this object while it is registered, so it has to be told before the memory
// goes. The pointer is null when the animator was never enabled.
Animator::~Animator() {
    if (m_system != nullptr) {
        m_system->Unregister(*this);
    }
}

void Animator::OnEnable() {
    InstallAnimatorSystem(GetScene()).Register(*this);
}

// Only the updates stop here. The node, its time, the parameters and a running fade are kept, so
// enabling again continues from the same point without new enter callbacks.
void Animator::OnDisable() {
    if (m_system != nullptr) {
        m_system->Unregister(*this);
    }
}

void Animator::Warn(const std::string& message) const {
    const std::string line = "Animator \"" + GetObject().Name() + "\": " + message;
    if (auto* logger = GetScene().TryService<Logger>()) {
        logger->Write(LogLevel::Warning, line, &GetObject());
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// ---- controller and parameters ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The callers up the stack still use the controller's nodes and transitions by reference, so
    // replacing it under them would leave those references dangling.
    if (m_busy) {
        throw std::logic_error("Animator: SetController called from the animator's own callback");
    }
    // The exit callbacks must run while the old controller, values and behaviours are still in
    // place. A Play they request holds a node index of the old graph, so it is thrown away.
    if (m_controller && m_current >= 0) {
        BusyScope busy(*this);
        ExitNode();
        m_pendingPlay.reset();
    }
    m_controller = std::move(controller);
    // With -1 the next Tick enters a node instead of advancing one. The start node is cleared too,
    // so a Play meant to choose the first node has to come after SetController.
    m_current = -1;
    m_startNode = -1;
    m_startNormalized = 0.0f;
    m_startFade = 0.0f;
    m_time = 0.0;
    m_binding = ClipBinding();
    m_fadeDuration = 0.0f;
    m_fadeElapsed = 0.0f;
    m_values.clear();
    m_ownBehaviours.clear();
    if (m_controller) {
        m_values.assign(m_controller->Parameters().size(), Value{});
        // The factories are run for each animator, so animators sharing one controller each have
        // their own behaviour objects. The outer vector is indexed by node.
        m_ownBehaviours.resize(m_controller->Nodes().size());
        for (size_t n = 0; n < m_controller->Nodes().size(); ++n) {
            for (const auto& factory : m_controller->Nodes()[n].behaviours) {
                m_ownBehaviours[n].push_back(factory());
            }
        }
    }
    // Attached behaviours outlive a change of controller, but their node indexes belong to the old
    // graph and are looked up again by name.
    ResolveAttached();
}

Animator::Value* Animator::Slot(std::string_view name, ParameterType type, const char* operation) {
    return const_cast<Value*>(std::as_const(*this).Slot(name, type, operation));
}

// The shared lookup behind the setters and getters. On failure it warns and returns null, which
// setters ignore and getters turn into false or 0. The pointer leads into m_values and holds only
// until the next SetController.
const Animator::Value* Animator::Slot(std::string_view name, ParameterType type,
                                      const char* operation) const {
    if (!m_controller) {
        Warn(std::string(operation) + "(\"" + std::string(name) + "\") with no controller");
        return nullptr;
    }
    const int index = m_controller->FindParameter(name);
    if (index < 0) {
        Warn(std::string(operation) + ": no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const ParameterType actual = m_controller->Parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        Warn(std::string(operation) + ": parameter \"" + std::string(name) + "\" is a " +
             ParameterTypeName(actual) + ", not a " + ParameterTypeName(type));
        return nullptr;
    }
    // m_values runs parallel to the controller's Parameters(), so one index serves both.
    return &m_values[static_cast<size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Slot(name, ParameterType::Trigger, "SetTrigger")) {
        v->b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Slot(name, ParameterType::Trigger, "ResetTrigger")) {
        v->b = false;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Slot(name, ParameterType::Bool, "SetBool")) {
        v->b = value;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Slot(name, ParameterType::Int, "SetInteger")) {
        v->i = value;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Slot(name, ParameterType::Float, "SetFloat")) {
        v->f = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Slot(name, ParameterType::Bool, "GetBool");
    return v != nullptr && v->b;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Slot(name, ParameterType::Int, "GetInteger");
    return v != nullptr ? v->i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Slot(name, ParameterType::Float, "GetFloat");
    return v != nullptr ? v->f : 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Slot(name, ParameterType::Trigger, "IsTriggerSet");
    return v != nullptr && v->b;
}

bool Animator::HasParameter(std::string_view name) const {
    return m_controller && m_controller->FindParameter(name) >= 0;
}

// ---- behaviours ----

void Animator::AddBehaviour(std::string_view nodeName, StateBehaviour* behaviour) {
    if (behaviour == nullptr) {
        return;
    }
    Attached a;
    a.nodeName = std::string(nodeName);
    a.behaviour = behaviour;
    // The life token lets RunCallbacks notice that a component is gone without touching the
    // component itself.
    if (auto* component = dynamic_cast<Component*>(behaviour)) {
        a.life = component->Life();
    }
    // Without a controller the node stays -1, which matches no node, until SetController resolves
    // the name. Attaching to the node that is already current does not call its enter callback.
    if (m_controller) {
        a.node = m_controller->FindNode(nodeName);
        if (a.node < 0) {
            Warn("AddBehaviour: no node \"" + a.nodeName + "\"");
        }
    }
    m_attached.push_back(std::move(a));
}

// Clears every entry of this behaviour, whichever node it was attached to. While busy the entries
// stay in the list as nulls, because RunCallbacks may be walking it by index.
void Animator::RemoveBehaviour(StateBehaviour* behaviour) {
    for (auto& a : m_attached) {
        if (a.behaviour == behaviour) {
            a.behaviour = nullptr; // dropped from the list when no callback is running
        }
    }
    if (!m_busy) {
        std::erase_if(m_attached, [](const Attached& a) { return a.behaviour == nullptr; });
    }
}

void Animator::ResolveAttached() {
    for (auto& a : m_attached) {
        a.node = m_controller ? m_controller->FindNode(a.nodeName) : -1;
        if (m_controller && a.node < 0 && a.behaviour != nullptr) {
            Warn("AddBehaviour: no node \"" + a.nodeName + "\"");
        }
    }
}

void Animator::RunCallbacks(int node, bool enter) {
    // Taken once, before any callback, so all of them see the same state. On exit m_current is
    // still the node being left; on enter it is already the new one.
    const StateInfo info = CurrentStateInfo();
    const auto call = [&](StateBehaviour& b) {
        if (enter) {
            b.OnStateEnter(*this, info, 0);
        } else {
            b.OnStateExit(*this, info, 0);
        }
    };
    for (const auto& own : m_ownBehaviours[static_cast<size_t>(node)]) {
        call(*own);
        if (!IsAlive()) {
            return;
        }
    }
    // By index: a callback may attach more behaviours (they join in from the next switch).
    const size_t count = m_attached.size();
    for (size_t i = 0; i < count; ++i) {
        const Attached& a = m_attached[i];
        if (a.node != node || a.behaviour == nullptr || (a.life && !a.life->alive)) {
            continue;
        }
        call(*a.behaviour);
        if (!IsAlive()) {
            return;
        }
    }
}

// ---- current node ----

const Node* Animator::CurrentNodeData() const {
    if (!m_controller || m_current < 0) {
        return nullptr;
    }
    return &m_controller->GetNode(m_current);
}

std::string_view Animator::CurrentNodeName() const {
    const Node* node = CurrentNodeData();
    return node != nullptr ? std::string_view(node->name) : std::string_view();
}

float Animator::ClipLength() const {
    const Node* node = CurrentNodeData();
    return (node != nullptr && node->clip) ? node->clip->Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    if (m_current < 0) {
        return 0.0f;
    }
    const float length = ClipLength();
    // The time is not wrapped: 3 seconds into a 2 second looping clip gives 1.5. A node with no
    // clip, or one of zero length, counts as finished and gives 1.
    return length > 0.0f ? static_cast<float>(m_time / length) : 1.0f;
}

StateInfo Animator::CurrentStateInfo() const {
    return StateInfo{m_current, CurrentNodeName(), NormalizedTime(), ClipLength()};
}

// The factors multiply: a node speed of 2, a parameter at 0.5 and an animator speed of 3 give 3.
float Animator::NodeSpeed(const Node& node) const {
    float speed = node.speed;
    if (node.speedParameter >= 0) {
        speed *= m_values[static_cast<size_t>(node.speedParameter)].f;
    }
    return speed * m_speed;
}

// ---- update ----

void Animator::Tick(float dt) {
    if (!m_controller || m_controller->Nodes().empty() || m_busy || !IsAlive()) {
        return;
    }
    BusyScope busy(*this);
    if (m_current < 0) {
        const int entry = m_startNode >= 0 ? m_startNode : m_controller->EntryNode();
        EnterNode(entry, m_startNormalized, m_startFade);
    } else {
        Advance(dt);
    }
    // A Play requested by a callback or event handler takes precedence over the transitions. They
    // are skipped, so no trigger is consumed for a switch that would be replaced at once.
    if (IsAlive() && !m_pendingPlay) {
        EvaluateTransitions();
    }
    RunPendingPlays();
}

void Animator::Advance(float dt) {
    const Node* node = CurrentNodeData();
    if (node == nullptr || dt <= 0.0f) {
        return;
    }
    if (m_fadeDuration > 0.0f) {
        // The fade follows the animator's speed but not the node's, so a slow node still blends in
        // on time. At animator speed 0 it stands still.
        m_fadeElapsed += dt * m_speed;
        if (m_fadeElapsed >= m_fadeDuration) {
            m_fadeDuration = 0.0f;
            m_fadeElapsed = 0.0f;
        }
    }
    const float step = dt * NodeSpeed(*node);
    const double from = m_time;
    // A node speed parameter can make the step zero or negative. The time then holds, and the
    // event window from `from` to the same time is empty, so nothing fires twice.
    if (step > 0.0f) {
        m_time += step;
    }
    Sample();
    FireEvents(from, m_time, false);
}

void Animator::Sample() {
    const Node* node = CurrentNodeData();
    if (node == nullptr || !node->clip) {
        return;
    }
    // With a fade of 0.2 seconds and 0.05 elapsed the weight is 0.25. On entry it is 0, and
    // without a fade it is 1.
    const float weight = m_fadeDuration > 0.0f ? std::min(m_fadeElapsed / m_fadeDuration, 1.0f) : 1.0f;
    m_binding.Apply(node->clip->LocalTime(static_cast<float>(m_time)), weight);
}

void Animator::EnterNode(int node, float normalizedTime, float fade) {
    m_current = node;
    ++m_serial;
    const Node& data = m_controller->GetNode(node);
    const float length = data.clip ? data.clip->Length() : 0.0f;
    float start = normalizedTime;
    if (data.cycleOffsetParameter >= 0) {
        start += m_values[static_cast<size_t>(data.cycleOffsetParameter)].f;
    }
    // Turns the normalized start into seconds: 0.25 plus a cycle offset of 0.5 in a 2 second clip
    // starts at 1.5. A negative sum starts at 0.
    m_time = std::max(0.0, static_cast<double>(start) * length);
    m_binding = data.clip ? ClipBinding(*data.clip, GetObject()) : ClipBinding();
    m_fadeDuration = data.clip ? fade : 0.0f;
    m_fadeElapsed = 0.0f;
    // The pose to blend from must be captured before Sample applies the new clip for the first
    // time.
    if (m_fadeDuration > 0.0f) {
        m_binding.CapturePose();
    }
    Sample();
    const std::uint64_t serial = m_serial;
    RunCallbacks(node, true);
    if (IsAlive() && serial == m_serial) {
        // The window is a single instant with its start included, so an event exactly at the start
        // time fires now. Advance leaves its start out and will not fire it again.
        FireEvents(m_time, m_time, true);
    }
}

void Animator::ExitNode() {
    if (m_current >= 0) {
        RunCallbacks(m_current, false);
    }
}

void Animator::SwitchTo(int node, float normalizedTime, float fade) {
    ExitNode();
    if (IsAlive()) {
        EnterNode(node, normalizedTime, fade);
    }
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on its
// exit time alone.
bool Animator::ConditionsHold(const TransitionBuilder& transition) const {
    for (const Condition& c : transition.Conditions()) {
        const Value& v = m_values[static_cast<size_t>(c.parameter)];
        switch (c.type) {
        case ParameterType::Trigger:
            if (!v.b) {
                return false;
            }
            break;
        case ParameterType::Bool:
            if (v.b != c.boolValue) {
                return false;
            }
            break;
        case ParameterType::Int:
            if (!Compare(v.i, c.op, c.intValue)) {
                return false;
            }
            break;
        case ParameterType::Float:
            if (!Compare(v.f, c.op, c.floatValue)) {
                return false;
            }
            break;
        }
    }
    return true;
}

void Animator::EvaluateTransitions() {
    const auto& transitions = m_controller->Transitions();
    for (int index : m_controller->TransitionsFrom(m_current)) {
        const TransitionBuilder& t = transitions[static_cast<size_t>(index)];
        // Without this, an AnyState transition whose conditions stay true would enter its own
        // target again on every update.
        if (t.From() == AnyState && !t.CanTransitionToSelfValue() && t.To() == m_current) {
            continue;
        }
        // Because the normalized time is not wrapped, an exit time of 2 on a looping clip waits
        // for two full passes. A node without a clip reads 1, so exit times up to 1 are already
        // met.
        if (t.HasExitTime() && NormalizedTime() < t.ExitTimeValue()) {
            continue;
        }
        if (!ConditionsHold(t)) {
            continue;
        }
        // Consumed before the callbacks run, so that a callback may set the trigger again.
        for (const Condition& c : t.Conditions()) {
            if (c.type == ParameterType::Trigger) {
                m_values[static_cast<size_t>(c.parameter)].b = false;
            }
        }
        SwitchTo(t.To(), 0.0f, t.DurationValue());
        return;
    }
}

void Animator::RunPendingPlays() {
    for (int chained = 0; m_pendingPlay && chained < kMaxChainedPlays; ++chained) {
        // Copied and cleared first, so that a request left after the switch is known to come from
        // its callbacks.
        const PendingPlay play = *m_pendingPlay;
        m_pendingPlay.reset();
        if (!IsAlive()) {
            return;
        }
        if (m_current < 0) {
            EnterNode(play.node, play.normalizedTime, play.fade);
        } else {
            SwitchTo(play.node, play.normalizedTime, play.fade);
        }
    }
    if (m_pendingPlay) {
        m_pendingPlay.reset();
        Warn("Play requests made by enter/exit callbacks keep following each other; the last one is dropped");
    }
    // No callback is running here: behaviours removed during the switch can go.
    std::erase_if(m_attached, [](const Attached& a) { return a.behaviour == nullptr; });
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
    const Node* node = CurrentNodeData();
    if (node == nullptr || !node->clip || node->clip->Events().empty()) {
        return;
    }
    const Clip& clip = *node->clip;
    const double length = clip.Length();
    // Start excluded, end included: consecutive updates share a border time, and an event on it
    // fires in the earlier one only.
    const auto inWindow = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    std::vector<const std::string*> due;
    if (!clip.Looping() || length <= 0.0) {
        for (const auto& e : clip.Events()) {
            if (inWindow(e.time)) {
                due.push_back(&e.name);
            }
        }
    } else {
        // An event at time e of pass k stands at k × length + e (e may equal
        // the length: the end of pass k, distinct from an event at 0 of pass k + 1).
        const auto last = static_cast<long long>(std::floor(to / length));
        auto first = static_cast<long long>(std::floor(from / length));
        // For a 1 second clip going from 0.9 to 1.2, passes 0 and 1 are searched, so events at
        // 0.95 and 0.1 both fire. For a step from 0 to 1000 the search starts at pass 745, which
        // leaves 256 passes.
        first = std::max({first, last - kMaxEventPassesPerUpdate + 1, 0LL});
        for (long long k = first; k <= last; ++k) {
            for (const auto& e : clip.Events()) {
                if (inWindow(static_cast<double>(k) * length + e.time)) {
                    due.push_back(&e.name);
                }
            }
        }
    }
    const std::uint64_t serial = m_serial;
    for (const std::string* name : due) {
        // A handler that left the node (or asked to) ends the old node's events.
        if (!IsAlive() || serial != m_serial || m_pendingPlay) {
            return;
        }
        OnAnimationEvent.Invoke(*name);
        // Play from one listener does not stop the others from getting this event; the check above
        // runs only between events. Disabled components are passed over, while a listener that is
        // no component is called regardless.
        for (AnimationEventListener* listener : GetObject().GetComponents<AnimationEventListener>()) {
            if (!IsAlive()) {
                return;
            }
            auto* component = dynamic_cast<Component*>(listener);
            if (component == nullptr || component->Enabled()) {
                listener->ReceiveAnimationEvent(*name);
            }
        }
    }
}

// ---- direct play ----

void Animator::Request(std::string_view nodeName, float normalizedTime, float fade) {
    if (!m_controller) {
        Warn("Play(\"" + std::string(nodeName) + "\") with no controller");
        return;
    }
    const int node = m_controller->FindNode(nodeName);
    if (node < 0) {
        Warn("Play: no node \"" + std::string(nodeName) + "\"");
        return;
    }
    // Tested before anything is switched, since a direct switch here would run inside the
    // callbacks of another. Only one request is stored, so a later one replaces it.
    if (m_busy) {
        m_pendingPlay = PendingPlay{node, normalizedTime, fade};
        return;
    }
    if (m_current < 0) {
        m_startNode = node;
        m_startNormalized = normalizedTime;
        m_startFade = fade;
        return;
    }
    BusyScope busy(*this);
    SwitchTo(node, normalizedTime, fade);
    RunPendingPlays();
}

void Animator::Play(std::string_view nodeName, float normalizedTime) {
    Request(nodeName, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view nodeName, float duration, float normalizedTime) {
    // A negative duration becomes 0, which is the same as Play: the new clip applies at full
    // weight from the start.
    Request(nodeName, normalizedTime, std::max(duration, 0.0f));
}

} // namespace Tolvane::Engine::Anim
