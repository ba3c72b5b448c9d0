#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"

namespace Tolvane::Engine {

Matrix4 CameraComponent::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vector3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Matrix4 CameraComponent::ProjectionMatrix(Vector2 viewport) const {
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    if (Orthographic) {
        const float h = OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, NearClip, FarClip);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

Vector3 CameraComponent::WorldToScreenPoint(const Vector3& world, Vector2 viewport) const {
    const Vector4 clip = ProjectionMatrix(viewport) * ViewMatrix() * Vector4(world, 1.0f);
    if (std::fabs(clip.w) < 1e-6f) {
        return {0, 0, 0};
    }
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, clip.w};
}

CameraComponent::Ray CameraComponent::ScreenPointToRay(Vector2 screenPoint, Vector2 viewport) const {
    const Matrix4 inverse = glm::inverse(ProjectionMatrix(viewport) * ViewMatrix());
    const float x = screenPoint.x / viewport.x * 2.0f - 1.0f;
    const float y = screenPoint.y / viewport.y * 2.0f - 1.0f;
    Vector4 nearPoint = inverse * Vector4(x, y, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(x, y, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vector3(nearPoint), glm::normalize(Vector3(farPoint - nearPoint))};
}

namespace {
// The scene's brain, if one is alive (the service holds a weak handle, since
// the brain may be destroyed before the cameras at teardown).
CameraBrain* FindBrain(Scene& scene) {
    auto* handle = scene.TryService<ObjectRef<CameraBrain>>();
    return handle != nullptr ? handle->Get() : nullptr;
}
} // namespace

void VirtualCamera::Awake() {
    if (CameraBrain* brain = FindBrain(GetScene())) {
        brain->Register(*this);
    }
}

void VirtualCamera::OnDestroy() {
    if (CameraBrain* brain = FindBrain(GetScene())) {
        brain->Unregister(*this);
    }
}

void CameraBrain::Awake() {
    // Virtual cameras find the brain through the scene.
    GetScene().AddService(std::make_unique<ObjectRef<CameraBrain>>(this));
    for (VirtualCamera* existing : GetScene().FindAll<VirtualCamera>(true)) {
        Register(*existing);
    }
}

void CameraBrain::Register(VirtualCamera& camera) {
    for (const auto& c : m_cameras) {
        if (c.Get() == &camera) {
            return;
        }
    }
    m_cameras.emplace_back(&camera);
}

void CameraBrain::Unregister(VirtualCamera& camera) {
    std::erase_if(m_cameras, [&](const ObjectRef<VirtualCamera>& c) { return !c || c.Get() == &camera; });
}

VirtualCamera* CameraBrain::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : m_cameras) {
        VirtualCamera* c = ref.Get();
        if (c != nullptr && c->GetObject().ActiveInHierarchy() && (best == nullptr || c->Priority > best->Priority)) {
            best = c;
        }
    }
    return best;
}

void CameraBrain::ApplyPose(const Vector3& position, const Quaternion& rotation, float fov) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
    if (auto* camera = GetComponent<CameraComponent>()) {
        camera->FieldOfView = fov;
    }
}

void CameraBrain::LateUpdate() {
    VirtualCamera* target = HighestPriority();
    if (target == nullptr) {
        return;
    }
    auto* camera = GetComponent<CameraComponent>();
    if (target != m_live.Get()) {
        const bool first = !m_live;
        m_live = target;
        m_blend = first ? CameraBlend{CameraBlend::Style::Cut, 0.0f} : DefaultBlend;
        m_blendElapsed = 0.0f;
        m_fromPosition = GetTransform().Position();
        m_fromRotation = GetTransform().Rotation();
        m_fromFov = camera != nullptr ? camera->FieldOfView : target->FieldOfView;
    }
    const Transform& t = target->GetTransform();
    if (camera != nullptr) {
        camera->Orthographic = target->Orthographic;
        camera->OrthographicSize = target->OrthographicSize;
    }
    if (!IsBlending()) {
        ApplyPose(t.Position(), t.Rotation(), target->FieldOfView);
        return;
    }
    m_blendElapsed += Time().DeltaTime();
    float k = std::clamp(m_blendElapsed / m_blend.duration, 0.0f, 1.0f);
    if (m_blend.style == CameraBlend::Style::EaseInOut) {
        k = k * k * (3.0f - 2.0f * k);
    }
    ApplyPose(glm::mix(m_fromPosition, t.Position(), k), glm::slerp(m_fromRotation, t.Rotation(), k),
              m_fromFov + (target->FieldOfView - m_fromFov) * k);
}

} // namespace Tolvane::Engine
