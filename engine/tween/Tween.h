#pragma once

// Tween and Sequence handles: the public side of running tweens.

#include "engine/core/LifeToken.h"
#include "engine/tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace Tolvane::Engine {
class Transform;
}

namespace Tolvane::Engine::Tweening {

namespace detail {
class TweenNode;
class SequenceNode;
} // namespace detail

// What a tween animates, for kill-by-target and for safe mode. `key` is any
// stable address that identifies the target (a Transform, an image, the owner
// of a value tween); `life` is the target's life token. A tween whose target's
// token reads dead is dropped at the next update without any callback. An
// empty target (no key, no token) never dies and matches no kill-by-target.
//
// The token is held strongly: it is only a flag, made to outlive its object, so
// reading it is a plain load on the update path.
struct TweenTarget {
    const void* key = nullptr;
    LifeTokenPtr life;

    bool IsAlive() const { return !life || life->alive; }

    // Target of anything that exposes `const LifeTokenPtr& Life() const`
    // (scene objects, components).
    template <class T>
    requires requires(const T& t) {
        { t.Life() } -> std::convertible_to<const LifeTokenPtr&>;
    }
    static TweenTarget Of(const T& object) { return {&object, object.Life()}; }
    // A transform's key is the transform itself; it dies with its scene object.
    static TweenTarget Of(const Transform& transform);
};

// Identifier set with SetId, for kill/rewind/complete by id: an address (the
// usual case: "the tween of this rect"), a number or a name.
class TweenId {
public:
    TweenId() = default;
    TweenId(const void* address) : m_value(address) {}
    template <std::integral I> TweenId(I number) : m_value(static_cast<std::int64_t>(number)) {}
    TweenId(std::string name) : m_value(std::move(name)) {}
    TweenId(const char* name) : m_value(std::string(name)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, const void*, std::int64_t, std::string> m_value;
};

// How a tween that plays more than once starts each new play.
enum class LoopType {
    Restart,     // jump back to the start and play again
    Yoyo,        // play backwards, then forwards, ... (ease mirrored in time)
    Incremental, // each play starts where the previous one ended (end - start added per loop)
};

// How a rotation to Euler angles travels.
enum class RotateMode {
    Fast,          // the shortest way to the end orientation (never more than 180 degrees)
    FastBeyond360, // through the Euler angles themselves, so (0, 360, 0) from (0, 0, 0) is a full turn
};

// A handle to a tween or a sequence. Copies share the tween. A handle stays
// safe to use after its tween completed or was killed: queries then report an
// inactive tween and every command does nothing. A default handle refers to
// no tween and behaves the same way.
//
// Options are fluent and return the handle, so a tween is usually built in one
// expression:
//
//     m_move = tweens.Move(transform, cell.Position(), 0.3f)
//                  .SetEase(Ease::OutBounce)
//                  .OnStart([this] { SetState(GridObjectState::Active); })
//                  .OnComplete([this] { SetState(GridObjectState::Inactive); });
//
// Options that shape how the tween starts (delay, relative, loops, ease) must
// be set before it starts, i.e. in the frame it was created.
class Tween {
public:
    Tween() = default;

    // Options.
    Tween SetEase(Ease ease) const;
    Tween SetEase(EaseFunction curve) const;
    Tween SetDelay(float seconds) const;
    // `count` is the number of plays: 1 (the default) plays once, -1 plays
    // forever, 0 counts as 1.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value read when the tween starts.
    Tween SetRelative(bool relative = true) const;
    // true: real (unscaled) time; false: game time. New tweens take the engine's default.
    Tween SetUpdate(bool useUnscaledTime) const;
    Tween SetId(TweenId id) const;
    Tween SetTarget(TweenTarget target) const;

