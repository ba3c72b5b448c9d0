#pragma once

// Internal: the objects behind Tween handles. Game code uses Tween.h and
// TweenEngine.h only.

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Tolvane::Engine::Tweening::detail {

// One tween, sequence or delayed call. Time is kept as the total time since
// the tween was first advanced (delay included), and every value is computed
// from it, so a tween can be placed at any time (sequences, rewind, complete)
// and lands exactly on its end values.
//
// Derived nodes implement Initialize (read start values) and Evaluate (apply
// the value at a position within one play).
class TweenNode {
public:
    enum class Phase : std::uint8_t { Live, Completed, Killed };
    enum class Request : std::uint8_t { None, Complete, Rewind };

    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    virtual bool IsSequence() const { return false; }

    // ---- state queries
    bool TargetAlive() const { return !m_target.life || m_target.life->alive; }
    bool IsActive() const { return m_phase == Phase::Live && TargetAlive(); }
    bool IsNested() const { return m_parent != nullptr; }
    // Killed, completed, dropped with its target, or asked to stop what it is doing.
    bool Interrupted() const {
        return m_phase != Phase::Live || !TargetAlive() || m_request != Request::None;
    }
    int EffectiveLoops() const { return m_loops == 0 ? 1 : m_loops; }
    double TotalDuration() const {
        const int loops = EffectiveLoops();
        if (loops < 0) {
            return std::numeric_limits<double>::infinity();
        }
        return static_cast<double>(m_delay) + m_duration * loops;
    }

    // ---- driving
    // Plays forward to `total` seconds (delay included), firing the callbacks
    // on the way. Returns true when this call reached the end (OnComplete ran).
    bool GotoForward(double total);
    // Applies the values at `total` without any callback (rewinds, backward
    // plays of a sequence). Does nothing before the tween first started.
    void Scrub(double total);
    // Forgets what has been played (started, loops, callbacks fired) so that
    // the next GotoForward plays again from time 0. Start values are kept.
    virtual void ResetPlay();
    // Top-level only: advance by `dt` seconds, handling Complete/Rewind
    // requests made from inside its own callbacks.
    void Advance(float dt);
    // Top-level: run to the end (the end of the current play if endless).
    void CompleteNow();
    // Top-level: jump to the start values and pause.
    void RewindNow();
    // Marks this node (and nested nodes) killed. Callbacks are released later,
    // by the engine, so that killing from inside a callback is safe.
    virtual void MarkKilled() { m_phase = Phase::Killed; }
    // Drops every callback and accessor (breaks reference cycles through
    // captured handles). Only when no callback of this node can be running.
    virtual void Release();
    // Kills nested nodes whose target key is `key`; returns how many.
    virtual int KillNested(const void* /*key*/) { return 0; }
    // True when this active node, or an active node nested in it, has target `key`.
    virtual bool HasTarget(const void* key) const { return IsActive() && m_target.key == key; }

    // Fields read on every update come first, so that a tween's update
    // touches as few cache lines as possible.

    // ---- play state
    double m_total = 0.0;
    std::int64_t m_loop = 0;
    Phase m_phase = Phase::Live;
    Request m_request = Request::None;
    bool m_started = false;     // OnStart fired in the current play-through
    bool m_initialized = false; // start values read (once per tween)
    bool m_finished = false;    // reached its end in the current play-through
    bool m_busy = false;        // inside GotoForward (its callbacks may run)
    bool m_completing = false;  // inside CompleteNow
    bool m_everAdvanced = false;
    bool m_zeroPassDone = false;

    // ---- configuration (set through Tween handles)
    bool m_relative = false;
    bool m_unscaled = true;
    bool m_paused = false;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = kDefaultEase;
    int m_loops = 1;
    float m_delay = 0.0f;
    double m_duration = 0.0; // seconds of one play (double: sequence timelines add many of them)
    TweenTarget m_target;
    std::function<void()> m_onUpdate;
    EaseFunction m_customEase;
    std::function<void()> m_onStart;
    std::function<void()> m_onStepComplete;
    std::function<void()> m_onComplete;
    std::function<void(int)> m_onWaypoint;
    TweenId m_id;
    SequenceNode* m_parent = nullptr;

protected:
    // Eased progress for a position within one play, mirrored on the backward
    // plays of a Yoyo loop.
    float EasedProgress(std::int64_t loop, double position) const {
        float t =
            m_duration > 0.0 ? static_cast<float>(position / m_duration) : (position < 0.0 ? 0.0f : 1.0f);
        if (m_loopType == LoopType::Yoyo && (loop & 1) != 0) {
            t = 1.0f - t;
        }
        return m_customEase ? m_customEase(t) : Tweening::Evaluate(m_ease, t);
    }
    // How many whole plays an Incremental loop has added before `loop`.
    float IncrementOf(std::int64_t loop) const {
        return m_loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    }

    virtual void Initialize() = 0;
    // Applies the state at `position` seconds into play `loop`. Returns the
    // position actually reached: less than `position` when the node stopped on
    // the way (a path paused at a waypoint).
    virtual double Evaluate(std::int64_t loop, double position, bool silent) = 0;
    // Called when play `loop` (> 0) begins.
    virtual void BeginLoop(std::int64_t /*loop*/) {}

    bool Fire(const std::function<void()>& callback) {
        if (callback) {
            callback();
        }
        return !Interrupted();
    }
};

// A tween without a value: delayed calls.
class EmptyNode final : public TweenNode {
protected:
    void Initialize() override {}
    double Evaluate(std::int64_t, double position, bool) override { return position; }
};

class SequenceNode final : public TweenNode {
public:
    struct Entry {
        double time = 0.0;
        std::shared_ptr<TweenNode> child; // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    bool IsSequence() const override { return true; }
    void ResetPlay() override;
    void MarkKilled() override;
    void Release() override;
    int KillNested(const void* key) override;
    bool HasTarget(const void* key) const override;

    // Building (refused once the sequence has started).
    void Add(double time, std::shared_ptr<TweenNode> child);
    void AddCallback(double time, std::function<void()> callback);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    double End() const { return m_duration; }
    double LastStart() const { return m_lastStart; }

protected:
    void Initialize() override;
    double Evaluate(std::int64_t loop, double position, bool silent) override;
    void BeginLoop(std::int64_t loop) override;

private:
    bool CheckBuildable() const;
    void StepTo(double time);
    void ScrubTimeline(double time);

    std::vector<Entry> m_entries;
    std::vector<double> m_events; // sorted start/end/callback times
    double m_position = -1.0;     // timeline position; -1 before the first step
    double m_lastStart = 0.0;
};

} // namespace Tolvane::Engine::Tweening::detail
