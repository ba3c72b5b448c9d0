#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/grid/GridObjectView.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::GridObjects::Views {

// The rotator's look: cogs on top that turn a quarter with every turn it makes.
class RotatorView : public GridObjectView {
public:
    Engine::Transform* m_cogsTransform = nullptr;

    // When idle: GridEvents::OnRotated (the presentation's Rotator sound) and the
    // cogs +90 degrees about the vertical (relative, blendable), Linear; idle
    // again when done.
    // The cogs always turn the same way.
    void PlaySuccessAnimation() override;
    // The failure shake and buzz of the pistons.
    void PlayFailureAnimation() override { PlayShakeFailure(); }
};

// The flag of a target, driven by named triggers like an animation
// controller: "Show" raises the cloth up its pole and unfurls it.
class TargetFlag : public Engine::Component {
public:
    Engine::Transform* m_cloth = nullptr;
    // Local height of the cloth once raised.
    float m_raisedHeight = 1.1f;

    void SetTrigger(const std::string& trigger);
    const std::vector<std::string>& Triggers() const { return m_triggers; }

private:
    std::vector<std::string> m_triggers;
};

// The target's look: a marker on the ground, a floating pointer that faces the
// viewer (GridEvents::ViewerPosition), a flag and the point its confetti bursts
// from. Once reached it stays busy (Animated).
class TargetView : public GridObjectView {
public:
    Engine::Transform* m_confettiPoint = nullptr;
    TargetFlag* m_flagAnimator = nullptr;
    Engine::Transform* m_pointerHandler = nullptr;
    Engine::Transform* m_targetSprite = nullptr;

    // Busy for good; GridEvents::OnTargetReached (the presentation's confetti);
    // the flag's "Show"; the marker shrinks to nothing in 0.7 s and the pointer
    // in 0.5 s, both InBack.
    void PlaySuccessAnimation() override;

protected:
    // Turns the pointer about the vertical to face the viewer.
    void LateUpdate() override;
};

} // namespace Tolvane::Scripts::GridObjects::Views
