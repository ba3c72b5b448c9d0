/*
 * Converts between world and screen through the lens, and on each late update moves the real
 * camera to the active virtual camera with the highest priority. Virtual cameras and the brain may
 * awaken in either order: a camera registers itself if the brain exists, and the brain collects
 * the earlier ones when it awakens. A change of target captures the real camera's current pose as
 * the start of a blend. The target is then placed by its follow and look-at objects, the blend and
 * the shake are applied in that order, and the result is written to the real camera.
 */
#include "engine/camera/CameraRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Tolvane::Engine {

Matrix4 CameraComponent::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vector3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Matrix4 CameraComponent::ProjectionMatrix(Vector2 viewport) const {
    // A viewport of zero height gets aspect 1 instead of a division by zero.
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    if (Orthographic) {
        // Half the view height, in world units: size 5 at aspect 2 shows x from -10 to 10 and y
        // from -5 to 5.
        const float h = OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, NearClip, FarClip);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

Vector3 CameraComponent::WorldToScreenPoint(const Vector3& world, Vector2 viewport) const {
    const Vector4 clip = ProjectionMatrix(viewport) * ViewMatrix() * Vector4(world, 1.0f);
    // In perspective, w is the distance along the camera's forward axis, so a point in the
    // camera's own plane would divide by almost zero. It yields the zero vector instead.
    if (std::fabs(clip.w) < 1e-6f) {
        return {0, 0, 0};
    }
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to pixels: ndc.x 0.5 on an 800 pixel width gives 600. In perspective a negative z
    // marks a point behind the camera, whose x and y come out mirrored; in orthographic mode z is
    // 1 throughout.
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, clip.w};
}

