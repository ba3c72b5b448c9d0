/*
 * Evaluates keyframe curves, derives clip lengths and local times, and writes clip values into a
 * tree of scene objects. A ClipBinding resolves the track paths once, into target lists that run
 * parallel to the clip's track lists; Apply then walks both by the same index, evaluates each
 * curve and writes the result. For a crossfade, CapturePose must run on the same binding before
 * Apply is called with a weight below 1, since that pose is what the transform and rotation tracks
 * blend from.
 */
#include "engine/anim/Clip.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace Tolvane::Engine::Anim {

namespace {

// The Lerp overloads let Curve<T>::Evaluate serve each value type through one call. They must
// stand before that template, because for float and int only overloads already declared there are
// found.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Color Lerp(const Color& a, const Color& b, float t) {
    return LerpColor(a, b, t);
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, t);
}
// Whole numbers are not blended: the earlier key's value holds until the next key, even on a curve
// set to Linear.
int Lerp(int a, int, float) {
    return a;
}

} // namespace

template <class T> T Curve<T>::Evaluate(float time) const {
    if (m_keys.empty()) {
        return T{};
    }
    // The two end checks leave only times strictly between the first and last key, so the search
    // below finds neither begin nor end and stepping back one key is valid.
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    // First key strictly after `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    if (m_interpolation == Interpolation::Step) {
        return prev->value;
    }
    // With keys at 1 and 3 and a time of 1.5, span is 2 and t is 0.25. A time exactly on a key
    // makes that key prev, with t at 0.
    const float span = next->time - prev->time;
    const float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return Lerp(prev->value, next->value, t);
}

// Evaluate is defined in this file, so other files can link only against the types listed here. A
// new value type needs a line here and a Lerp overload above.
template class Curve<float>;
template class Curve<int>;
template class Curve<Vector3>;
template class Curve<Quaternion>;
template class Curve<Color>;

float Clip::Length() const {
    // An explicit length wins, even 0 or one shorter than the last key. Otherwise the length is
    // worked out on each call, so keys added later through a track reference count: a last key at
    // 0.8 and an event at 1.2 give 1.2.
    if (m_length >= 0.0f) {
        return m_length;
    }
    float length = 0.0f;
    for (const auto& t : m_transformTracks) {
        length = std::max(length, t.curve.LastTime());
    }
    for (const auto& t : m_rotationTracks) {
        length = std::max(length, t.curve.LastTime());
    }
    for (const auto& t : m_colorTracks) {
        length = std::max(length, t.curve.LastTime());
    }
    for (const auto& t : m_floatTracks) {
        length = std::max(length, t.curve.LastTime());
    }
    for (const auto& t : m_spriteTracks) {
        length = std::max(length, t.curve.LastTime());
    }
    for (const auto& e : m_events) {
        length = std::max(length, e.time);
    }
    return length;
}

Curve<Vector3>& Clip::AddTransformTrack(std::string path, TransformProperty property,
                                        Interpolation interpolation) {
    m_transformTracks.push_back(TransformTrack{std::move(path), property, Curve<Vector3>(interpolation)});
    // The tracks sit in a deque, whose push_back does not move existing elements, so curve
    // references handed out earlier stay usable.
    return m_transformTracks.back().curve;
}

Curve<Quaternion>& Clip::AddRotationTrack(std::string path, Interpolation interpolation) {
    m_rotationTracks.push_back(RotationTrack{std::move(path), Curve<Quaternion>(interpolation)});
    return m_rotationTracks.back().curve;
}

Curve<Color>& Clip::AddColorTrack(std::string path, Setter<Color> setter, Interpolation interpolation) {
    m_colorTracks.push_back(
        PropertyTrack<Color>{std::move(path), std::move(setter), Curve<Color>(interpolation)});
    return m_colorTracks.back().curve;
}

Curve<float>& Clip::AddFloatTrack(std::string path, Setter<float> setter, Interpolation interpolation) {
    m_floatTracks.push_back(
        PropertyTrack<float>{std::move(path), std::move(setter), Curve<float>(interpolation)});
    return m_floatTracks.back().curve;
}

Curve<int>& Clip::AddSpriteFrameTrack(std::string path, Setter<int> setter) {
    m_spriteTracks.push_back(
        PropertyTrack<int>{std::move(path), std::move(setter), Curve<int>(Interpolation::Step)});
    return m_spriteTracks.back().curve;
}

Clip& Clip::AddEvent(float time, std::string name) {
    // Using upper_bound rather than lower_bound puts the new event behind those already stored at
    // this time.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), time,
                               [](float t, const Event& e) { return t < e.time; });
    m_events.insert(it, Event{std::max(time, 0.0f), std::move(name)});
    return *this;
}

