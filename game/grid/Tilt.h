#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/frame/Enums.h"

#include <functional>
#include <vector>

namespace Tolvane::Scripts::GridObjects {

// Where and how far an object tips when it moves in one direction.
struct TiltPoint {
    Enums::Direction TiltDirection = Enums::Direction::Forward;
    // A transform on the bottom edge the object tips over.
    Engine::Transform* TiltPivot = nullptr;
    // The pivot's local rotation (Euler degrees) at the peak of the tilt.
    Engine::Vector3 TiltVector{0.0f};
};

// The tilt points of an object, one per direction.
class TiltPoints : public Engine::Component {
public:
    // Authoring marker: the level tools draw a small green sphere at each pivot.
    bool m_drawGizmos = true;
    std::vector<TiltPoint> m_tiltPointsList;
    // Keep the points square to the world: before a tilt, this object's world
    // rotation is reset, so that pivots and tilt vectors keep matching the grid
    // directions after the object has been turned. Grid objects set it; a model
    // that tilts inside a turned frame of its own leaves it off.
    bool m_squareToWorld = false;

    const std::vector<TiltPoint>& TiltPointsList() const { return m_tiltPointsList; }
    // The first point with that direction, or none.
    const TiltPoint* GetTiltPoint(Enums::Direction direction) const;
    // Sets every pivot's world rotation to identity.
    void ResetRotation();
};

// The part of an object that tips over its leading edge while it moves: it
// hangs itself under the pivot of the move's direction (and stays there), the
// pivot turns to the tilt vector in 0.3 s (OutCirc) and bounces back in 0.2 s
// (OutBounce); a callback can run 0.03 s after the peak.
class TiltBehaviour : public Engine::Component {
public:
    TiltPoints* m_tiltPoints = nullptr;

    // Does nothing (and never calls back) when there is no point for the direction.
    void TiltObject(Enums::Direction tiltDirection, std::function<void()> callback = nullptr);
    void ResetRotation();

protected:
    void Awake() override { m_livePoints = m_tiltPoints; }
    // Kills the after-peak sequence (without completing it) and, if its tilt
    // points still exist, every tween of their pivots.
    void OnDestroy() override;

private:
    // Puts this part back where it hung before its first tilt, with every pivot
    // at rest, and squares the points to the world when they ask for it.
    void SettleBeforeTilt();
    void KillPivotTweens();

    Engine::Tweening::Sequence m_tiltSequence;
    // The points as a weak handle, for the destroy hook (they may go first).
    Engine::ObjectRef<TiltPoints> m_livePoints;
    Engine::Transform* m_homeParent = nullptr;
    bool m_hasHome = false;
};

} // namespace Tolvane::Scripts::GridObjects
