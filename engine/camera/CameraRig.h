#pragma once

// Camera rig: the real camera, virtual cameras and the brain that blends between them.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"

#include <cstdint>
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

// A view the real camera can take: a pose (its transform), a lens and a priority.
class VirtualCamera : public Component {
public:
    int Priority = 0;
    float FieldOfView = 60.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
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
    VirtualCamera* HighestPriority() const;
    void ApplyPose(const Vector3& position, const Quaternion& rotation, float fov);

    std::vector<ObjectRef<VirtualCamera>> m_cameras;
    ObjectRef<VirtualCamera> m_live;
    CameraBlend m_blend{CameraBlend::Style::Cut, 0.0f};
    float m_blendElapsed = 0.0f;
    Vector3 m_fromPosition{0.0f};
    Quaternion m_fromRotation{1, 0, 0, 0};
    float m_fromFov = 60.0f;
};

} // namespace Tolvane::Engine