float Clip::LocalTime(float elapsed) const {
    const float length = Length();
    // A clip of zero length stops here, which also keeps fmod from dividing by zero.
    if (length <= 0.0f || elapsed <= 0.0f) {
        return 0.0f;
    }
    if (!m_looping) {
        return std::min(elapsed, length);
    }
    // With a length of 2, an elapsed time of 5 gives 1, and exactly 4 gives 0, the start of the
    // next pass. A clip that does not loop gives 2 for both.
    const float wrapped = std::fmod(elapsed, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

SceneObject* ClipBinding::ResolvePath(SceneObject& root, const std::string& path) {
    SceneObject* current = &root;
    size_t start = 0;
    while (current != nullptr && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Empty segments are skipped, so "/Body//Arm/" resolves like "Body/Arm". A missing child
        // makes current null, which ends the loop.
        if (end > start) {
            current = current->FindChild(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return current;
}

ClipBinding::Target ClipBinding::Bind(SceneObject& root, const std::string& path) const {
    Target target;
    target.object = ResolvePath(root, path);
    if (target.object != nullptr) {
        // The life token is kept beside the raw pointer so that Target::Get can tell whether the
        // object still lives before handing it out.
        target.life = target.object->Life();
    }
    return target;
}

// Adds one target per track, found or not, so that index i means the same track in both lists. The
// clip is held by plain pointer: it must outlive the binding and must gain no tracks after this
// point.
ClipBinding::ClipBinding(const Clip& clip, SceneObject& root) : m_clip(&clip) {
    for (const auto& t : clip.TransformTracks()) {
        m_transformTargets.push_back(Bind(root, t.path));
    }
    for (const auto& t : clip.RotationTracks()) {
        m_rotationTargets.push_back(Bind(root, t.path));
    }
    for (const auto& t : clip.ColorTracks()) {
        m_colorTargets.push_back(Bind(root, t.path));
    }
    for (const auto& t : clip.FloatTracks()) {
        m_floatTargets.push_back(Bind(root, t.path));
    }
    for (const auto& t : clip.SpriteFrameTracks()) {
        m_spriteTargets.push_back(Bind(root, t.path));
    }
}

void ClipBinding::CapturePose() {
    if (m_clip == nullptr) {
        return;
    }
    const auto& tracks = m_clip->TransformTracks();
    // Sized to all tracks, so a missing target keeps its filler value and later indices still
    // match.
    m_transformPose.assign(tracks.size(), Vector3(0.0f));
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (SceneObject* o = m_transformTargets[i].Get()) {
            const Transform& tr = o->GetTransform();
            switch (tracks[i].property) {
            case TransformProperty::LocalPosition:
                m_transformPose[i] = tr.LocalPosition();
                break;
            case TransformProperty::LocalScale:
                m_transformPose[i] = tr.LocalScale();
                break;
            case TransformProperty::LocalEulerAngles:
                m_transformPose[i] = tr.LocalEulerAngles();
                break;
            }
        }
    }
    const auto& rotations = m_clip->RotationTracks();
    m_rotationPose.assign(rotations.size(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < rotations.size(); ++i) {
        if (SceneObject* o = m_rotationTargets[i].Get()) {
            m_rotationPose[i] = o->GetTransform().LocalRotation();
        }
    }
}

namespace {

// The blended euler value: the captured angle is brought within 180° of the
// clip's so that a crossfade turns the short way.
Vector3 BlendEuler(Vector3 from, const Vector3& to, float weight) {
    for (int c = 0; c < 3; ++c) {
        // fmod leaves a difference between -360 and 360, so one correction is enough. From 350 to
        // 10 the difference is -340, which becomes 20; the start is rewritten as -10, and half
        // weight gives 0 rather than 180.
        float delta = std::fmod(to[c] - from[c], 360.0f);
        if (delta > 180.0f) {
            delta -= 360.0f;
        } else if (delta < -180.0f) {
            delta += 360.0f;
        }
        from[c] = to[c] - delta;
    }
    return Lerp(from, to, weight);
}

} // namespace

void ClipBinding::Apply(float localTime, float weight) const {
    if (m_clip == nullptr) {
        return;
    }
    const bool blending = weight < 1.0f;
    const auto& tracks = m_clip->TransformTracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        SceneObject* o = m_transformTargets[i].Get();
        // An empty curve would evaluate to T{} and overwrite the target with it, so the track is
        // skipped.
        if (o == nullptr || tracks[i].curve.Empty()) {
            continue;
        }
        Vector3 value = tracks[i].curve.Evaluate(localTime);
        // Stepped tracks jump straight to the clip's value. The size check covers a binding whose
        // pose was never captured, which then also writes plain clip values.
        const bool blend = blending && tracks[i].curve.GetInterpolation() == Interpolation::Linear &&
                           i < m_transformPose.size();
        Transform& tr = o->GetTransform();
        switch (tracks[i].property) {
        case TransformProperty::LocalPosition:
            tr.SetLocalPosition(blend ? Lerp(m_transformPose[i], value, weight) : value);
            break;
        case TransformProperty::LocalScale:
            tr.SetLocalScale(blend ? Lerp(m_transformPose[i], value, weight) : value);
            break;
        case TransformProperty::LocalEulerAngles:
            tr.SetLocalEulerAngles(blend ? BlendEuler(m_transformPose[i], value, weight) : value);
            break;
        }
    }
    const auto& rotations = m_clip->RotationTracks();
    for (size_t i = 0; i < rotations.size(); ++i) {
        SceneObject* o = m_rotationTargets[i].Get();
        if (o == nullptr || rotations[i].curve.Empty()) {
            continue;
        }
        Quaternion value = rotations[i].curve.Evaluate(localTime);
        if (blending && rotations[i].curve.GetInterpolation() == Interpolation::Linear &&
            i < m_rotationPose.size()) {
            value = glm::slerp(m_rotationPose[i], value, weight);
        }
        o->GetTransform().SetLocalRotation(value);
    }
    // Shared by the three setter-driven track kinds, whatever their value type. The weight is not
    // used here, so these values switch at once when a crossfade begins. An empty setter is
    // skipped because calling an empty std::function throws.
    const auto applyProperties = [localTime](const auto& props, const std::vector<Target>& targets) {
        for (size_t i = 0; i < props.size(); ++i) {
            SceneObject* o = targets[i].Get();
            if (o != nullptr && props[i].setter && !props[i].curve.Empty()) {
                props[i].setter(*o, props[i].curve.Evaluate(localTime));
            }
        }
    };
    applyProperties(m_clip->ColorTracks(), m_colorTargets);
    applyProperties(m_clip->FloatTracks(), m_floatTargets);
    applyProperties(m_clip->SpriteFrameTracks(), m_spriteTargets);
}

} // namespace Tolvane::Engine::Anim
