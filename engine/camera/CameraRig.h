#pragma once

// Camera rig: the real camera, virtual cameras and the brain that blends between them.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine {

// The real camera: lens and culling mask. Its transform is placed by the
// CameraBrain from the live virtual camera.
class CameraComponent : public Component {
public:
    float FieldOfView = 60.0f; // vertical, degrees
    bool Orthographic = false;
    float OrthographicSize = 5.0f;
    float NearClip = 0.1f;
    float FarClip = 200.0f;
    std::uint32_t CullingMask = 0xFFFFFFFFu;
    Color Background{0.55f, 0.75f, 0.95f, 1.0f};

    // With a target texture the camera draws into it instead of the screen
    // (before the screen cameras, lower Depth first). Its layers are its own:
    // off-stage scenes live on layers the screen camera leaves out.
    std::shared_ptr<Render::RenderTexture> TargetTexture;
    int Depth = 0;
    // When set, receives a copy of each picture drawn into TargetTexture (same
    // size, rows bottom to top) for widgets that draw plain textures, such as
    // a UI RawImage.
    std::shared_ptr<Render::Texture> DisplayTexture;

    // Matrices for a viewport of the given size in pixels (left-handed, +Z forward).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(Vector2 viewport) const;
    // Screen points are pixels with the origin at the bottom left and y up.
    Vector3 WorldToScreenPoint(const Vector3& world, Vector2 viewport) const;
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };
    Ray ScreenPointToRay(Vector2 screenPoint, Vector2 viewport) const;
};

class SceneObject;

// The shake a virtual camera adds to its pose: how far it moves (local units)
// and turns (degrees) at gain 1, and how often (cycles per second).
struct CameraNoiseProfile {
    Vector3 positionAmplitude{0.04f, 0.04f, 0.0f};
    Vector3 rotationAmplitude{0.8f, 0.8f, 0.4f}; // pitch, yaw, roll
    float frequency = 1.5f;
};

// A view the real camera can take: a pose (its transform), a lens and a priority.
//
// Targets: with `Follow` set, the camera stands at the target's position plus
// `FollowOffset` (world space); with `LookAt` set, it turns to face the
// target (a target at the camera's own position leaves the rotation as is).
// Noise: smooth shake scaled by `AmplitudeGain` (0 = none, the exact pose)
// and sped up by `FrequencyGain`; at speeds where a cycle would pass within
// one frame it becomes a fresh random offset each frame. Offsets never exceed
// kMaxNoiseOffset and kMaxNoiseAngle whatever the gains.
class VirtualCamera : public Component {
public:
    static constexpr float kMaxNoiseOffset = 0.5f;
    static constexpr float kMaxNoiseAngle = 15.0f;

    int Priority = 0;
    float FieldOfView = 60.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f;

    ObjectRef<SceneObject> Follow;
    Vector3 FollowOffset{0.0f};
    ObjectRef<SceneObject> LookAt;

    CameraNoiseProfile Noise;
    float AmplitudeGain = 0.0f;
    float FrequencyGain = 1.0f;
    void SetNoiseSeed(std::uint32_t seed);

    // Places the camera by its follow and look-at targets (the brain calls
    // it before reading the pose; it also runs every late update).
    void UpdateTargets();
    // Advances the noise by `seconds` (the brain does it for the live camera).
    void StepNoise(float seconds);
    // The current shake in the camera's own axes: position and Euler degrees.
    Vector3 NoisePositionOffset() const { return m_noisePosition; }
    Vector3 NoiseRotationOffset() const { return m_noiseRotation; }

protected:
    void Awake() override;
    void LateUpdate() override { UpdateTargets(); }
    void OnDestroy() override;

private:
    Random m_random{1};
    // Per channel (3 position, 3 rotation): three sine waves' relative speeds and phases.
    float m_rates[6][3] = {};
    float m_phases[6][3] = {};
    bool m_noiseReady = false;
    double m_noiseCycles = 0.0;
    Vector3 m_noisePosition{0.0f};
    Vector3 m_noiseRotation{0.0f};
};

// Components on a virtual camera's object that react to the brain blending
// to and away from it, in this order: blend in started, blend in finished,
// blend out started.
class VirtualCameraReactToBlendInOut : public Component {
public:
    virtual void OnVirtualCameraAnimateIn_Started(VirtualCamera& camera) = 0;
    virtual void OnVirtualCameraAnimateIn_Finished(VirtualCamera& camera) = 0;
    virtual void OnVirtualCameraAnimateOut_Started(VirtualCamera& camera) = 0;
};

// How the brain moves from one live virtual camera to the next.
struct CameraBlend {
    enum class Style { Cut, Linear, EaseInOut };
    Style style = Style::EaseInOut;
    float duration = 1.0f;
};

// Keeps the real camera on the highest-priority virtual camera; when that
// changes, it blends from the pose the camera had to the new one with the
// default blend. Runs after the frame's other updates, so tweens on virtual
// cameras are already applied.
class CameraBrain : public Component {
public:
    CameraBlend DefaultBlend;

    VirtualCamera* LiveCamera() const { return m_live.Get(); }
    bool IsBlending() const {
        return m_blendElapsed < m_blend.duration && m_blend.style != CameraBlend::Style::Cut;
    }

    // Registry of the scene's virtual cameras (they register themselves).
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    enum class Hook { InStarted, InFinished, OutStarted };
    static void RaiseHook(VirtualCamera& camera, Hook hook);
    VirtualCamera* HighestPriority() const;
    void ApplyPose(const Vector3& position, const Quaternion& rotation, float fov);

    std::vector<ObjectRef<VirtualCamera>> m_cameras;
    ObjectRef<VirtualCamera> m_live;
    CameraBlend m_blend{CameraBlend::Style::Cut, 0.0f};
    float m_blendElapsed = 0.0f;
    Vector3 m_fromPosition{0.0f};
    Quaternion m_fromRotation{1, 0, 0, 0};
    float m_fromFov = 60.0f;
    bool m_inFinishedRaised = true;
};

} // namespace Tolvane::Engine
