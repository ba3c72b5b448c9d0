#include "game/grid/MechanismViews.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridAudio.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/particles/ParticleSystem.h"

#include <cmath>

namespace Tolvane::Scripts::GridObjects::Views {

using Engine::Tweening::Ease;

namespace {
constexpr float kCogsDuration = 0.3f;
constexpr float kSpriteHideDuration = 0.7f;
constexpr float kPointerHideDuration = 0.5f;
constexpr float kFlagRiseDuration = 0.6f;
} // namespace

void RotatorView::PlaySuccessAnimation() {
    if (!m_animated) {
        Audio::PlayGroupEffect(AudioController, GetScene().SharedRandom(), Enums::SoundClass::Rotator, 0.9f,
                               1.0f);
        if (m_cogsTransform != nullptr) {
            Tweens()
                .BlendableLocalRotateBy(*m_cogsTransform, Engine::Vector3(0.0f, 90.0f, 0.0f), kCogsDuration)
                .SetEase(Ease::Linear)
                .OnComplete([this] { m_animated = false; });
        }
    }
    m_animated = true;
}

void TargetFlag::SetTrigger(const std::string& trigger) {
    m_triggers.push_back(trigger);
    if (trigger != "Show" || m_cloth == nullptr) {
        return;
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    tweens.LocalMoveY(*m_cloth, m_raisedHeight, kFlagRiseDuration).SetEase(Ease::OutBack);
    tweens.Scale(*m_cloth, 1.0f, kFlagRiseDuration).SetEase(Ease::OutBack);
}

void TargetView::Awake() {
    if (!CameraController) {
        return;
    }
    for (const Camera::CameraPlacement& placement : CameraController->m_currentCamerasPlacements) {
        if (placement.CameraPlace == Enums::CameraPlace::MainGame) {
            m_lookAtCamera = placement.VirtualCamera;
            break;
        }
    }
}

void TargetView::LateUpdate() {
    Engine::VirtualCamera* camera = m_lookAtCamera.Get();
    if (camera == nullptr || m_pointerHandler == nullptr) {
        return;
    }
    const Engine::Vector3 toCamera = camera->GetTransform().Position() - m_pointerHandler->Position();
    if (std::abs(toCamera.x) + std::abs(toCamera.z) < 1e-4f) {
        return;
    }
    const float yaw = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    m_pointerHandler->SetEulerAngles(Engine::Vector3(0.0f, yaw, 0.0f));
}

void TargetView::PlaySuccessAnimation() {
    m_animated = true;
    if (m_confettiParticles != nullptr) {
        m_confettiParticles->Play();
    }
    if (m_flagAnimator != nullptr) {
        m_flagAnimator->SetTrigger("Show");
    }
    auto& tweens = Tweens();
    if (m_targetSprite != nullptr) {
        tweens.Scale(*m_targetSprite, 0.0f, kSpriteHideDuration).SetEase(Ease::InBack);
    }
    if (m_pointerHandler != nullptr) {
        tweens.Scale(*m_pointerHandler, 0.0f, kPointerHideDuration).SetEase(Ease::InBack);
    }
}

} // namespace Tolvane::Scripts::GridObjects::Views
