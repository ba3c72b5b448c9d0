#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvane::Engine::Tweening::detail {

namespace {

// Sets a flag for the duration of a scope (restoring the previous value, so
// nested uses are harmless).
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    ~FlagScope() { m_flag = m_previous; }

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

bool TweenNode::GotoForward(double total) {
    if (Interrupted() || m_finished) {
        return false;
    }
    FlagScope busy(m_busy);
    m_total = total;
    if (!m_started) {
        if (total < m_delay) {
            return false;
        }
        m_started = true;
        if (!m_initialized) {
            m_initialized = true;
            Initialize();
        }
        if (!Fire(m_onStart)) {
            return false;
        }
    }

    const int loops = EffectiveLoops();
    const double duration = m_duration;

    // An endless loop of zero length: one play per update.
    if (duration <= 0.0 && loops < 0) {
        if (m_zeroPassDone) {
            ++m_loop;
            BeginLoop(m_loop);
            if (Interrupted()) {
                return false;
            }
        }
        m_zeroPassDone = true;
        Evaluate(m_loop, 0.0, false);
        if (Interrupted() || !Fire(m_onUpdate)) {
            return false;
        }
        Fire(m_onStepComplete);
        return false;
    }

    const double played = total - m_delay;
    std::int64_t targetLoop = 0;
    double targetPosition = 0.0;
    bool finished = false;
    if (duration <= 0.0) {
        targetLoop = loops - 1;
        finished = true;
    } else {
        // Usual case: still inside the current play (no division needed).
        const double inCurrent = played - static_cast<double>(m_loop) * duration;
        if (inCurrent >= 0.0 && inCurrent < duration) {
            targetLoop = m_loop;
            targetPosition = inCurrent;
        } else {
            const double plays = played / duration;
            if (loops >= 0 && plays >= static_cast<double>(loops)) {
                targetLoop = loops - 1;
                targetPosition = duration;
                finished = true;
            } else {
                targetLoop = static_cast<std::int64_t>(std::floor(plays));
                targetPosition =
                    std::clamp(played - static_cast<double>(targetLoop) * duration, 0.0, duration);
            }
        }
    }

    // Finish each play that this step passes over.
    while (m_loop < targetLoop) {
        const double reached = Evaluate(m_loop, duration, false);
        if (Interrupted()) {
            return false;
        }
        if (reached < duration) {
            m_total = m_delay + static_cast<double>(m_loop) * duration + reached;
            Fire(m_onUpdate);
            return false;
        }
        if (!Fire(m_onStepComplete)) {
            return false;
        }
        ++m_loop;
        BeginLoop(m_loop);
        if (Interrupted()) {
            return false;
        }
    }

    const double reached = Evaluate(m_loop, targetPosition, false);
    if (Interrupted()) {
        return false;
    }
    if (reached < targetPosition) {
        m_total = m_delay + static_cast<double>(m_loop) * duration + reached;
        Fire(m_onUpdate);
        return false;
    }
    if (!Fire(m_onUpdate)) {
        return false;
    }
    if (finished) {
        m_finished = true;
        if (!Fire(m_onStepComplete)) {
            return false;
        }
        Fire(m_onComplete);
        return true;
    }
    return false;
}

void TweenNode::Scrub(double total) {
    if (!m_initialized || m_phase == Phase::Killed || !TargetAlive()) {
        return;
    }
    const int loops = EffectiveLoops();
    const double duration = m_duration;
    const double played = std::max(0.0, total - m_delay);
    std::int64_t loop = 0;
    double position = 0.0;
    if (duration <= 0.0) {
        // A zero-length play shows its end values once its start time has
        // passed and its start values before (position -1).
        loop = loops < 0 ? 0 : loops - 1;
        position = total > m_delay ? 0.0 : -1.0;
        if (position < 0.0) {
            loop = 0;
        }
    } else {
        const double plays = played / duration;
        if (loops >= 0 && plays >= static_cast<double>(loops)) {
            loop = loops - 1;
            position = duration;
        } else {
            loop = static_cast<std::int64_t>(std::floor(plays));
            position = std::clamp(played - static_cast<double>(loop) * duration, 0.0, duration);
        }
    }
    Evaluate(loop, position, true);
}

void TweenNode::ResetPlay() {
    m_started = false;
    m_finished = false;
    m_zeroPassDone = false;
    m_total = 0.0;
    m_loop = 0;
}

void TweenNode::Advance(float dt) {
    m_everAdvanced = true;
    if (GotoForward(m_total + static_cast<double>(std::max(0.0f, dt)))) {
        m_phase = Phase::Completed;
    }
    // Requests made by the tween's own callbacks while it was busy.
    const Request request = m_request;
    m_request = Request::None;
    if (m_phase == Phase::Live && TargetAlive()) {
        if (request == Request::Complete) {
            CompleteNow();
        } else if (request == Request::Rewind) {
            RewindNow();
        }
    }
}

void TweenNode::CompleteNow() {
    if (!IsActive() || IsNested() || m_completing) {
        return;
    }
    if (m_busy) {
        m_request = Request::Complete;
        return;
    }
    FlagScope completing(m_completing);
    if (EffectiveLoops() < 0) {
        // Endless: finish the current play.
        m_loops = static_cast<int>(std::min<std::int64_t>(m_loop + 1, std::numeric_limits<int>::max()));
    }
    const bool wasPaused = m_paused;
    m_paused = false; // a path must not stop at its waypoints on the way to the end
    m_everAdvanced = true;
    const bool reached = GotoForward(TotalDuration());
    m_paused = wasPaused;
    m_request = Request::None; // its callbacks cannot redirect a completion
    if (m_phase == Phase::Live && (reached || m_finished)) {
        m_phase = Phase::Completed;
    }
}

void TweenNode::RewindNow() {
    if (!IsActive() || IsNested() || m_completing) {
        return;
    }
    if (m_busy) {
        m_request = Request::Rewind;
        return;
    }
    Scrub(0.0);
    ResetPlay();
    m_paused = true;
}

void TweenNode::Release() {
    m_customEase = nullptr;
    m_onStart = nullptr;
    m_onUpdate = nullptr;
    m_onStepComplete = nullptr;
    m_onComplete = nullptr;
    m_onWaypoint = nullptr;
}

// ---------------------------------------------------------------- sequences

bool SequenceNode::CheckBuildable() const {
    if (m_phase != Phase::Live) {
        return false; // killed or dropped: building it further has no effect
    }
    if (m_initialized || m_everAdvanced) {
        throw std::logic_error("Sequence: cannot add to a sequence that has already started");
    }
    return true;
}

void SequenceNode::Add(double time, std::shared_ptr<TweenNode> child) {
    if (!child) {
        return;
    }
    if (m_phase != Phase::Live && !child->IsNested() && !child->m_everAdvanced) {
        child->MarkKilled(); // the sequence it was meant for has ended: it must not run alone
        return;
    }
    if (!CheckBuildable()) {
        return;
    }
    if (child.get() == this) {
        throw std::logic_error("Sequence: a sequence cannot contain itself");
    }
    if (child->IsNested()) {
        throw std::logic_error("Sequence: this tween already belongs to a sequence");
    }
    if (child->m_everAdvanced || child->m_initialized) {
        throw std::logic_error("Sequence: only tweens that have not started can be added");
    }
    if (child->m_phase != Phase::Live) {
        return; // killed before it was added: nothing to play
    }
    if (child->EffectiveLoops() < 0) {
        child->m_loops = 1; // an endless nested loop would never let the sequence end
    }
    child->m_parent = this;
    time = std::max(0.0, time);
    m_lastStart = time;
    m_duration = std::max(m_duration, time + child->TotalDuration());
    m_entries.push_back(Entry{time, std::move(child), nullptr, false});
}

bool SequenceNode::HasTarget(const void* key) const {
    if (TweenNode::HasTarget(key)) {
        return true;
    }
    if (!IsActive()) {
        return false;
    }
    for (const Entry& entry : m_entries) {
        if (entry.child && !entry.child->m_finished && entry.child->HasTarget(key)) {
            return true;
        }
    }
    return false;
}

void SequenceNode::AddCallback(double time, std::function<void()> callback) {
    if (!CheckBuildable()) {
        return;
    }
    time = std::max(0.0, time);
    m_duration = std::max(m_duration, time);
    m_entries.push_back(Entry{time, nullptr, std::move(callback), false});
}

void SequenceNode::AppendInterval(double seconds) {
    if (!CheckBuildable()) {
        return;
    }
    m_duration += std::max(0.0, seconds);
}

void SequenceNode::PrependInterval(double seconds) {
    if (!CheckBuildable()) {
        return;
    }
    seconds = std::max(0.0, seconds);
    for (Entry& entry : m_entries) {
        entry.time += seconds;
    }
    m_lastStart += seconds;
    m_duration += seconds;
}

void SequenceNode::Initialize() {
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    m_events.clear();
    for (const Entry& entry : m_entries) {
        m_events.push_back(entry.time);
        if (entry.child) {
            m_events.push_back(entry.time + entry.child->TotalDuration());
        }
    }
    m_events.push_back(m_duration);
    std::sort(m_events.begin(), m_events.end());
    m_events.erase(std::unique(m_events.begin(), m_events.end()), m_events.end());
}

double SequenceNode::Evaluate(std::int64_t loop, double position, bool silent) {
    const bool backward = m_loopType == LoopType::Yoyo && (loop & 1) != 0;
    const double time = backward ? m_duration - position : position;
    if (silent || backward) {
        ScrubTimeline(time);
        return position;
    }
    // Visit every event time passed on the way, so that starts, ends and
    // callbacks happen in time order even within one long update.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), m_position);
    for (; it != m_events.end() && *it < time; ++it) {
        StepTo(*it);
        if (Interrupted()) {
            return position;
        }
    }
    StepTo(time);
    return position;
}

void SequenceNode::StepTo(double time) {
    m_position = time;
    for (Entry& entry : m_entries) {
        if (entry.time > time) {
            break;
        }
        if (!entry.child) {
            if (!entry.fired) {
                entry.fired = true;
                if (entry.callback) {
                    entry.callback();
                }
                if (Interrupted()) {
                    return;
                }
            }
            continue;
        }
        TweenNode& child = *entry.child;
        if (child.m_phase != Phase::Live || !child.TargetAlive() || child.m_finished) {
            continue;
        }
        // At or past its end event the child gets exactly its total, so that
        // rounding in time - start can never leave it just short of the end.
        const double total = child.TotalDuration();
        const double local = time >= entry.time + total ? total : time - entry.time;
        if (child.m_started && local <= child.m_total) {
            continue;
        }
        child.m_everAdvanced = true;
        child.GotoForward(local);
        child.m_request = Request::None; // Complete/Rewind do not apply to nested tweens
        if (Interrupted()) {
            return;
        }
    }
}

void SequenceNode::ScrubTimeline(double time) {
    // Tweens that start later than `time` go back to their start values, the
    // latest first, so that the earliest tween of a property decides it; then
    // the others take their values at `time` in timeline order.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->child && it->time > time) {
            it->child->Scrub(0.0);
        }
    }
    for (Entry& entry : m_entries) {
        if (entry.time > time) {
            break;
        }
        if (entry.child) {
            entry.child->Scrub(std::min(time - entry.time, entry.child->TotalDuration()));
        }
    }
    m_position = time;
}

