/*
 * Each handle wraps a shared node, and every option, command and query here reads or writes that
 * node, so all copies of a handle see the same change. Option setters test only for a null node
 * and return the handle, which is what makes chaining work on an empty handle too. Pause, Play and
 * Kill also look at whether the node is active or nested, while Complete and Rewind leave such
 * decisions to the node. The Sequence part turns Append, Join and Insert into a start time and
 * hands it to the sequence node.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <limits>

namespace Tolvane::Engine::Tweening {

using detail::TweenNode;

Tween Tween::SetEase(Ease ease) const {
    if (m_node) {
        m_node->m_ease = ease;
        // The last SetEase call wins: without this reset, a curve set earlier would stay stored
        // beside the new ease.
        m_node->m_customEase = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(EaseFunction curve) const {
    if (m_node) {
        m_node->m_customEase = std::move(curve);
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (m_node) {
        // Written as a "greater than zero" test so that NaN, like a negative delay, becomes 0.
        m_node->m_delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (m_node) {
        // Any negative count is stored as -1, so -5 also means endless. A 0 is stored as it is.
        m_node->m_loops = count < 0 ? -1 : count;
        m_node->m_loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (m_node) {
        m_node->m_relative = relative;
    }
    return *this;
}

Tween Tween::SetUpdate(bool useUnscaledTime) const {
    if (m_node) {
        m_node->m_unscaled = useUnscaledTime;
    }
    return *this;
}

Tween Tween::SetId(TweenId id) const {
    if (m_node) {
        m_node->m_id = std::move(id);
    }
    return *this;
}

Tween Tween::SetTarget(TweenTarget target) const {
    if (m_node) {
        m_node->m_target = std::move(target);
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    if (m_node) {
        m_node->m_onStart = std::move(callback);
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (m_node) {
        m_node->m_onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (m_node) {
        m_node->m_onStepComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (m_node) {
        m_node->m_onComplete = std::move(callback);
    }
    return *this;
}

Tween Tween::OnWaypoint(std::function<void(int)> callback) const {
    if (m_node) {
        m_node->m_onWaypoint = std::move(callback);
    }
    return *this;
}

Tween Tween::Pause() const {
    // IsActive also covers the null node, so it must be tested before m_node is dereferenced.
    if (IsActive() && !m_node->IsNested()) {
        m_node->m_paused = true;
    }
    return *this;
}

Tween Tween::Play() const {
    if (IsActive() && !m_node->IsNested()) {
        m_node->m_paused = false;
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (!IsActive()) {
        return;
    }
    // A nested tween is never completed from here: even with `complete` set it goes straight to
    // the plain kill below.
    if (complete && !m_node->IsNested()) {
        m_node->CompleteNow();
        if (m_node->m_request == TweenNode::Request::Complete) {
            return; // it is inside its own callbacks; it completes (and ends) right after them
        }
    }
    // CompleteNow may already have ended the node; the phase test keeps that result from being
    // overwritten with a kill.
    if (m_node->m_phase == TweenNode::Phase::Live) {
        m_node->MarkKilled();
    }
}

void Tween::Complete() const {
    if (m_node) {
        m_node->CompleteNow();
    }
}

void Tween::Rewind() const {
    if (m_node) {
        m_node->RewindNow();
    }
}

bool Tween::IsActive() const {
    return m_node && m_node->IsActive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !m_node->m_paused;
}

bool Tween::IsComplete() const {
    return m_node && m_node->m_phase == TweenNode::Phase::Completed;
}

bool Tween::HasStarted() const {
    return m_node && m_node->m_started;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!m_node) {
        return 0.0f;
    }
    // m_total includes the delay, so during the delay the difference is negative and is reported
    // as 0.
    const double played = std::max(0.0, m_node->m_total - m_node->m_delay);
    if (includeLoops || m_node->m_duration <= 0.0) {
        return static_cast<float>(played);
    }
    if (m_node->m_finished) {
        return static_cast<float>(m_node->m_duration);
    }
    // Subtracts the time of the earlier plays. With a delay of 0.5, a duration of 2, m_total 5.5
    // and m_loop 2, played is 5 and the result is 5 - 4 = 1.
    return static_cast<float>(std::clamp(played - static_cast<double>(m_node->m_loop) * m_node->m_duration,
                                         0.0, m_node->m_duration));
}

float Tween::Duration(bool includeLoops) const {
    if (!m_node) {
        return 0.0f;
    }
    if (!includeLoops) {
        return static_cast<float>(m_node->m_duration);
    }
    const int loops = m_node->EffectiveLoops();
    // A negative loop count means endless. Otherwise 3 plays of 0.5 seconds give 1.5.
    return loops < 0 ? std::numeric_limits<float>::infinity()
                     : static_cast<float>(m_node->m_duration * loops);
}

int Tween::CompletedLoops() const {
    if (!m_node) {
        return 0;
    }
    if (m_node->m_finished) {
        return m_node->EffectiveLoops();
    }
    // m_loop is compared as a 64-bit value and capped before the cast, so a long-running endless
    // tween cannot overflow int.
    return static_cast<int>(std::min<std::int64_t>(m_node->m_loop, std::numeric_limits<int>::max()));
}

float Tween::Delay() const {
    return m_node ? m_node->m_delay : 0.0f;
}

// ------------------------------------------------------------------ sequence

Sequence Sequence::From(const Tween& tween) {
    // This check is what makes the unchecked cast in Node valid: a handle to any other kind of
    // tween yields an empty Sequence.
    if (tween.m_node && tween.m_node->IsSequence()) {
        return Sequence(tween.m_node);
    }
    return {};
}

detail::SequenceNode* Sequence::Node() const {
    // Unchecked cast: a Sequence must only ever hold a sequence node or null. Callers test m_node
    // first, because a null node comes back as a null pointer.
    return static_cast<detail::SequenceNode*>(m_node.get());
}

Sequence Sequence::Append(const Tween& tween) const {
    if (m_node) {
        Node()->Add(Node()->End(), tween.m_node);
    }
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    if (m_node) {
        // Reuses the start time of the last added tween: after an Insert at 2, Join passes 2 as
        // well.
        Node()->Add(Node()->LastStart(), tween.m_node);
    }
    return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    if (m_node) {
        Node()->Add(time, tween.m_node);
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (m_node) {
        Node()->AppendInterval(seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (m_node) {
        Node()->PrependInterval(seconds);
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (m_node) {
        Node()->AddCallback(Node()->End(), std::move(callback));
    }
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback) const {
    if (m_node) {
        Node()->AddCallback(time, std::move(callback));
    }
    return *this;
}

} // namespace Tolvane::Engine::Tweening
