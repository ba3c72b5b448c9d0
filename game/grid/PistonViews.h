#pragma once

#include "engine/core/Transform.h"
#include "game/grid/GridObjectView.h"

#include <functional>
#include <vector>

namespace Tolvane::Scripts::GridObjects::Views {

// What the three piston views share: a plate whose local Z is its extension in
// cells, a pole between two points made of segments that are shown or hidden
// every frame to match its length, the points the steam rises from (the
// presentation puffs it on GridEvents::OnPlateOut), and the failure shake.
class BasePistonView : public GridObjectView {
public:
    Engine::Transform* m_pistonPlate = nullptr;
    // The two ends of the visible pole (on the body and on the plate).
    Engine::Transform* m_polePoint = nullptr;
    Engine::Transform* m_pistonPoint = nullptr;
    std::vector<Engine::Transform*> m_poleList;
    std::vector<Engine::Transform*> m_steamPoints;
    // The pole length measured in the last frame.
    float m_pointsDistance = 0.0f;

    float PointsDistance() const { return m_pointsDistance; }
    void PlayFailureAnimation() override { PlayShakeFailure(); }

protected:
    void Update() override;
    // Whether pole segment `index` shows at pole length `distance`.
    virtual bool IsSegmentShown(int index, float distance) const = 0;
    // GridEvents::OnPlateOut (the presentation's PistonOut and steam): the start of every success.
    void PlayPistonOut();
    // When idle: plate out to `extension`, OnPlateIn, back to 0, idle (GridTimings).
    void PushPlate(float extension);
};

// The plain piston: the plate punches one cell out and comes back.
class PistonView : public BasePistonView {
public:
    void PlaySuccessAnimation() override;

protected:
    bool IsSegmentShown(int index, float distance) const override;
};

// The front part of a double piston: the plate reaches two cells out. The back
// part's view hangs under the front's view, so the failure shake moves both.
class DoublePistonFrontView : public BasePistonView {
public:
    Engine::Transform* m_backViewTransform = nullptr;

    void SetBackViewTransform(Engine::Transform& transform);
    void PlaySuccessAnimation() override;

protected:
    bool IsSegmentShown(int index, float distance) const override;
};

// The sticky piston: the plate travels out to what it pulls (MoveOut), then
// comes back with it.
class StickyPistonView : public BasePistonView {
public:
    // Length of one pole segment.
    float m_poleSize = 0.4375f;
    // How many cells the plate goes out for the current pull.
    int m_plateOffset = 0;

    void SetPlateOffset(int offset) { m_plateOffset = offset; }
    // Plate local Z to m_plateOffset in 0.3 s (Linear); `callback` when it arrives.
    void MoveOut(std::function<void()> callback);
    // OnPlateOut and OnPlateIn, and the plate back to 0 in 0.3 s, in step
    // with the pulled objects; idle when it is back.
    void PlaySuccessAnimation() override;
    // Idle: the shake. After MoveOut (the pull found nothing it could move):
    // the plate comes back in 0.3 s (Linear) and the piston is free again.
    // Then the buzz in both cases.
    void PlayFailureAnimation() override;
    // Whether the plate is out since the last MoveOut.
    bool IsPlateOut() const { return m_plateOut; }

protected:
    bool IsSegmentShown(int index, float distance) const override;

private:
    void RetractPlate();
    bool m_plateOut = false;
};

} // namespace Tolvane::Scripts::GridObjects::Views
