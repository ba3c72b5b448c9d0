/*
 * Shows how rotators and targets react to success, by starting tweens and raising the matching
 * GridEvents for listeners to add their own effects. The rotator's busy flag is cleared by its
 * tween's completion, while the target sets its flag and starts tweens that never clear it. Apart
 * from these reactions, the target's pointer is turned towards the viewer in every late update
 * that has a viewer position.
 */
#include "game/grid/MechanismViews.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridEvents.h"
#include "game/grid/GridTimings.h"

#include <cmath>

namespace Tolvane::Scripts::GridObjects::Views {

using Engine::Tweening::Ease;

namespace {
constexpr float kSpriteHideDuration = 0.7f;
constexpr float kPointerHideDuration = 0.5f;
constexpr float kFlagRiseDuration = 0.6f;
} // namespace

void RotatorView::PlaySuccessAnimation() {
    if (!m_animated) {
        if (GridEvents* events = Events()) {
            events->OnRotated.Invoke(*this);
        }
        if (m_cogsTransform != nullptr) {
            Tweens()
                .BlendableLocalRotateBy(*m_cogsTransform, Engine::Vector3(0.0f, 90.0f, 0.0f),
                                        Timings::kCogsTurnDuration)
                .SetEase(Ease::Linear)
                .OnComplete([this] { m_animated = false; });
        }
    }
    m_animated = true;
}

void TargetFlag::SetTrigger(const std::string& trigger) {
    m_triggers.push_back(trigger);
    // Every trigger is recorded, but only "Show" on a flag with a cloth starts any motion.
    if (trigger != "Show" || m_cloth == nullptr) {
        return;
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    tweens.LocalMoveY(*m_cloth, m_raisedHeight, kFlagRiseDuration).SetEase(Ease::OutBack);
    tweens.Scale(*m_cloth, 1.0f, kFlagRiseDuration).SetEase(Ease::OutBack);
}

void TargetView::LateUpdate() {
    const GridEvents* events = Events();
    if (events == nullptr || !events->ViewerPosition || m_pointerHandler == nullptr) {
        return;
    }
    const std::optional<Engine::Vector3> viewer = events->ViewerPosition();
    if (!viewer) {
        return;
    }
    const Engine::Vector3 toCamera = *viewer - m_pointerHandler->Position();
    // With the viewer straight above or below, the horizontal offset is too small to give a
    // direction, so the pointer keeps its last yaw.
    if (std::abs(toCamera.x) + std::abs(toCamera.z) < 1e-4f) {
        return;
    }
    // The yaw is measured from +Z towards +X: an offset of (1, 0, 1) gives 45 degrees and (1, 0,
    // 0) gives 90. Height is left out, so the pointer stays upright.
    const float yaw = glm::degrees(std::atan2(toCamera.x, toCamera.z));
    m_pointerHandler->SetEulerAngles(Engine::Vector3(0.0f, yaw, 0.0f));
}

void TargetView::PlaySuccessAnimation() {
    m_animated = true;
    if (GridEvents* events = Events()) {
        events->OnTargetReached.Invoke(*this);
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
