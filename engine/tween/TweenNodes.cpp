/*
 * Turns eased progress into rotations, positions and shake offsets, and hands the results to the
 * setter callbacks. Initialize captures the start through the getter and fixes the end, so it has
 * to run before the first Evaluate; the blendable kinds instead read the getter again on each
 * update and add their own change. Evaluate returns the time it reached, which is the position
 * passed in unless a path tween was paused at a waypoint. Release drops the callbacks, and the
 * null checks in Evaluate then skip the writes.
 */
#include "engine/tween/TweenNodes.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Tweening::detail {

Quaternion SlerpShortest(const Quaternion& from, Quaternion to, float t) {
    if (t == 0.0f) {
        return from;
    }
    float cosTheta = glm::dot(from, to);
    // q and -q are the same rotation, so a negative dot product means `to` lies the long way round
    // and its sign is flipped. At t = 1 the result may therefore be -to.
    if (cosTheta < 0.0f) {
        to = -to;
        cosTheta = -cosTheta;
    }
    if (t == 1.0f) {
        return to;
    }
    if (cosTheta > 0.9995f) {
        // Nearly the same orientation: a normalised linear blend is exact enough.
        return glm::normalize(from + (to - from) * t);
    }
    // cosTheta is at most 0.9995 here, so theta is at least about 0.0316 rad and the divisions by
    // sinTheta stay well conditioned.
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    const float a = std::sin((1.0f - t) * theta) / sinTheta;
    const float b = std::sin(t * theta) / sinTheta;
    return glm::normalize(from * a + to * b);
}

// ------------------------------------------------------------------ rotation

void RotationNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
}

void RotationNode::Initialize() {
    m_startRotation = m_getter ? m_getter() : Quaternion(1, 0, 0, 0);
    m_startEuler = EulerFromQuat(m_startRotation);
    m_endEuler = m_relative ? m_startEuler + m_endSetting : m_endSetting;
    m_endRotation = QuatFromEuler(m_endEuler);
}

double RotationNode::Evaluate(std::int64_t loop, double position, bool) {
    if (!m_setter) {
        return position;
    }
    const float e = EasedProgress(loop, position);
    // Fast takes the shorter arc: from 0 to 270 degrees about one axis it turns 90 the other way.
    // The other branch blends the angles themselves, passing 90 at a third of the progress, so
    // turns beyond 180 degrees are kept.
    if (m_mode == RotateMode::Fast) {
        m_setter(SlerpShortest(m_startRotation, m_endRotation, e));
    } else {
        const float f = e + IncrementOf(loop);
        m_setter(f == 0.0f ? m_startRotation : QuatFromEuler(m_startEuler + (m_endEuler - m_startEuler) * f));
    }
    return position;
}

// ------------------------------------------------------------------- look at

void LookAtNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
    m_position = nullptr;
}

void LookAtNode::Initialize() {
    m_start = m_getter ? m_getter() : Quaternion(1, 0, 0, 0);
    // The end defaults to the start, so each early return below leaves a tween that holds its
    // rotation: no position getter, a target within 1e-6 units, or a direction parallel to m_up,
    // where the cross product vanishes.
    m_end = m_start;
    if (!m_position) {
        return;
    }
    const Vector3 direction = m_worldTarget - m_position();
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    const Vector3 forward = glm::normalize(direction);
    const Vector3 side = glm::cross(m_up, forward);
    if (glm::dot(side, side) < 1e-12f) {
        return;
    }
    m_end = glm::quatLookAtLH(forward, m_up);
}

double LookAtNode::Evaluate(std::int64_t loop, double position, bool) {
    if (m_setter) {
        m_setter(SlerpShortest(m_start, m_end, EasedProgress(loop, position)));
    }
    return position;
}

// ----------------------------------------------------------------- blendable

void BlendableMoveNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
}

double BlendableMoveNode::Evaluate(std::int64_t loop, double position, bool) {
    const Vector3 offset = m_by * (EasedProgress(loop, position) + IncrementOf(loop));
    if (m_getter && m_setter) {
        // Only the difference from the last update is added. With m_by.x = 10, progress 0.3 and
        // then 0.5 give offsets 3 and 5, so the second update adds 2; running backwards makes the
        // difference negative.
        m_setter(m_getter() + (offset - m_applied));
    }
    m_applied = offset;
    return position;
}

void BlendableRotateNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
}

double BlendableRotateNode::Evaluate(std::int64_t loop, double position, bool) {
    const Quaternion turned = QuatFromEuler(m_by * (EasedProgress(loop, position) + IncrementOf(loop)));
    if (m_getter && m_setter) {
        // The change since the last update, turned about the axes of the parent
        // frame: turns about one axis commute, so blended tweens add exactly.
        const Quaternion delta = turned * glm::inverse(m_applied);
        // The product is normalised because its result is read back on the next update, where
        // rounding errors would otherwise build up.
        m_setter(glm::normalize(delta * m_getter()));
    }
    m_applied = turned;
    return position;
}

// --------------------------------------------------------------------- shake

namespace {

Vector3 RandomUnit(Random& random) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        const float lengthSquared = glm::dot(v, v);
        // Rejecting points outside the unit sphere keeps the cube's corners from being favoured,
        // and the lower bound avoids dividing by a tiny length. After 64 misses the fixed diagonal
        // is used.
        if (lengthSquared > 0.01f && lengthSquared <= 1.0f) {
            return v / std::sqrt(lengthSquared);
        }
    }
    return glm::normalize(Vector3(1.0f));
}

} // namespace

// Returns segments + 1 points, with the first and last left at zero so that the shake starts and
// ends at rest. The same seed and arguments give the same points. ShakeNode passes at least 2
// segments.
std::vector<Vector3> BuildShakeOffsets(int segments, const Vector3& strength, float randomness, bool fadeOut,
                                       std::uint32_t seed) {
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    const float sqrt3 = std::sqrt(3.0f);
    Random random(seed);
    std::vector<Vector3> points(static_cast<size_t>(segments) + 1, Vector3(0.0f));
    Vector3 direction = randomness > 0.0f ? RandomUnit(random) : glm::normalize(Vector3(1.0f));
    for (int i = 1; i < segments; ++i) {
        if (i > 1) {
            // Back the other way, turned away by up to `randomness` degrees.
            direction = -direction;
            if (randomness > 0.0f) {
                // The cross product gives an axis perpendicular to the direction, so the full
                // angle goes into turning it. A random vector almost parallel to the direction
                // gives no usable axis, and a fixed vector takes its place.
                Vector3 axis = glm::cross(direction, RandomUnit(random));
                if (glm::dot(axis, axis) < 1e-6f) {
                    axis = glm::cross(direction, Vector3(0, 1, 0.5f));
                }
                const float angle = random.Range(-randomness, randomness) * kDegToRad;
                direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * direction);
            }
        }
        // With 4 segments and fadeOut, points 1 to 3 get amplitudes 0.75, 0.5 and 0.25.
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        // Spread the unit direction over the unit cube so that each axis can
        // reach its full strength (a straight shake along x moves by strength.x).
        const Vector3 spread = glm::clamp(direction * sqrt3, Vector3(-1.0f), Vector3(1.0f));
        points[static_cast<size_t>(i)] = strength * spread * amplitude;
    }
    return points;
}

// ---------------------------------------------------------------------- jump

void JumpNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
}

void JumpNode::Initialize() {
    m_start = m_getter ? m_getter() : Vector3(0.0f);
    m_end = m_relative ? m_start + m_endSetting : m_endSetting;
}

double JumpNode::Evaluate(std::int64_t loop, double position, bool) {
    if (!m_setter) {
        return position;
    }
    const float e = EasedProgress(loop, position);
    // Writes the stored end itself, because start + (end - start) may round to a slightly
    // different value.
    if (e == 1.0f && loop == 0) {
        m_setter(m_end);
        return position;
    }
    // The fractional part restarts the parabola for each hop. With 2 jumps, e = 0.25 gives phase
    // 0.5 and a height of exactly m_power; e = 0.5 gives phase 0, back on the ground. floor keeps
    // the phase in range for a negative e too.
    float phase = e * static_cast<float>(m_jumps);
    phase -= std::floor(phase);
    const float height = m_power * 4.0f * phase * (1.0f - phase);
    const float f = e + IncrementOf(loop);
    m_setter(m_start + (m_end - m_start) * f + Vector3(0.0f, height, 0.0f));
    return position;
}

