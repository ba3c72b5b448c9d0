/*
 * Plays the failure shake of a grid object's look and keeps the busy flag around it. Every failure
 * raises the grid's event, if a grid is bound, and sets the flag; after a shake the end of the
 * settling tween clears it.
 */
#include "game/grid/GridObjectView.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridTimings.h"
#include "game/grid/PlacementGridController.h"

namespace Tolvane::Scripts::GridObjects::Views {

using Engine::Tweening::Ease;

namespace {
// Sideways shake of a failed act.
constexpr Engine::Vector3 kShakeStrength{0.1f, 0.0f, 0.0f};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 0.0f;
} // namespace

Engine::Tweening::TweenEngine& GridObjectView::Tweens() const {
    return GetScene().Service<Engine::Tweening::TweenEngine>();
}

GridEvents* GridObjectView::Events() const {
    return PlacementGridController ? &PlacementGridController->Events() : nullptr;
}

void GridObjectView::PlaySuccessAnimation() {
    m_animated = true;
}

void GridObjectView::PlayFailureAnimation() {
    if (GridEvents* events = Events()) {
        events->OnActFailed.Invoke(*this);
    }
    m_animated = true;
}

void GridObjectView::PlayShakeFailure() {
    // Tested before the base call below sets the flag, so a failure during a shake raises the
    // event again but starts no second shake.
    if (!m_animated) {
        Engine::Transform& view = GetTransform();
        Tweens()
            .ShakePosition(view, Timings::kFailureShakeDuration, kShakeStrength, kShakeVibrato,
                           kShakeRandomness, true)
            .SetEase(Ease::OutQuint)
            .OnComplete([this, &view] {
                Tweens().LocalMoveX(view, 0.0f, Timings::kFailureSettleDuration).OnComplete([this] {
                    m_animated = false;
                });
            });
    }
    // Named with its class to bypass virtual dispatch: an override that calls PlayShakeFailure
    // would otherwise end up calling itself without end.
    GridObjectView::PlayFailureAnimation();
}

} // namespace Tolvane::Scripts::GridObjects::Views