CameraComponent::Ray CameraComponent::ScreenPointToRay(Vector2 screenPoint, Vector2 viewport) const {
    const Matrix4 inverse = glm::inverse(ProjectionMatrix(viewport) * ViewMatrix());
    const float x = screenPoint.x / viewport.x * 2.0f - 1.0f;
    const float y = screenPoint.y / viewport.y * 2.0f - 1.0f;
    // Depth -1 is the near plane and +1 the far plane, matching the NO projections above. The ray
    // therefore starts on the near plane, not at the eye.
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

void VirtualCamera::SetNoiseSeed(std::uint32_t seed) {
    m_random.SetSeed(seed);
    // Makes the next StepNoise with a non-zero gain redraw the waves from the new seed. The cycle
    // count carries on from its current value.
    m_noiseReady = false;
}

void VirtualCamera::UpdateTargets() {
    Transform& transform = GetTransform();
    if (SceneObject* follow = Follow.Get()) {
        transform.SetPosition(follow->GetTransform().Position() + FollowOffset);
    }
    if (SceneObject* target = LookAt.Get()) {
        // Measured after the follow step, so the camera aims from its new position.
        const Vector3 to = target->GetTransform().Position() - transform.Position();
        // Compares squared length: within about 0.00001 units there is no direction to normalise.
        if (glm::dot(to, to) > 1e-10f) {
            // Straight up or down has no yaw to keep: use the camera's own forward as up.
            const Vector3 dir = glm::normalize(to);
            const Vector3 up = std::abs(dir.y) > 0.9999f ? transform.Forward() : Vector3(0, 1, 0);
            transform.LookAt(target->GetTransform().Position(), up);
        }
    }
}

void VirtualCamera::StepNoise(float seconds) {
    // Clears the last shake but keeps the cycle count, so the waves resume where they stopped.
    if (AmplitudeGain == 0.0f) {
        m_noisePosition = Vector3(0.0f);
        m_noiseRotation = Vector3(0.0f);
        return;
    }
    // Rates are drawn before phases from one generator; changing the order changes the shake a
    // given seed produces.
    if (!m_noiseReady) {
        for (auto& rates : m_rates) {
            rates[0] = m_random.Range(0.8f, 1.2f);
            rates[1] = m_random.Range(1.9f, 2.5f);
            rates[2] = m_random.Range(3.3f, 4.1f);
        }
        for (auto& phases : m_phases) {
            for (float& p : phases) {
                p = m_random.Range(0.0f, 1.0f);
            }
        }
        m_noiseReady = true;
    }
    const double speed = static_cast<double>(Noise.frequency) * std::abs(FrequencyGain);
    // Negative time counts as zero. At the default 1.5 cycles per second, a 1/60 s frame gives
    // 0.025 cycles, and 0.025 * 4.1 = 0.1025 stays smooth; a frequency gain of 5 gives 0.5125 and
    // switches to random draws.
    const double cycles = speed * std::max(0.0f, seconds);
    float value[6];
    // The fastest wave runs about four times the base rate; past half a cycle
    // of it per frame a smooth wave would only alias, so draw afresh.
    if (cycles * 4.1 > 0.5) {
        for (float& v : value) {
            v = m_random.Range(-1.0f, 1.0f);
        }
    } else {
        // The wrap keeps the count bounded, so small per-frame steps are not lost to rounding.
        m_noiseCycles = std::fmod(m_noiseCycles + cycles, 1.0e6);
        constexpr double kTwoPi = 6.283185307179586;
        for (int c = 0; c < 6; ++c) {
            double sum = 0.0;
            for (int w = 0; w < 3; ++w) {
                const double weight = 1.0 / static_cast<double>(w + 1); // 1, 1/2, 1/3
                sum += weight * std::sin(kTwoPi * (m_noiseCycles * m_rates[c][w] + m_phases[c][w]));
            }
            // Dividing by the sum of the weights keeps the value within -1..1, the same range as
            // the random draws.
            value[c] = static_cast<float>(sum / (1.0 + 0.5 + 1.0 / 3.0));
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Channels 0 to 2 move and 3 to 5 turn. The clamp follows the gain: 0.8 degrees at gain 30
        // could reach 24 and is held to 15.
        m_noisePosition[i] = std::clamp(value[i] * Noise.positionAmplitude[i] * AmplitudeGain,
                                        -kMaxNoiseOffset, kMaxNoiseOffset);
        m_noiseRotation[i] = std::clamp(value[3 + i] * Noise.rotationAmplitude[i] * AmplitudeGain,
                                        -kMaxNoiseAngle, kMaxNoiseAngle);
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
    // Cameras that awoke before the brain found nothing to register with. Register ignores
    // duplicates, so a repeat is harmless.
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
    // Also sweeps out handles whose camera is already gone.
    std::erase_if(m_cameras, [&](const ObjectRef<VirtualCamera>& c) { return !c || c.Get() == &camera; });
}

VirtualCamera* CameraBrain::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : m_cameras) {
        VirtualCamera* c = ref.Get();
        // The strict comparison lets the earliest registered camera win a tie, so an equal
        // priority does not take over from it.
        if (c != nullptr && c->GetObject().ActiveInHierarchy() &&
            (best == nullptr || c->Priority > best->Priority)) {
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

void CameraBrain::RaiseHook(VirtualCamera& camera, Hook hook) {
    // A snapshot: a hook may add or remove components.
    std::vector<ObjectRef<VirtualCameraReactToBlendInOut>> reactors;
    for (const auto& component : camera.GetObject().Components()) {
        if (auto* r = dynamic_cast<VirtualCameraReactToBlendInOut*>(component.get())) {
            reactors.emplace_back(r);
        }
    }
    for (const auto& ref : reactors) {
        VirtualCameraReactToBlendInOut* r = ref.Get();
        // Checked before each call, since an earlier hook may have destroyed this reactor or the
        // camera.
        if (r == nullptr || !camera.IsAlive()) {
            continue;
        }
        switch (hook) {
        case Hook::InStarted:
            r->OnVirtualCameraAnimateIn_Started(camera);
            break;
        case Hook::InFinished:
            r->OnVirtualCameraAnimateIn_Finished(camera);
            break;
        case Hook::OutStarted:
            r->OnVirtualCameraAnimateOut_Started(camera);
            break;
        }
    }
}

void CameraBrain::LateUpdate() {
    VirtualCamera* target = HighestPriority();
    // With no active virtual camera the real camera keeps its last pose.
    if (target == nullptr) {
        return;
    }
    auto* camera = GetComponent<CameraComponent>();
    if (target != m_live.Get()) {
        // The handle also reads empty once the live camera is destroyed, so its replacement cuts
        // in rather than blends.
        const bool first = !m_live;
        VirtualCamera* previous = m_live.Get();
        m_live = target;
        m_blend = first ? CameraBlend{CameraBlend::Style::Cut, 0.0f} : DefaultBlend;
        m_blendElapsed = 0.0f;
        // Starting from the real camera's pose, even halfway through another blend, avoids a jump
        // when a blend is interrupted.
        m_fromPosition = GetTransform().Position();
        m_fromRotation = GetTransform().Rotation();
        m_fromFov = camera != nullptr ? camera->FieldOfView : target->FieldOfView;
        m_inFinishedRaised = false;
        if (previous != nullptr) {
            RaiseHook(*previous, Hook::OutStarted);
        }
        RaiseHook(*target, Hook::InStarted);
        if (!m_live) {
            return; // a hook destroyed the new camera
        }
    }
    // Refreshed here so the pose is current whether or not the target's own late update has run.
    target->UpdateTargets();
    const Transform& t = target->GetTransform();
    if (camera != nullptr) {
        // The projection mode and size switch at once; only position, rotation and field of view
        // are blended.
        camera->Orthographic = target->Orthographic;
        camera->OrthographicSize = target->OrthographicSize;
    }
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    float fov = target->FieldOfView;
    if (IsBlending()) {
        m_blendElapsed += Time().DeltaTime();
        // A zero duration never gets here, because IsBlending is then false. With duration 1 and
        // 0.25 s elapsed, k is 0.25, which EaseInOut turns into 0.15625.
        float k = std::clamp(m_blendElapsed / m_blend.duration, 0.0f, 1.0f);
        if (m_blend.style == CameraBlend::Style::EaseInOut) {
            k = k * k * (3.0f - 2.0f * k);
        }
        position = glm::mix(m_fromPosition, position, k);
        rotation = glm::slerp(m_fromRotation, rotation, k);
        fov = m_fromFov + (fov - m_fromFov) * k;
    }
    // Runs at zero gain too, which clears old offsets. The shake is added after the blend, so it
    // has full strength from the first frame.
    target->StepNoise(Time().DeltaTime());
    if (target->AmplitudeGain != 0.0f) {
        // Uses the rotation before the shake turns it, so the offset follows the unshaken camera
        // axes.
        position += rotation * target->NoisePositionOffset();
        rotation = rotation * QuatFromEuler(target->NoiseRotationOffset());
    }
    ApplyPose(position, rotation, fov);
    // A cut raises InFinished in the same update as InStarted. A camera replaced in mid-blend does
    // not get InFinished for that blend.
    if (!m_inFinishedRaised && !IsBlending()) {
        m_inFinishedRaised = true;
        RaiseHook(*target, Hook::InFinished);
    }
}

} // namespace Tolvane::Engine