    // Callbacks. OnStart: once when it starts playing (after its delay), before
    // the first value is applied. OnUpdate: after every value change.
    // OnStepComplete: at the end of every play of a looping tween (the last
    // included), before OnComplete. OnComplete: after the final value is applied.
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnStepComplete(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    // Path tweens only: called with the index (into the waypoint list) of each
    // waypoint the mover reaches. Pausing the tween inside stops it exactly there.
    Tween OnWaypoint(std::function<void(int)> callback) const;

    // Control. All of them do nothing on an inactive handle. Pause and Play
    // on a tween inside a sequence do nothing (the sequence drives it).
    Tween Pause() const;
    Tween Play() const;
    // Kill without completing: the tween stops where it is, no callback runs.
    // Kill(true) completes it first (final value, OnComplete).
    void Kill(bool complete = false) const;
    // Jumps to the end (of the current play for an endless loop), runs the
    // callbacks on the way and OnComplete, and kills the tween. Only for tweens
    // that are not inside a sequence.
    void Complete() const;
    // Jumps back to the start values and pauses; Play then plays it again from
    // its beginning (OnStart fires again).
    void Rewind() const;

    // Queries.
    bool IsValid() const { return m_node != nullptr; }
    // Not yet completed, killed or dropped.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Ended by reaching (or being sent to) its end.
    bool IsComplete() const;
    // Started (its delay is over and OnStart has fired).
    bool HasStarted() const;
    // Seconds played since the start (after the delay); with includeLoops false,
    // the position within the current play.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one play; with includeLoops, of all plays (infinity when endless).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;
    float Delay() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.m_node == b.m_node; }

protected:
    friend class TweenEngine;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : m_node(std::move(node)) {}

    std::shared_ptr<detail::TweenNode> m_node;
};

// A timeline of tweens, intervals and callbacks. Nested tweens belong to the
// sequence: the engine no longer updates them by themselves, their own time
// base and pause state are ignored, and an endless nested loop plays once.
// A sequence can be built only until it starts (the update after its creation).
//
// Within one update the timeline advances through every start, end and
// callback time it passes, in time order; at equal times, entries run in the
// order they were added. So the callbacks placed at time 0 run on the
// sequence's first update, in insertion order.
//
// Loops: Restart sends the nested tweens back to their start values (latest
// first) and plays them again, their callbacks included; Yoyo plays the
// timeline backwards on every other play, applying values only (no nested or
// timeline callbacks on the way back); Incremental counts as Restart.
// A sequence has no ease of its own: SetEase does nothing on it.
class Sequence : public Tween {
public:
    Sequence() = default;
    // A tween handle that refers to a sequence.
    static Sequence From(const Tween& tween);

    // Adds `tween` at the end of the timeline.
    Sequence Append(const Tween& tween) const;
    // Adds `tween` at the start time of the last tween added by Append, Join or Insert.
    Sequence Join(const Tween& tween) const;
    // Adds `tween` at `time` seconds.
    Sequence Insert(float time, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already added later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float time, std::function<void()> callback) const;

    // The Tween options, returning the sequence.
    Sequence SetDelay(float seconds) const { return Same(Tween::SetDelay(seconds)); }
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const {
        return Same(Tween::SetLoops(count, type));
    }
    Sequence SetUpdate(bool useUnscaledTime) const { return Same(Tween::SetUpdate(useUnscaledTime)); }
    Sequence SetId(TweenId id) const { return Same(Tween::SetId(std::move(id))); }
    Sequence SetTarget(TweenTarget target) const { return Same(Tween::SetTarget(std::move(target))); }
    Sequence OnStart(std::function<void()> callback) const {
        return Same(Tween::OnStart(std::move(callback)));
    }
    Sequence OnUpdate(std::function<void()> callback) const {
        return Same(Tween::OnUpdate(std::move(callback)));
    }
    Sequence OnStepComplete(std::function<void()> callback) const {
        return Same(Tween::OnStepComplete(std::move(callback)));
    }
    Sequence OnComplete(std::function<void()> callback) const {
        return Same(Tween::OnComplete(std::move(callback)));
    }
    Sequence Pause() const { return Same(Tween::Pause()); }
    Sequence Play() const { return Same(Tween::Play()); }

private:
    friend class TweenEngine;
    explicit Sequence(std::shared_ptr<detail::TweenNode> node) : Tween(std::move(node)) {}
    static Sequence Same(const Tween& t) { return Sequence(t.m_node); }
    detail::SequenceNode* Node() const;
};

} // namespace Tolvane::Engine::Tweening
