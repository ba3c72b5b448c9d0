/*
 * Tips a part over an edge by hanging it under a pivot transform and tweening that pivot out and
 * back. TiltObject picks the pivot, has SettleBeforeTilt undo what the previous tilt left behind,
 * then reparents the part and starts the tweens. The tweens act on the pivots, not on the part, so
 * stopping a tilt means killing the tweens of the pivots.
 */
#include "game/grid/Tilt.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace Tolvane::Scripts::GridObjects {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;

namespace {
constexpr float kTiltDuration = 0.3f;
constexpr float kAfterPeakWait = 0.03f;
constexpr float kBounceBackDuration = 0.2f;
const Engine::Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

const TiltPoint* TiltPoints::GetTiltPoint(Enums::Direction direction) const {
    for (const TiltPoint& point : m_tiltPointsList) {
        if (point.TiltDirection == direction) {
            return &point;
        }
    }
    return nullptr;
}

void TiltPoints::ResetRotation() {
    for (const TiltPoint& point : m_tiltPointsList) {
        if (point.TiltPivot != nullptr) {
            point.TiltPivot->SetRotation(kIdentity);
        }
    }
}

void TiltBehaviour::ResetRotation() {
    if (m_tiltPoints != nullptr) {
        m_tiltPoints->ResetRotation();
    }
}

// Goes through all pivots because the direction of the running tilt is not recorded.
void TiltBehaviour::KillPivotTweens() {
    const TiltPoints* points = m_livePoints.Get();
    if (points == nullptr) {
        return;
    }
    auto* tweens = GetScene().TryService<TweenEngine>();
    if (tweens == nullptr) {
        return;
    }
    for (const TiltPoint& point : points->TiltPointsList()) {
        if (point.TiltPivot != nullptr) {
            tweens->KillTweensOf(point.TiltPivot);
        }
    }
}

void TiltBehaviour::SettleBeforeTilt() {
    Engine::Transform& self = GetTransform();
    // Read once, before TiltObject first hangs the part under a pivot; on a later tilt Parent()
    // could be that pivot.
    if (!m_hasHome) {
        m_homeParent = self.Parent();
        m_hasHome = true;
    }
    // A tilt still running is cut short: the part comes back upright first, so
    // that it never keeps a lean from an earlier move.
    KillPivotTweens();
    for (const TiltPoint& point : m_tiltPoints->TiltPointsList()) {
        if (point.TiltPivot != nullptr) {
            point.TiltPivot->SetLocalRotation(kIdentity);
        }
    }
    // TiltObject leaves the part under its pivot, so the next tilt brings it home here. This has
    // to follow the pivot reset, so that the part leaves an upright pivot.
    if (self.Parent() != m_homeParent) {
        self.SetParent(m_homeParent, true);
    }
    if (m_tiltPoints->m_squareToWorld) {
        m_tiltPoints->GetTransform().SetRotation(kIdentity);
        m_tiltPoints->ResetRotation();
    }
}

// A point with a null pivot counts as missing. That return comes before anything is changed, so a
// tilt already running carries on.
void TiltBehaviour::TiltObject(Enums::Direction tiltDirection, std::function<void()> callback) {
    const TiltPoint* point = m_tiltPoints != nullptr ? m_tiltPoints->GetTiltPoint(tiltDirection) : nullptr;
    if (point == nullptr || point->TiltPivot == nullptr) {
        return;
    }
    // m_tiltPoints is public and may have been assigned after Awake, so the handle is refreshed
    // before SettleBeforeTilt, whose KillPivotTweens reads it.
    m_livePoints = m_tiltPoints;
    SettleBeforeTilt();
    Engine::Transform& pivot = *point->TiltPivot;
    GetTransform().SetParent(&pivot, true);

    TweenEngine& tweens = GetScene().Service<TweenEngine>();
    // The wait and the bounce both start at the peak, so the callback runs while the pivot is
    // still swinging back: at about 0.33 s, with the bounce ending at about 0.5 s.
    tweens.LocalRotate(pivot, point->TiltVector, kTiltDuration)
        .SetEase(Ease::OutCirc)
        .OnComplete([this, &tweens, &pivot, callback = std::move(callback)] {
            m_tiltSequence = tweens.CreateSequence(Engine::Tweening::TweenTarget::Of(*this))
                                 .AppendInterval(kAfterPeakWait)
                                 .AppendCallback([callback] {
                                     if (callback) {
                                         callback();
                                     }
                                 });
            tweens.LocalRotate(pivot, Engine::Vector3(0.0f), kBounceBackDuration).SetEase(Ease::OutBounce);
        });
}

// The tilt's completion callback captures this, so the pivot tweens are killed along with the
// sequence.
void TiltBehaviour::OnDestroy() {
    m_tiltSequence.Kill();
    KillPivotTweens();
}

} // namespace Tolvane::Scripts::GridObjects
