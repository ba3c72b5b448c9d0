#pragma once

// Tween engine: creates, updates and kills tweens.

#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Tolvane::Engine {
class Transform;
}

namespace Tolvane::Engine::Tweening {

// The value types a getter/setter tween can animate.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

// How a path tween moves.
struct PathOptions {
    bool closed = false;       // come back to the start point (smoothly) at the end of each play
    bool orientToPath = false; // turn the mover to face along the path
    float lookAhead = 0.03f;   // how far ahead (fraction of the path) the mover looks when oriented
    int subdivisions = 10;     // samples per segment used to move at constant speed
    Vector3 up{0, 1, 0};       // up direction while oriented
};

// Runs every tween and sequence of the game. The game owns one engine and the
// frame loop calls Update once per frame, at the tween stage.
//
// Timing rules:
// - A tween or sequence made now starts on the engine's next Update, never in
//   the call that made it (nor in the Update pass that is running, for tweens
//   made inside callbacks). Its OnStart fires in that Update, and that same
//   Update already advances it by its delta: a 1 s tween created in frame N is
//   at 0.1 s after the Update of frame N+1 when that frame lasted 0.1 s.
// - A delay counts down first; the time left over in the Update that ends it
//   goes into the tween. The start value is read from the getter when the
//   tween starts (after its delay), not when it is made.
// - A zero-duration tween completes in its first Update: OnStart, then the end
//   value and OnUpdate, then OnComplete. Completion callbacks always run after
//   the final value has been applied.
// - Tweens are updated in the order they were made, so tweens that end in the
//   same Update complete in creation order.
// - Tweens run on unscaled (real) time unless SetUpdate(false) is used or the
//   engine-wide default is changed with SetDefaultUnscaledTime.
// - A tween that sets no ease uses kDefaultEase (OutQuad); sequences and
//   delayed calls run linearly.
// - A completed tween is removed; its handles read inactive.
//
// Lifetimes: every tween may have a target (see TweenTarget). The transform
// shortcuts below set it to the transform. A tween whose target has been
// destroyed is dropped at the next Update without effect: no value is
// applied and no callback runs, not even OnComplete. The same holds for a
// tween nested in a sequence (it is skipped and the sequence goes on), and
// a sequence whose own target is destroyed is dropped with all it holds.
// Sequences have no target unless given one (CreateSequence(target) or
// SetTarget): give them their owner, so that their callbacks die with it.
//
// Killing is safe at any time, inside callbacks included: the tween stops at
// once; its callbacks and accessors are released at the end of the Update.
class TweenEngine {
public:
    TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    // Advances every tween by one frame: unscaled tweens by `unscaledDelta`,
    // game-time tweens by `scaledDelta` (seconds).
    void Update(float unscaledDelta, float scaledDelta);

    // The time base of tweens made from now on (true: unscaled, the default).
    void SetDefaultUnscaledTime(bool unscaled) { m_defaultUnscaled = unscaled; }
    bool DefaultUnscaledTime() const { return m_defaultUnscaled; }
    // Seeds the generator that shakes draw their offsets from.
    void SetRandomSeed(std::uint32_t seed) { m_random.SetSeed(seed); }

    // ---- getter/setter tweens

    // Tweens a value from what `getter` returns when the tween starts to `end`.
    // Quaternions travel the shortest way.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration);
    Tween To(std::function<float()> getter, std::function<void(float)> setter, double end, float duration) {
        return To<float>(std::move(getter), std::move(setter), static_cast<float>(end), duration);
    }
    Tween To(std::function<float()> getter, std::function<void(float)> setter, int end, float duration) {
        return To<float>(std::move(getter), std::move(setter), static_cast<float>(end), duration);
    }
    // Rotation to Euler angles (degrees) by the given mode.
    Tween ToRotation(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                     const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    // Relative, blendable changes: several on one property add their changes.
    Tween BlendableBy(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& by,
                      float duration);
    Tween BlendableRotationBy(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                              const Vector3& byEuler, float duration);
    // Oscillations that end exactly on the start value.
    Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& punch,
                float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                const Vector3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    Tween Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
               float power, int jumps, float duration);
    // Through the start position and `waypoints`; orientation (when asked) goes to `rotationSetter`.
    Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               std::vector<Vector3> waypoints, float duration, const PathOptions& options = {},
               std::function<void(Quaternion)> rotationSetter = nullptr);

