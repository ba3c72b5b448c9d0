#include "game/grid/GridObjectView.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridAudio.h"

namespace Tolvane::Scripts::GridObjects::Views {

using Engine::Tweening::Ease;

namespace {
// Sideways shake of a failed act.
constexpr float kShakeDuration = 0.5f;
constexpr Engine::Vector3 kShakeStrength{0.1f, 0.0f, 0.0f};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 0.0f;
constexpr float kSettleDuration = 0.1f;
} // namespace

Engine::Tweening::TweenEngine& GridObjectView::Tweens() const {
    return GetScene().Service<Engine::Tweening::TweenEngine>();
}

void GridObjectView::PlaySuccessAnimation() {
    m_animated = true;
}

void GridObjectView::PlayFailureAnimation() {
    Audio::PlayEffect(AudioController, GetScene().SharedRandom(), Enums::SoundClass::NegativeAction, 0.9f,
                      1.1f);
    m_animated = true;
}

void GridObjectView::PlayShakeFailure() {
    if (!m_animated) {
        Engine::Transform& view = GetTransform();
        Tweens()
            .ShakePosition(view, kShakeDuration, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
            .SetEase(Ease::OutQuint)
            .OnComplete([this, &view] {
                Tweens().LocalMoveX(view, 0.0f, kSettleDuration).OnComplete([this] { m_animated = false; });
            });
    }
    GridObjectView::PlayFailureAnimation();
}

} // namespace Tolvane::Scripts::GridObjects::Views
