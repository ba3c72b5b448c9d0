// The transform shortcuts of TweenEngine: thin wrappers that give the generic
// tweens a transform's accessors and make the transform their target.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenNodes.h"

namespace Tolvane::Engine::Tweening {

// Pairs the transform's address with the Life of its scene object. The shortcuts below finish by
// setting this target, so tweens made for one transform carry the same address.
TweenTarget TweenTarget::Of(const Transform& transform) {
    return {&transform, transform.Object().Life()};
}

namespace {

// Accessors of one component of a vector property; the other components are
// read fresh on every write, so tweens of different axes run side by side.
template <class Get> auto AxisGetter(Get get, int axis) {
    // Both callables are copied into the closure, because the adapters outlive the call that
    // builds them. The references inside those copies still lead to the original transform.
    return [get, axis] { return get()[axis]; };
}
template <class Get, class Set> auto AxisSetter(Get get, Set set, int axis) {
    return [get, set, axis](float value) {
        // Reading here, at write time, is what lets axes mix. If another tween has just moved y to
        // 5, writing x = 4 stores (4, 5, z); a vector saved when the tween was made would put the
        // old y back.
        Vector3 v = get();
        v[axis] = value;
        set(v);
    };
}

} // namespace

// Declares two locals, get and set, in the calling function, so only one of these macros fits in a
// scope and neither name may be taken already. The argument must be a plain variable name because
// it appears in a capture list. That variable is a reference parameter, so the lambdas refer to
// the caller's transform and stay usable after the function returns, for as long as the transform
// exists.
#define TOLVANE_POSITION_ACCESS(t)                                                                           \
    auto get = [&t] { return t.Position(); };                                                                \
    auto set = [&t](Vector3 v) { t.SetPosition(v); }
// The same pair over LocalPosition, shared by the local moves, the position punch and shake, and
// the local jump and path.
#define TOLVANE_LOCAL_POSITION_ACCESS(t)                                                                     \
    auto get = [&t] { return t.LocalPosition(); };                                                           \
    auto set = [&t](Vector3 v) { t.SetLocalPosition(v); }
// The same pair over LocalScale. The scale shortcuts have no world counterpart.
#define TOLVANE_LOCAL_SCALE_ACCESS(t)                                                                        \
    auto get = [&t] { return t.LocalScale(); };                                                              \
    auto set = [&t](Vector3 v) { t.SetLocalScale(v); }

// Writes the whole position at once, so a MoveX, MoveY or MoveZ running on the same transform
// competes with it for that axis.
Tween TweenEngine::Move(Transform& transform, const Vector3& end, float duration) {
    TOLVANE_POSITION_ACCESS(transform);
    return To<Vector3>(get, set, end, duration).SetTarget(TweenTarget::Of(transform));
}

// Tweens a single float; the axis adapters turn it into a full vector write. With the position at
// (1, 2, 3), a value of 5 stores (5, 2, 3).
Tween TweenEngine::MoveX(Transform& transform, float end, float duration) {
    TOLVANE_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 0), AxisSetter(get, set, 0), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::MoveY(Transform& transform, float end, float duration) {
    TOLVANE_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 1), AxisSetter(get, set, 1), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

// Axis numbers follow the vector's component order: 0 is x, 1 is y and 2 is z. The getter and the
// setter must be given the same number, or the tween would read one axis and write another.
Tween TweenEngine::MoveZ(Transform& transform, float end, float duration) {
    TOLVANE_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 2), AxisSetter(get, set, 2), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

// The local counterpart of Move; only the accessor pair differs, so the end value is in the space
// of LocalPosition.
Tween TweenEngine::LocalMove(Transform& transform, const Vector3& end, float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return To<Vector3>(get, set, end, duration).SetTarget(TweenTarget::Of(transform));
}

// Goes through the same axis adapters as MoveX, so the three local axes can also be tweened side
// by side.
Tween TweenEngine::LocalMoveX(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 0), AxisSetter(get, set, 0), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::LocalMoveY(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 1), AxisSetter(get, set, 1), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::LocalMoveZ(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return To<float>(AxisGetter(get, 2), AxisSetter(get, set, 2), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

// Takes an offset rather than an end position, and hands the vector accessors over whole, without
// axis adapters.
Tween TweenEngine::BlendableMoveBy(Transform& transform, const Vector3& by, float duration) {
    TOLVANE_POSITION_ACCESS(transform);
    return BlendableBy(get, set, by, duration).SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::BlendableLocalMoveBy(Transform& transform, const Vector3& by, float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return BlendableBy(get, set, by, duration).SetTarget(TweenTarget::Of(transform));
}

// The end is given as Euler angles while the transform is read and written as quaternions, so the
// accessors are written out here instead of coming from a vector macro. The mode is passed on
// unchanged.
Tween TweenEngine::Rotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return ToRotation([&transform] { return transform.Rotation(); },
                      [&transform](Quaternion q) { transform.SetRotation(q); }, endEuler, duration, mode)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                               RotateMode mode) {
    return ToRotation([&transform] { return transform.LocalRotation(); },
                      [&transform](Quaternion q) { transform.SetLocalRotation(q); }, endEuler, duration, mode)
        .SetTarget(TweenTarget::Of(transform));
}

// Like the blendable moves, this takes an amount to turn by, in Euler angles, not a final
// orientation.
Tween TweenEngine::BlendableRotateBy(Transform& transform, const Vector3& byEuler, float duration) {
    return BlendableRotationBy([&transform] { return transform.Rotation(); },
                               [&transform](Quaternion q) { transform.SetRotation(q); }, byEuler, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::BlendableLocalRotateBy(Transform& transform, const Vector3& byEuler, float duration) {
    return BlendableRotationBy([&transform] { return transform.LocalRotation(); },
                               [&transform](Quaternion q) { transform.SetLocalRotation(q); }, byEuler,
                               duration)
        .SetTarget(TweenTarget::Of(transform));
}

// Builds its node directly, since it needs a third accessor. The position is passed as a function,
// so the node can ask for the current place of a transform that moves while it turns.
Tween TweenEngine::LookAt(Transform& transform, const Vector3& worldTarget, float duration,
                          const Vector3& up) {
    auto node =
        std::make_shared<detail::LookAtNode>([&transform] { return transform.Rotation(); },
                                             [&transform](Quaternion q) { transform.SetRotation(q); },
                                             [&transform] { return transform.Position(); }, worldTarget, up);
    // Negative durations become 0, and so does NaN, because its comparison is false. This has to
    // happen before the next line, which moves the node away and leaves the local pointer empty.
    node->m_duration = duration > 0.0f ? duration : 0.0f;
    return Register(std::move(node)).SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::Scale(Transform& transform, const Vector3& end, float duration) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return To<Vector3>(get, set, end, duration).SetTarget(TweenTarget::Of(transform));
}

// The setter rereads the scale on each write, so ScaleX, ScaleY and ScaleZ can run together, as
// the axis moves do.
Tween TweenEngine::ScaleX(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return To<float>(AxisGetter(get, 0), AxisSetter(get, set, 0), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::ScaleY(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return To<float>(AxisGetter(get, 1), AxisSetter(get, set, 1), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::ScaleZ(Transform& transform, float end, float duration) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return To<float>(AxisGetter(get, 2), AxisSetter(get, set, 2), end, duration)
        .SetTarget(TweenTarget::Of(transform));
}

// -------------------------------------------------------- punch and shake

namespace {

// Bundles the local rotation accessors for the punch and shake nodes built below. Both lambdas
// hold a reference to the transform, which must outlive them.
detail::OffsetTarget<Quaternion> LocalRotationAccess(Transform& t) {
    return {[&t] { return t.LocalRotation(); }, [&t](Quaternion q) { t.SetLocalRotation(q); }};
}

} // namespace

// Works on the local position, although the name does not say so; PunchRotation and the shakes
// likewise use local values.
Tween TweenEngine::PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                 float elasticity) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return Punch(get, set, punch, duration, vibrato, elasticity).SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return Punch(get, set, punch, duration, vibrato, elasticity).SetTarget(TweenTarget::Of(transform));
}

// The punch is a vector while the property is a quaternion, so the node is made here instead of
// through the Punch call used for position and scale.
Tween TweenEngine::PunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato,
                                 float elasticity) {
    auto node = std::make_shared<detail::PunchNode<Quaternion>>(LocalRotationAccess(transform), punch,
                                                                vibrato, elasticity);
    // Same rule as in LookAt: a duration that is not positive becomes 0, set while the node is
    // still held here.
    node->m_duration = duration > 0.0f ? duration : 0.0f;
    return Register(std::move(node)).SetTarget(TweenTarget::Of(transform));
}

// Duration comes before strength here, whereas the punches take their vector first.
Tween TweenEngine::ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return Shake(get, set, duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::ShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    // Draws one number from the engine's m_random for the node, so the order in which rotation
    // shakes are created decides which number each receives.
    auto node = std::make_shared<detail::ShakeNode<Quaternion>>(
        LocalRotationAccess(transform), strength, vibrato, randomness, fadeOut, m_random.NextUInt());
    node->m_duration = duration > 0.0f ? duration : 0.0f;
    return Register(std::move(node)).SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                              float randomness, bool fadeOut) {
    TOLVANE_LOCAL_SCALE_ACCESS(transform);
    return Shake(get, set, duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(TweenTarget::Of(transform));
}

// ---------------------------------------------------------------- jump, path

Tween TweenEngine::Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration) {
    // The call below starts with the accessors instead of a transform, so it selects another
    // overload of Jump and does not recurse.
    TOLVANE_POSITION_ACCESS(transform);
    return Jump(get, set, end, power, jumps, duration).SetTarget(TweenTarget::Of(transform));
}

Tween TweenEngine::LocalJump(Transform& transform, const Vector3& end, float power, int jumps,
                             float duration) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return Jump(get, set, end, power, jumps, duration).SetTarget(TweenTarget::Of(transform));
}

// The waypoints are taken by value and moved onwards, so a caller that no longer needs its list
// can move it in and avoid a copy. The extra callback gives the path a way to turn the transform
// as well as move it.
Tween TweenEngine::Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
                        const PathOptions& options) {
    TOLVANE_POSITION_ACCESS(transform);
    return Path(get, set, std::move(waypoints), duration, options,
                [&transform](Quaternion q) { transform.SetRotation(q); })
        .SetTarget(TweenTarget::Of(transform));
}

// Pairs the local position with the local rotation, as Path pairs the world ones. Keep the two in
// the same space, or a direction worked out from the waypoints would be applied in the wrong one
// under a rotated parent.
Tween TweenEngine::LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                             const PathOptions& options) {
    TOLVANE_LOCAL_POSITION_ACCESS(transform);
    return Path(get, set, std::move(waypoints), duration, options,
                [&transform](Quaternion q) { transform.SetLocalRotation(q); })
        .SetTarget(TweenTarget::Of(transform));
}

} // namespace Tolvane::Engine::Tweening
