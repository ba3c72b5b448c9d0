/*
 * Moves the piston plates along local Z and fits the visible pole to the gap between its two end
 * points. Plain and double pistons run out and back in one chain of tweens, while the sticky
 * piston splits the trip: MoveOut sends the plate out, and the success or failure animation brings
 * it home. Update measures the pole every frame, so the segments follow the plate without the
 * tweens knowing about them.
 */
#include "game/grid/PistonViews.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridEvents.h"
#include "game/grid/GridTimings.h"

#include <cmath>

namespace Tolvane::Scripts::GridObjects::Views {

using Engine::Tweening::Ease;

namespace {

using Timings::kPlateBackDuration;
using Timings::kPlateOutDuration;
using Timings::kStickyPlateBackDuration;
// Pole length per shown segment of the plain and double pistons.
constexpr float kPushPoleSegment = 0.27f;

// trunc(distance / segment), or -1 (no segment) when the quotient is not finite.
long SegmentIndexLimit(float distance, float segment) {
    const float quotient = distance / segment;
    // A zero segment length gives infinity or NaN, and converting either to long is undefined, so
    // both are caught before the cast.
    if (!std::isfinite(quotient)) {
        return -1;
    }
    return static_cast<long>(std::trunc(quotient));
}

} // namespace

void BasePistonView::Update() {
    if (m_polePoint == nullptr || m_pistonPoint == nullptr) {
        return;
    }
    m_pointsDistance = glm::distance(m_polePoint->Position(), m_pistonPoint->Position());
    for (size_t i = 0; i < m_poleList.size(); ++i) {
        // A null entry is skipped but keeps its index, so the segments after it still appear at
        // their own lengths.
        if (m_poleList[i] != nullptr) {
            m_poleList[i]->Object().SetActive(IsSegmentShown(static_cast<int>(i), m_pointsDistance));
        }
    }
}

void BasePistonView::PlayPistonOut() {
    if (GridObjects::GridEvents* events = Events()) {
        events->OnPlateOut.Invoke(*this);
    }
}

void BasePistonView::PushPlate(float extension) {
    PlayPistonOut();
    if (!m_animated && m_pistonPlate != nullptr) {
        Engine::Transform& plate = *m_pistonPlate;
        Tweens()
            .LocalMoveZ(plate, extension, kPlateOutDuration)
            .SetEase(Ease::Linear)
            .OnComplete([this, &plate] {
                // Runs at full extension, 0.3 s after the start. The way back takes another 0.2 s,
                // so the piston is busy for 0.5 s in all.
                if (GridObjects::GridEvents* events = Events()) {
                    events->OnPlateIn.Invoke(*this);
                }
                Tweens().LocalMoveZ(plate, 0.0f, kPlateBackDuration).SetEase(Ease::Linear).OnComplete([this] {
                    m_animated = false;
                });
            });
    }
    m_animated = true;
}

void PistonView::PlaySuccessAnimation() {
    PushPlate(1.0f);
}

bool PistonView::IsSegmentShown(int index, float distance) const {
    // A pole 1.0 long holds 3.7 segments, cut to 3, so indices 0 to 2 show. Below 0.27 none do.
    return index < SegmentIndexLimit(distance, kPushPoleSegment);
}

void DoublePistonFrontView::SetBackViewTransform(Engine::Transform& transform) {
    m_backViewTransform = &transform;
    transform.SetParent(&GetTransform(), true);
}

void DoublePistonFrontView::PlaySuccessAnimation() {
    PushPlate(2.0f);
}

bool DoublePistonFrontView::IsSegmentShown(int index, float distance) const {
    return index < SegmentIndexLimit(distance, kPushPoleSegment);
}

void StickyPistonView::MoveOut(std::function<void()> callback) {
    // Set when the plate starts, not when it arrives, so IsPlateOut is already true during the
    // trip.
    m_plateOut = true;
    if (m_pistonPlate == nullptr) {
        if (callback) {
            // Without a plate the callback runs inside this call, so the caller must be ready for
            // it before MoveOut returns.
            callback();
        }
        return;
    }
    Tweens()
        .LocalMoveZ(*m_pistonPlate, static_cast<float>(m_plateOffset), kPlateOutDuration)
        .SetEase(Ease::Linear)
        .OnComplete([callback = std::move(callback)] {
            if (callback) {
                callback();
            }
        });
}

void StickyPistonView::PlaySuccessAnimation() {
    PlayPistonOut();
    if (GridObjects::GridEvents* events = Events()) {
        // The plate is expected to be out already, so both events are raised together and only the
        // return is played.
        events->OnPlateIn.Invoke(*this);
    }
    m_animated = true;
    RetractPlate();
}

void StickyPistonView::PlayFailureAnimation() {
    // MoveOut sets m_plateOut but not m_animated, so this branch also needs the busy flag to be
    // set.
    if (m_animated && m_plateOut) {
        GridObjectView::PlayFailureAnimation();
        RetractPlate();
        return;
    }
    PlayShakeFailure();
}

void StickyPistonView::RetractPlate() {
    if (m_pistonPlate == nullptr) {
        m_plateOut = false;
        m_animated = false;
        return;
    }
    Tweens()
        .LocalMoveZ(*m_pistonPlate, 0.0f, kStickyPlateBackDuration)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            // Both flags are held until the plate is home, which keeps the piston busy for the
            // whole return.
            m_plateOut = false;
            m_animated = false;
        });
}

bool StickyPistonView::IsSegmentShown(int index, float distance) const {
    // Unlike the other pistons this includes the limit itself: at the default size a pole 1.0 long
    // gives 2.29, cut to 2, and indices 0 to 2 show. Segment 0 shows even at length 0, while a
    // limit of -1 hides them all.
    return index <= SegmentIndexLimit(distance, m_poleSize);
}

} // namespace Tolvane::Scripts::GridObjects::Views
