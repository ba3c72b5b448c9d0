/*
 * Builds tween nodes, keeps them in two lists and drives them once per Update. Each factory makes
 * a node, cleans its duration and passes it to Register, which puts it in m_pending; the next
 * Update moves it to m_active, advances it, and finally retires whatever has ended. Callbacks may
 * create or kill tweens at nearly any point, so new nodes go only to m_pending, and the control
 * functions work on a copied list of matches. Update must not be called from inside a tween
 * callback.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/tween/TweenNodes.h"

#include <stdexcept>

namespace Tolvane::Engine::Tweening {

using detail::TweenNode;

namespace {

// Negative and NaN durations both fail the comparison and become 0, so nodes never receive either.
float CleanDuration(float duration) {
    return duration > 0.0f ? duration : 0.0f;
}

// Clears a flag when the scope ends, also when a callback throws.
class UpdateScope {
public:
    // Sets the flag without looking at its old value, so the caller must have checked for re-entry
    // before building the scope.
    explicit UpdateScope(bool& flag) : m_flag(flag) { m_flag = true; }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    ~UpdateScope() { m_flag = false; }

private:
    // Refers to the engine's own flag, so the scope must not outlive the engine.
    bool& m_flag;
};

} // namespace

TweenEngine::TweenEngine() = default;

TweenEngine::~TweenEngine() {
    // Releasing callbacks destroys their captures, which may make new tweens:
    // take the lists out first and repeat until nothing is left.
    while (!m_active.empty() || !m_pending.empty()) {
        std::vector<std::shared_ptr<TweenNode>> nodes;
        // Both lists are empty before the first Release, so a tween made by a dying capture lands
        // in a fresh list and is picked up by the next round of the loop.
        nodes.swap(m_active);
        nodes.insert(nodes.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
        for (auto& node : nodes) {
            if (node->m_phase == TweenNode::Phase::Live) {
                // Handles can outlive the engine because they share the node. Marking it killed
                // makes them report an inactive tween.
                node->MarkKilled();
            }
            node->Release();
        }
    }
}

// The list and the returned handle share the node. The default time base is written here, after
// the factory has set its own fields, so a later SetUpdate on the handle overrides it. Waiting in
// m_pending is what leaves the caller time to set options before the first advance.
Tween TweenEngine::Register(std::shared_ptr<TweenNode> node) {
    node->m_unscaled = m_defaultUnscaled;
    m_pending.push_back(node);
    return Tween(std::move(node));
}

void TweenEngine::Update(float unscaledDelta, float scaledDelta) {
    if (m_updating) {
        // Thrown before the scope exists, so the outer pass keeps its flag set and its lists
        // untouched.
        throw std::logic_error("TweenEngine::Update: called again from inside a tween callback");
    }
    UpdateScope scope(m_updating);

    // Tweens made since the last update join now. Tweens made during this
    // pass go to m_pending and wait for the next update.
    for (auto& node : m_pending) {
        // A tween added to a sequence since its creation is dropped from the engine's lists here;
        // its sequence advances it instead. Keeping it would advance it twice.
        if (!node->IsNested()) {
            m_active.push_back(std::move(node));
        }
    }
    m_pending.clear();

    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference stays valid through the callbacks because Register never touches m_active,
        // so the vector cannot reallocate during the pass.
        TweenNode& node = *m_active[i];
        // A callback of an earlier node in this pass may have killed or completed this one.
        if (node.m_phase != TweenNode::Phase::Live) {
            continue;
        }
        if (!node.TargetAlive()) {
            node.MarkKilled(); // safe mode: silently, without any callback
            continue;
        }
        // Tested after the target, so a paused tween whose target has died is still dropped.
        if (node.m_paused) {
            continue;
        }
        node.Advance(node.m_unscaled ? unscaledDelta : scaledDelta);
    }

    // Remove what ended, keeping the creation order of the rest.
    size_t kept = 0;
    for (size_t i = 0; i < m_active.size(); ++i) {
        auto& node = m_active[i];
        // The target is tested again because a callback later in the pass may have destroyed the
        // target of a node that was already advanced.
        if (node->m_phase == TweenNode::Phase::Live && node->TargetAlive()) {
            if (kept != i) {
                // Closes the gaps in place. For A, B, C with B ended, C moves from slot 2 to slot
                // 1, kept becomes 2 and the resize drops the last slot.
                m_active[kept] = std::move(node);
            }
            ++kept;
        } else {
            if (node->m_phase == TweenNode::Phase::Live) {
                node->MarkKilled();
            }
            m_retired.push_back(std::move(node));
        }
    }
    m_active.resize(kept);
    // No callback of these can be running now, so their captures can go.
    for (auto& node : m_retired) {
        // Runs only after m_active is compacted, since destroying captures can run foreign code
        // that makes new tweens. Those go to m_pending and wait for the next update.
        node->Release();
    }
    m_retired.clear();
}

// ------------------------------------------------------------ value tweens

template <TweenValue T>
Tween TweenEngine::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
    // T is deduced from `end` alone; type_identity_t keeps the two functions out of deduction, so
    // plain lambdas can be passed.
    auto node = std::make_shared<detail::ValueNode<T>>(std::move(getter), std::move(setter), end);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

// There is no outside value to read: the start is captured by copy, and each new value goes only
// to onValue.
template <TweenValue T>
Tween TweenEngine::Value(const T& from, const T& to, float duration,
                         std::type_identity_t<std::function<void(T)>> onValue) {
    // The value lives in the setter's state; the getter hands out `from`.
    auto node = std::make_shared<detail::ValueNode<T>>([from] { return from; }, std::move(onValue), to);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

// The template bodies live in this .cpp, so other files can link only against the types
// instantiated here. A new value type must be added to the list below.
#define TOLVANE_TWEEN_VALUE_TYPE(T)                                                                          \
    template Tween TweenEngine::To<T>(std::type_identity_t<std::function<T()>>,                              \
                                      std::type_identity_t<std::function<void(T)>>, const T&, float);        \
    template Tween TweenEngine::Value<T>(const T&, const T&, float,                                          \
                                         std::type_identity_t<std::function<void(T)>>);
TOLVANE_TWEEN_VALUE_TYPE(float)
TOLVANE_TWEEN_VALUE_TYPE(Vector2)
TOLVANE_TWEEN_VALUE_TYPE(Vector3)
TOLVANE_TWEEN_VALUE_TYPE(Vector4)
TOLVANE_TWEEN_VALUE_TYPE(Quaternion)
TOLVANE_TWEEN_VALUE_TYPE(Color)
#undef TOLVANE_TWEEN_VALUE_TYPE

Tween TweenEngine::ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                              const Vector3& endEuler, float duration, RotateMode mode) {
    // The end is passed on as Euler angles, not as a quaternion, because (0, 360, 0) and (0, 0, 0)
    // are the same orientation and the full turn would be lost.
    auto node = std::make_shared<detail::RotationNode>(std::move(getter), std::move(setter), endEuler, mode);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

Tween TweenEngine::BlendableBy(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                               const Vector3& by, float duration) {
    auto node = std::make_shared<detail::BlendableMoveNode>(std::move(getter), std::move(setter), by);
    node->m_duration = CleanDuration(duration);
    // The vector is an offset, not an end value, so the node is marked relative without the caller
    // asking for it.
    node->m_relative = true;
    return Register(std::move(node));
}

Tween TweenEngine::BlendableRotationBy(std::function<Quaternion()> getter,
                                       std::function<void(Quaternion)> setter, const Vector3& byEuler,
                                       float duration) {
    auto node = std::make_shared<detail::BlendableRotateNode>(std::move(getter), std::move(setter), byEuler);
    node->m_duration = CleanDuration(duration);
    node->m_relative = true;
    return Register(std::move(node));
}

Tween TweenEngine::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         const Vector3& punch, float duration, int vibrato, float elasticity) {
    auto node = std::make_shared<detail::PunchNode<Vector3>>(
        detail::OffsetTarget<Vector3>{std::move(getter), std::move(setter)}, punch, vibrato, elasticity);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

Tween TweenEngine::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                         const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    auto node = std::make_shared<detail::ShakeNode<Vector3>>(
        detail::OffsetTarget<Vector3>{std::move(getter), std::move(setter)}, strength, vibrato, randomness,
        fadeOut, m_random.NextUInt());
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

Tween TweenEngine::Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        const Vector3& end, float power, int jumps, float duration) {
    auto node = std::make_shared<detail::JumpNode>(std::move(getter), std::move(setter), end, power, jumps);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

Tween TweenEngine::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                        std::vector<Vector3> waypoints, float duration, const PathOptions& options,
                        std::function<void(Quaternion)> rotationSetter) {
    // The options are copied field by field, so a new field in PathOptions has no effect until it
    // is copied here too.
    detail::PathSettings settings;
    settings.closed = options.closed;
    settings.orientToPath = options.orientToPath;
    settings.lookAhead = options.lookAhead;
    settings.subdivisions = options.subdivisions;
    settings.up = options.up;
    auto node = std::make_shared<detail::PathNode>(std::move(getter), std::move(setter),
                                                   std::move(rotationSetter), std::move(waypoints), settings);
    node->m_duration = CleanDuration(duration);
    return Register(std::move(node));
}

Tween TweenEngine::DelayedCall(float delay, std::function<void()> callback, TweenTarget target) {
    auto node = std::make_shared<detail::EmptyNode>();
    // The wait is the tween's duration, not its delay, and the callback is its OnComplete. So Kill
    // drops the call, Kill(true) makes it at once, and a dead target cancels it silently.
    node->m_duration = CleanDuration(delay);
    node->m_ease = Ease::Linear;
    node->m_onComplete = std::move(callback);
    node->m_target = std::move(target);
    return Register(std::move(node));
}

Sequence TweenEngine::CreateSequence(TweenTarget target) {
    auto node = std::make_shared<detail::SequenceNode>();
    node->m_ease = Ease::Linear;
    node->m_target = std::move(target);
    // Register gets a copy of the pointer, and its plain Tween handle is not needed: the same node
    // is wrapped as a Sequence below.
    Register(node);
    return Sequence(std::move(node));
}

// ------------------------------------------------------------------ control

namespace {

using NodeList = std::vector<std::shared_ptr<TweenNode>>;

// The active top-level nodes that match, copied first: completing a tween runs
// callbacks, which may make new tweens and so grow the lists.
template <class Predicate>
NodeList Matching(const NodeList& active, const NodeList& pending, Predicate predicate) {
    // Holds shared pointers, so a matched node stays alive even if a callback drops the last other
    // reference to it. Both lists are searched, so tweens made since the last update are found
    // too.
    NodeList found;
    for (const NodeList* list : {&active, &pending}) {
        for (const auto& node : *list) {
            if (node->IsActive() && !node->IsNested() && predicate(*node)) {
                found.push_back(node);
            }
        }
    }
    return found;
}

} // namespace

int TweenEngine::KillTweensOf(const void* targetKey, bool complete) {
    // A tween without a target has a null key, so a null argument would otherwise match all of
    // those.
    if (targetKey == nullptr) {
        return 0;
    }
    int affected = 0;
    // Takes every top-level node rather than only those with the key, because a sequence with
    // another target may contain tweens of this one.
    const NodeList all = Matching(m_active, m_pending, [](const TweenNode&) { return true; });
    for (const auto& node : all) {
        if (!node->IsActive()) {
            continue; // ended by a callback of one completed before it
        }
        if (node->m_target.key == targetKey) {
            ++affected;
            Tween(node).Kill(complete);
        } else {
            // Only the key is passed on, not `complete`. A sequence that matches itself is killed
            // whole above and counts as one.
            affected += node->KillNested(targetKey);
        }
    }
    return affected;
}

int TweenEngine::KillById(const TweenId& id, bool complete) {
    // Two empty ids compare equal, so without this test an empty id would match every tween that
    // was never given one. The other by-id functions have the same guard.
    if (id.IsEmpty()) {
        return 0;
    }
    const NodeList found = Matching(m_active, m_pending, [&id](const TweenNode& n) { return n.m_id == id; });
    for (const auto& node : found) {
        Tween(node).Kill(complete);
    }
    // Counts the matches found at the start, including any that a callback of an earlier one ended
    // before its turn.
    return static_cast<int>(found.size());
}

int TweenEngine::CompleteById(const TweenId& id) {
    if (id.IsEmpty()) {
        return 0;
    }
    const NodeList found = Matching(m_active, m_pending, [&id](const TweenNode& n) { return n.m_id == id; });
    for (const auto& node : found) {
        // Runs callbacks, which is why the loop goes over the copied list and not over m_active or
        // m_pending.
        node->CompleteNow();
    }
    return static_cast<int>(found.size());
}

int TweenEngine::RewindById(const TweenId& id) {
    if (id.IsEmpty()) {
        return 0;
    }
    const NodeList found = Matching(m_active, m_pending, [&id](const TweenNode& n) { return n.m_id == id; });
    for (const auto& node : found) {
        // Rewinding also pauses, so PlayById with the same id is needed to start these tweens
        // again.
        node->RewindNow();
    }
    return static_cast<int>(found.size());
}

int TweenEngine::PauseById(const TweenId& id) {
    if (id.IsEmpty()) {
        return 0;
    }
    const NodeList found = Matching(m_active, m_pending, [&id](const TweenNode& n) { return n.m_id == id; });
    for (const auto& node : found) {
        // Sets the flag directly. Matching has already left out ended and nested nodes, the same
        // two cases that Tween::Pause ignores.
        node->m_paused = true;
    }
    return static_cast<int>(found.size());
}

int TweenEngine::PlayById(const TweenId& id) {
    if (id.IsEmpty()) {
        return 0;
    }
    const NodeList found = Matching(m_active, m_pending, [&id](const TweenNode& n) { return n.m_id == id; });
    for (const auto& node : found) {
        node->m_paused = false;
    }
    return static_cast<int>(found.size());
}

void TweenEngine::KillAll(bool complete) {
    // The list is fixed before the first kill, so tweens created by completion callbacks during
    // the loop survive.
    const NodeList all = Matching(m_active, m_pending, [](const TweenNode&) { return true; });
    for (const auto& node : all) {
        Tween(node).Kill(complete);
    }
}

void TweenEngine::KillList(std::vector<Tween>& tweens) {
    for (const Tween& tween : tweens) {
        // Kills without completing, so no tween callback runs while the caller's vector is being
        // walked. Handles that are already inactive are skipped by Kill itself.
        tween.Kill();
    }
    tweens.clear();
}

bool TweenEngine::IsTweening(const void* targetKey) const {
    if (targetKey == nullptr) {
        return false;
    }
    for (const auto* list : {&m_active, &m_pending}) {
        for (const auto& node : *list) {
            // Nested nodes are left to their sequence, which is asked through HasTarget, so a
            // tween still waiting in m_pending after being added to one is not examined on its
            // own.
            if (!node->IsNested() && node->HasTarget(targetKey)) {
                return true;
            }
        }
    }
    return false;
}

size_t TweenEngine::ActiveCount() const {
    size_t count = 0;
    for (const auto* list : {&m_active, &m_pending}) {
        for (const auto& node : *list) {
            // Ended nodes stay in m_active until the end of the update, so a call from a callback
            // must filter them out. Paused tweens count, and a sequence counts as one.
            if (node->IsActive() && !node->IsNested()) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace Tolvane::Engine::Tweening