void SequenceNode::BeginLoop(std::int64_t loop) {
    if (m_loopType == LoopType::Yoyo) {
        if ((loop & 1) != 0) {
            return; // the backward play continues from the end of the timeline
        }
    } else {
        ScrubTimeline(0.0);
    }
    for (Entry& entry : m_entries) {
        entry.fired = false;
        if (entry.child) {
            entry.child->ResetPlay();
        }
    }
    m_position = -1.0;
}

void SequenceNode::ResetPlay() {
    TweenNode::ResetPlay();
    for (Entry& entry : m_entries) {
        entry.fired = false;
        if (entry.child) {
            entry.child->ResetPlay();
        }
    }
    m_position = -1.0;
}

void SequenceNode::MarkKilled() {
    TweenNode::MarkKilled();
    for (Entry& entry : m_entries) {
        if (entry.child) {
            entry.child->MarkKilled();
        }
    }
}

void SequenceNode::Release() {
    TweenNode::Release();
    for (Entry& entry : m_entries) {
        if (entry.child) {
            // Nested handles then read as complete when their part was played.
            if (entry.child->m_phase == Phase::Live) {
                entry.child->m_phase = entry.child->m_finished ? Phase::Completed : Phase::Killed;
            }
            entry.child->Release();
            entry.child->m_parent = nullptr;
        }
    }
    m_entries.clear();
    m_events.clear();
}

int SequenceNode::KillNested(const void* key) {
    int killed = 0;
    for (Entry& entry : m_entries) {
        if (!entry.child || entry.child->m_phase != Phase::Live) {
            continue;
        }
        if (entry.child->m_target.key == key) {
            entry.child->MarkKilled();
            ++killed;
        } else {
            killed += entry.child->KillNested(key);
        }
    }
    return killed;
}

} // namespace Tolvane::Engine::Tweening::detail