// ---------------------------------------------------------------------- path

void PathNode::Release() {
    TweenNode::Release();
    m_getter = nullptr;
    m_setter = nullptr;
    m_rotationSetter = nullptr;
}

void PathNode::Initialize() {
    const Vector3 start = m_getter ? m_getter() : Vector3(0.0f);
    std::vector<Vector3> points;
    points.reserve(m_waypoints.size() + 1);
    points.push_back(start);
    for (const Vector3& w : m_waypoints) {
        // Relative waypoints are offsets from the start position, not from the previous waypoint.
        points.push_back(m_relative ? start + w : w);
    }
    m_path = CatmullRomPath(std::move(points), m_settings.closed, m_settings.subdivisions);
    BeginLoop(0);
}

float PathNode::FractionAt(std::int64_t loop, double position) const {
    return EasedProgress(loop, position);
}

void PathNode::ApplyAt(float fraction) {
    const Vector3 point = m_path.PointAt(fraction);
    if (m_setter) {
        m_setter(point);
    }
    if (!m_settings.orientToPath || !m_rotationSetter) {
        return;
    }
    // A minimum distance keeps the two sample points apart when lookAhead is zero or negative.
    const float lookAhead = std::max(m_settings.lookAhead, 1e-4f);
    Vector3 direction;
    // On an open path with lookAhead 0.03, fraction 0.98 would sample past the end, so the heading
    // is taken from 0.95 to 0.98 instead.
    if (m_path.Closed() || fraction + lookAhead <= 1.0f) {
        direction = m_path.PointAt(fraction + lookAhead) - point;
    } else {
        direction = point - m_path.PointAt(fraction - lookAhead); // near the end: keep heading on
    }
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    direction = glm::normalize(direction);
    const Vector3 side = glm::cross(m_settings.up, direction);
    if (glm::dot(side, side) < 1e-12f) {
        return; // straight up or down: no heading defined
    }
    m_rotationSetter(glm::quatLookAtLH(direction, m_settings.up));
}

double PathNode::Evaluate(std::int64_t loop, double position, bool silent) {
    const float fraction = FractionAt(loop, position);
    // Odd Yoyo loops run back along the path and report no waypoints.
    const bool backward = m_loopType == LoopType::Yoyo && (loop & 1) != 0;
    if (!silent && !backward) {
        const int count = static_cast<int>(m_waypoints.size());
        // Several waypoints can be passed in one update, and they are reported in order. Path
        // point 0 is the start position, hence the + 1.
        while (m_nextWaypoint < count && m_path.FractionOfPoint(m_nextWaypoint + 1) <= fraction) {
            // The index advances before the callback runs, so a waypoint already reported is not
            // reported again when evaluation resumes.
            const int reached = m_nextWaypoint++;
            const float at = m_path.FractionOfPoint(reached + 1);
            // Moves the object onto the waypoint first, so the callback sees it there and not at
            // its previous place.
            ApplyAt(at);
            if (m_onWaypoint) {
                m_onWaypoint(reached);
                if (Interrupted()) {
                    return position;
                }
            }
            if (m_paused && !IsNested()) {
                // Paused at the waypoint: stop at the time the mover got there.
                double lo = m_lastPosition;
                double hi = position;
                // Bisects the time between the last update and this one. hi stays at a time whose
                // fraction has reached the waypoint, and 32 halvings shrink the interval by about
                // four billion.
                for (int i = 0; i < 32; ++i) {
                    const double mid = 0.5 * (lo + hi);
                    (FractionAt(loop, mid) >= at ? hi : lo) = mid;
                }
                m_lastFraction = at;
                m_lastPosition = hi;
                return hi;
            }
        }
    }
    ApplyAt(fraction);
    m_lastFraction = fraction;
    m_lastPosition = position;
    return position;
}

} // namespace Tolvane::Engine::Tweening::detail
