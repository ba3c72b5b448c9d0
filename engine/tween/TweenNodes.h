#pragma once

// Internal: the concrete tween kinds. Each reads its start state in
// Initialize (when the tween starts, after its delay) and computes its value
// from the eased progress in Evaluate.

#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"
#include "engine/tween/Path.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace Tolvane::Engine::Tweening::detail {

// ---- value arithmetic shared by the kinds

inline float Add(float a, float b) {
    return a + b;
}
inline float Sub(float a, float b) {
    return a - b;
}
inline float Scale(float a, float f) {
    return a * f;
}
template <glm::length_t N> glm::vec<N, float> Add(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return a + b;
}
template <glm::length_t N> glm::vec<N, float> Sub(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return a - b;
}
template <glm::length_t N> glm::vec<N, float> Scale(const glm::vec<N, float>& a, float f) {
    return a * f;
}
inline Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color Sub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color Scale(const Color& a, float f) {
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}

// Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates
// (Back and Elastic eases overshoot rotations too).
Quaternion SlerpShortest(const Quaternion& from, Quaternion to, float t);

// ---- getter/setter tween of one value type

template <class T> class ValueNode final : public TweenNode {
public:
    ValueNode(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endSetting(end) {}

    void Release() override {
        TweenNode::Release();
        m_getter = nullptr;
        m_setter = nullptr;
    }

protected:
    void Initialize() override {
        m_start = m_getter ? m_getter() : T{};
        m_end = m_relative ? Add(m_start, m_endSetting) : m_endSetting;
        m_change = Sub(m_end, m_start);
    }
    double Evaluate(std::int64_t loop, double position, bool) override {
        const float f = EasedProgress(loop, position) + IncrementOf(loop);
        if (m_setter) {
            // The ends are exact: start + (end - start) need not round back to end.
            m_setter(f == 1.0f ? m_end : f == 0.0f ? m_start : Add(m_start, Scale(m_change, f)));
        }
        return position;
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_endSetting;
    T m_start{};
    T m_end{};
    T m_change{};
};

template <> class ValueNode<Quaternion> final : public TweenNode {
public:
    ValueNode(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
              const Quaternion& end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endSetting(end) {}

    void Release() override {
        TweenNode::Release();
        m_getter = nullptr;
        m_setter = nullptr;
    }

protected:
    void Initialize() override {
        m_start = m_getter ? m_getter() : Quaternion(1, 0, 0, 0);
        // Relative: the end rotation is applied on top of the start (in its own frame).
        m_end = m_relative ? m_start * m_endSetting : m_endSetting;
    }
    double Evaluate(std::int64_t loop, double position, bool) override {
        if (m_setter) {
            m_setter(SlerpShortest(m_start, m_end, EasedProgress(loop, position)));
        }
        return position;
    }

private:
    std::function<Quaternion()> m_getter;
    std::function<void(Quaternion)> m_setter;
    Quaternion m_endSetting;
    Quaternion m_start{1, 0, 0, 0};
    Quaternion m_end{1, 0, 0, 0};
};

// ---- rotation toward a point, decided when the tween starts

class LookAtNode final : public TweenNode {
public:
    LookAtNode(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
               std::function<Vector3()> position, const Vector3& worldTarget, const Vector3& up)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_position(std::move(position)),
          m_worldTarget(worldTarget), m_up(up) {}
    void Release() override;

protected:
    void Initialize() override;
    double Evaluate(std::int64_t loop, double position, bool silent) override;

private:
    std::function<Quaternion()> m_getter;
    std::function<void(Quaternion)> m_setter;
    std::function<Vector3()> m_position;
    Vector3 m_worldTarget;
    Vector3 m_up;
    Quaternion m_start{1, 0, 0, 0};
    Quaternion m_end{1, 0, 0, 0};
};

// ---- rotation to Euler angles

class RotationNode final : public TweenNode {
public:
    RotationNode(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                 const Vector3& endEuler, RotateMode mode)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endSetting(endEuler), m_mode(mode) {}
    void Release() override;

protected:
    void Initialize() override;
    double Evaluate(std::int64_t loop, double position, bool silent) override;

private:
    std::function<Quaternion()> m_getter;
    std::function<void(Quaternion)> m_setter;
    Vector3 m_endSetting;
    RotateMode m_mode;
    Quaternion m_startRotation{1, 0, 0, 0};
    Quaternion m_endRotation{1, 0, 0, 0};
    Vector3 m_startEuler{0.0f};
    Vector3 m_endEuler{0.0f};
};

// ---- blendable (relative, additive) tweens: each applies only its own change
// since its previous update, so several on one property add up.

class BlendableMoveNode final : public TweenNode {
public:
    BlendableMoveNode(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& by)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_by(by) {}
    void Release() override;

protected:
    void Initialize() override { m_applied = Vector3(0.0f); }
    double Evaluate(std::int64_t loop, double position, bool silent) override;

private:
    std::function<Vector3()> m_getter;
    std::function<void(Vector3)> m_setter;
    Vector3 m_by;
    Vector3 m_applied{0.0f};
};

class BlendableRotateNode final : public TweenNode {
public:
    BlendableRotateNode(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                        const Vector3& byEuler)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_by(byEuler) {}
    void Release() override;

protected:
    void Initialize() override { m_applied = Quaternion(1, 0, 0, 0); }
    double Evaluate(std::int64_t loop, double position, bool silent) override;

private:
    std::function<Quaternion()> m_getter;
    std::function<void(Quaternion)> m_setter;
    Vector3 m_by;
    Quaternion m_applied{1, 0, 0, 0};
};

// ---- oscillations around the start value (punch, shake). Both end exactly
// on the value read at the start. T is Vector3 (offset added) or Quaternion
// (offset as Euler degrees turned on top of the start).

template <class T> struct OffsetTarget {
    std::function<T()> getter;
    std::function<void(T)> setter;
};

inline Vector3 ApplyOffset(const Vector3& start, const Vector3& offset) {
    return start + offset;
}
inline Quaternion ApplyOffset(const Quaternion& start, const Vector3& offset) {
    return start * QuatFromEuler(offset);
}

template <class T> class OscillationNode : public TweenNode {
public:
    explicit OscillationNode(OffsetTarget<T> target) : m_access(std::move(target)) {}
    void Release() override {
        TweenNode::Release();
        m_access = {};
    }

protected:
    void Initialize() override {
        m_start = m_access.getter ? m_access.getter() : T{};
        Prepare();
    }
    double Evaluate(std::int64_t loop, double position, bool) override {
        const float u = EasedProgress(loop, position);
        if (!m_access.setter) {
            return position;
        }
        if (u >= 1.0f || u <= 0.0f) {
            m_access.setter(m_start); // exactly at rest at both ends
        } else {
            m_access.setter(ApplyOffset(m_start, OffsetAt(u)));
        }
        return position;
    }
    virtual void Prepare() {}
    virtual Vector3 OffsetAt(float u) const = 0;

    OffsetTarget<T> m_access;
    T m_start{};
};

// Punch: swings out along `punch` and back, `vibrato` swings per second with
// an amplitude that shrinks to zero; the swings to the other side reach
// `elasticity` (0..1) of the outward ones.
template <class T> class PunchNode final : public OscillationNode<T> {
public:
    PunchNode(OffsetTarget<T> target, const Vector3& punch, int vibrato, float elasticity)
        : OscillationNode<T>(std::move(target)), m_punch(punch), m_vibrato(vibrato),
          m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    void Prepare() override {
        m_swings = std::max(2, static_cast<int>(std::lround(m_vibrato * this->m_duration)));
    }
    Vector3 OffsetAt(float u) const override {
        const float wave = std::sin(u * static_cast<float>(m_swings) * 3.14159265358979323846f);
        const float side = wave >= 0.0f ? wave : wave * m_elasticity;
        return m_punch * (side * (1.0f - u));
    }

private:
    Vector3 m_punch;
    int m_vibrato;
    float m_elasticity;
    int m_swings = 2;
};

// Shake: jumps between random offsets, `vibrato` per second, each within
// `strength` per axis; `randomness` (degrees, 0..180) is how far each new
// direction may turn away from straight back; with fadeOut the offsets shrink
// to zero over the duration.
template <class T> class ShakeNode final : public OscillationNode<T> {
public:
    ShakeNode(OffsetTarget<T> target, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
              std::uint32_t seed)
        : OscillationNode<T>(std::move(target)), m_strength(strength), m_vibrato(vibrato),
          m_randomness(std::clamp(randomness, 0.0f, 180.0f)), m_fadeOut(fadeOut), m_seed(seed) {}

protected:
    void Prepare() override;
    Vector3 OffsetAt(float u) const override {
        const size_t segments = m_points.size() - 1;
        const float f = u * static_cast<float>(segments);
        const size_t i = std::min(static_cast<size_t>(f), segments - 1);
        const float within = f - static_cast<float>(i);
        return m_points[i] + (m_points[i + 1] - m_points[i]) * within;
    }

private:
    Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    std::uint32_t m_seed;
    std::vector<Vector3> m_points; // offsets, first and last zero
};

// Builds the offsets of a shake (shared by the position and rotation forms).
std::vector<Vector3> BuildShakeOffsets(int segments, const Vector3& strength, float randomness, bool fadeOut,
                                       std::uint32_t seed);

template <class T> void ShakeNode<T>::Prepare() {
    const int segments = std::max(2, static_cast<int>(std::lround(m_vibrato * this->m_duration)));
    m_points = BuildShakeOffsets(segments, m_strength, m_randomness, m_fadeOut, m_seed);
}

// ---- jump: moves to the end point along the ease while hopping `jumps`
// parabolic arcs of height `power` along `up`.

class JumpNode final : public TweenNode {
public:
    JumpNode(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& end,
             float power, int jumps)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endSetting(end), m_power(power),
          m_jumps(std::max(1, jumps)) {}
    void Release() override;

protected:
    void Initialize() override;
    double Evaluate(std::int64_t loop, double position, bool silent) override;

private:
    std::function<Vector3()> m_getter;
    std::function<void(Vector3)> m_setter;
    Vector3 m_endSetting;
    float m_power;
    int m_jumps;
    Vector3 m_start{0.0f};
    Vector3 m_end{0.0f};
};

// ---- path: Catmull-Rom through the start position and the waypoints.

struct PathSettings {
    bool closed = false;
    bool orientToPath = false;
    float lookAhead = 0.03f;
    int subdivisions = 10;
    Vector3 up{0, 1, 0};
};

class PathNode final : public TweenNode {
public:
    PathNode(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
             std::function<void(Quaternion)> rotationSetter, std::vector<Vector3> waypoints,
             PathSettings settings)
        : m_getter(std::move(getter)), m_setter(std::move(setter)),
          m_rotationSetter(std::move(rotationSetter)), m_waypoints(std::move(waypoints)),
          m_settings(settings) {}
    void Release() override;
    void ResetPlay() override {
        TweenNode::ResetPlay();
        BeginLoop(0);
    }

protected:
    void Initialize() override;
    double Evaluate(std::int64_t loop, double position, bool silent) override;
    void BeginLoop(std::int64_t) override {
        m_lastFraction = 0.0f;
        m_lastPosition = 0.0;
        m_nextWaypoint = 0;
    }

private:
    void ApplyAt(float fraction);
    float FractionAt(std::int64_t loop, double position) const;

    std::function<Vector3()> m_getter;
    std::function<void(Vector3)> m_setter;
    std::function<void(Quaternion)> m_rotationSetter;
    std::vector<Vector3> m_waypoints;
    PathSettings m_settings;
    CatmullRomPath m_path;
    float m_lastFraction = 0.0f;
    double m_lastPosition = 0.0;
    int m_nextWaypoint = 0;
};

} // namespace Tolvane::Engine::Tweening::detail
