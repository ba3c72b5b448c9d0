// Keyframe clips built in code: keyed tracks on transforms and properties, plus named events.
#pragma once

#include "engine/core/LifeToken.h"
#include "engine/core/MathTypes.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine {
class SceneObject;
}

namespace Tolvane::Engine::Anim {

// How a track moves from one key to the next.
enum class Interpolation {
    Linear, // blend between the two keys around the time
    Step,   // hold the value of the last key reached
};

// Keys of one value over time, kept sorted by time. Before the first key the
// curve holds the first value, after the last key the last value.
template <class T> class Curve {
public:
    struct Key {
        float time;
        T value;
    };

    explicit Curve(Interpolation interpolation = Interpolation::Linear) : m_interpolation(interpolation) {}

    // Adds a key; a key at a time already keyed replaces that key's value.
    Curve& AddKey(float time, T value) {
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), time,
                                   [](const Key& k, float t) { return k.time < t; });
        if (it != m_keys.end() && it->time == time) {
            it->value = value;
        } else {
            m_keys.insert(it, Key{time, value});
        }
        return *this;
    }

    Interpolation GetInterpolation() const { return m_interpolation; }
    const std::vector<Key>& Keys() const { return m_keys; }
    bool Empty() const { return m_keys.empty(); }
    float LastTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    // The value at `time`; a curve without keys gives T{}.
    T Evaluate(float time) const;

private:
    std::vector<Key> m_keys;
    Interpolation m_interpolation;
};

// What a transform track drives on its target.
enum class TransformProperty {
    LocalPosition,
    LocalScale,
    LocalEulerAngles, // degrees, blended per component (so 0 → 360 is a full turn)
};

// A clip: tracks addressed by a path from the animated object ("" is the object
// itself, "Body/Arm" its child Body's child Arm), a length, looping or not, and
// named events at set times. A clip is built once and shared read-only by every
// animator that plays it; the animator binds the paths to its own objects.
//
// Colours, floats and sprite frames reach their targets through a setter that
// receives the target object, so one clip serves any graphic type (a UI image,
// a mesh material) and stays shareable.
class Clip {
public:
    template <class T> using Setter = std::function<void(SceneObject& target, T value)>;

    explicit Clip(std::string name = {}, bool looping = false)
        : m_name(std::move(name)), m_looping(looping) {}

    const std::string& Name() const { return m_name; }

    // The length in seconds: the one set, or else the time of the last key or event.
    float Length() const;
    Clip& SetLength(float seconds) {
        m_length = seconds;
        return *this;
    }
    bool Looping() const { return m_looping; }
    Clip& SetLooping(bool looping) {
        m_looping = looping;
        return *this;
    }

    // Track references stay valid while more tracks are added.
    Curve<Vector3>& AddPositionTrack(std::string path = {},
                                     Interpolation interpolation = Interpolation::Linear) {
        return AddTransformTrack(std::move(path), TransformProperty::LocalPosition, interpolation);
    }
    Curve<Vector3>& AddScaleTrack(std::string path = {},
                                  Interpolation interpolation = Interpolation::Linear) {
        return AddTransformTrack(std::move(path), TransformProperty::LocalScale, interpolation);
    }
    Curve<Vector3>& AddEulerTrack(std::string path = {},
                                  Interpolation interpolation = Interpolation::Linear) {
        return AddTransformTrack(std::move(path), TransformProperty::LocalEulerAngles, interpolation);
    }
    Curve<Vector3>& AddTransformTrack(std::string path, TransformProperty property,
                                      Interpolation interpolation = Interpolation::Linear);
    // Local rotation as quaternions, blended along the shortest arc.
    Curve<Quaternion>& AddRotationTrack(std::string path = {},
                                        Interpolation interpolation = Interpolation::Linear);
    Curve<Color>& AddColorTrack(std::string path, Setter<Color> setter,
                                Interpolation interpolation = Interpolation::Linear);
    Curve<float>& AddFloatTrack(std::string path, Setter<float> setter,
                                Interpolation interpolation = Interpolation::Linear);
    // Whole-number values (a sprite frame index); always stepped.
    Curve<int>& AddSpriteFrameTrack(std::string path, Setter<int> setter);

    // A named event at `time` seconds. Events at the same time fire in the order added.
    Clip& AddEvent(float time, std::string name);

    struct Event {
        float time;
        std::string name;
    };
    // Sorted by time.
    const std::vector<Event>& Events() const { return m_events; }

    // The time inside the clip for `elapsed` seconds of play: wrapped for a
    // looping clip, held at the length for one that does not loop.
    float LocalTime(float elapsed) const;

    template <class T> struct PropertyTrack {
        std::string path;
        Setter<T> setter;
        Curve<T> curve;
    };
    struct TransformTrack {
        std::string path;
        TransformProperty property;
        Curve<Vector3> curve;
    };
    struct RotationTrack {
        std::string path;
        Curve<Quaternion> curve;
    };
    const std::deque<TransformTrack>& TransformTracks() const { return m_transformTracks; }
    const std::deque<RotationTrack>& RotationTracks() const { return m_rotationTracks; }
    const std::deque<PropertyTrack<Color>>& ColorTracks() const { return m_colorTracks; }
    const std::deque<PropertyTrack<float>>& FloatTracks() const { return m_floatTracks; }
    const std::deque<PropertyTrack<int>>& SpriteFrameTracks() const { return m_spriteTracks; }

private:
    std::string m_name;
    float m_length = -1.0f; // negative: derived from the keys and events
    bool m_looping;
    std::deque<TransformTrack> m_transformTracks;
    std::deque<RotationTrack> m_rotationTracks;
    std::deque<PropertyTrack<Color>> m_colorTracks;
    std::deque<PropertyTrack<float>> m_floatTracks;
    std::deque<PropertyTrack<int>> m_spriteTracks;
    std::vector<Event> m_events;
};

// A clip's tracks bound to the objects of one animated tree. Targets that the
// tree lacks, or that have been destroyed since, are skipped when applying.
class ClipBinding {
public:
    ClipBinding() = default;
    // Resolves every track path of `clip` from `root`.
    ClipBinding(const Clip& clip, SceneObject& root);

    const Clip* BoundClip() const { return m_clip; }

    // Writes the clip's values at `localTime` (seconds inside the clip) into the
    // targets. With `weight` below 1 the transform tracks blend from the pose
    // captured by CapturePose toward the clip's values; other tracks are written as they are.
    void Apply(float localTime, float weight = 1.0f) const;
    // Remembers the current transform values of the bound targets (the start of a crossfade).
    void CapturePose();

    // Resolves "A/B/C" below `root`; "" is `root` itself. Null when a step is missing.
    static SceneObject* ResolvePath(SceneObject& root, const std::string& path);

private:
    struct Target {
        SceneObject* object = nullptr;
        LifeTokenPtr life;
        SceneObject* Get() const { return (object != nullptr && life->alive) ? object : nullptr; }
    };
    Target Bind(SceneObject& root, const std::string& path) const;

    const Clip* m_clip = nullptr;
    std::vector<Target> m_transformTargets;
    std::vector<Target> m_rotationTargets;
    std::vector<Target> m_colorTargets;
    std::vector<Target> m_floatTargets;
    std::vector<Target> m_spriteTargets;
    std::vector<Vector3> m_transformPose;
    std::vector<Quaternion> m_rotationPose;
};

} // namespace Tolvane::Engine::Anim