    // A value that nothing reads: `onValue` receives it after every change.
    template <TweenValue T>
    Tween Value(const T& from, const T& to, float duration,
                std::type_identity_t<std::function<void(T)>> onValue);
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
        return Value<float>(from, to, duration, std::move(onValue));
    }
    // Calls `callback` after `delay` seconds (a tween: kill it to cancel).
    Tween DelayedCall(float delay, std::function<void()> callback, TweenTarget target = {});

    // An empty sequence; see Sequence.
    Sequence CreateSequence(TweenTarget target = {});

    // ---- transform shortcuts (the target is the transform)

    // World position.
    Tween Move(Transform& transform, const Vector3& end, float duration);
    Tween MoveX(Transform& transform, float end, float duration);
    Tween MoveY(Transform& transform, float end, float duration);
    Tween MoveZ(Transform& transform, float end, float duration);
    // Local position.
    Tween LocalMove(Transform& transform, const Vector3& end, float duration);
    Tween LocalMoveX(Transform& transform, float end, float duration);
    Tween LocalMoveY(Transform& transform, float end, float duration);
    Tween LocalMoveZ(Transform& transform, float end, float duration);
    // Relative, blendable moves (world or local): several add up.
    Tween BlendableMoveBy(Transform& transform, const Vector3& by, float duration);
    Tween BlendableLocalMoveBy(Transform& transform, const Vector3& by, float duration);
    // Rotation to Euler angles (degrees) in world or local space.
    Tween Rotate(Transform& transform, const Vector3& endEuler, float duration,
                 RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
    // Relative, blendable turns by Euler angles about the parent's (local) or
    // the world's (world) axes: several running on one transform add up.
    Tween BlendableRotateBy(Transform& transform, const Vector3& byEuler, float duration);
    Tween BlendableLocalRotateBy(Transform& transform, const Vector3& byEuler, float duration);
    // Turns the transform's forward (+Z) toward a world point.
    Tween LookAt(Transform& transform, const Vector3& worldTarget, float duration,
                 const Vector3& up = {0, 1, 0});
    // Local scale.
    Tween Scale(Transform& transform, const Vector3& end, float duration);
    Tween Scale(Transform& transform, float end, float duration) {
        return Scale(transform, Vector3(end), duration);
    }
    Tween ScaleX(Transform& transform, float end, float duration);
    Tween ScaleY(Transform& transform, float end, float duration);
    Tween ScaleZ(Transform& transform, float end, float duration);
    // Punches (local position, local scale, local rotation in degrees).
    Tween PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // Shakes (local position, local rotation in degrees, local scale). They end
    // exactly where they started. There is no snapping.
    Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    // Jumps to a world (Jump) or local (LocalJump) end point with `jumps` arcs
    // of height `power` on the way.
    Tween Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration);
    Tween LocalJump(Transform& transform, const Vector3& end, float power, int jumps, float duration);
    // Moves along a Catmull-Rom path through the current position and the
    // waypoints, in world (Path) or local (LocalPath) coordinates.
    Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
               const PathOptions& options = {});
    Tween LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                    const PathOptions& options = {});

    // ---- control by target and id. Each returns how many tweens it affected.
    // Kill by target also kills nested tweens with that target (the sequences
    // holding them go on without them); complete applies to top-level ones.

    int KillTweensOf(const void* targetKey, bool complete = false);
    int KillById(const TweenId& id, bool complete = false);
    int CompleteById(const TweenId& id);
    int RewindById(const TweenId& id);
    int PauseById(const TweenId& id);
    int PlayById(const TweenId& id);
    void KillAll(bool complete = false);
    // Kills every tween in the list without completing them and clears the list.
    static void KillList(std::vector<Tween>& tweens);

    // True when an active top-level tween (or a nested one) has this target.
    bool IsTweening(const void* targetKey) const;
    // Active top-level tweens and sequences, those waiting for their first Update included.
    size_t ActiveCount() const;

private:
    Tween Register(std::shared_ptr<detail::TweenNode> node);

    std::vector<std::shared_ptr<detail::TweenNode>> m_active;
    std::vector<std::shared_ptr<detail::TweenNode>> m_pending;
    std::vector<std::shared_ptr<detail::TweenNode>> m_retired;
    Random m_random;
    bool m_defaultUnscaled = true;
    bool m_updating = false;
};

} // namespace Tolvane::Engine::Tweening
