#pragma once

#include "engine/core/Component.h"
#include "engine/di/Inject.h"

namespace Tolvane::Engine::Tweening {
class TweenEngine;
}
namespace Tolvane::Scripts::Controllers {
class PlacementGridController;
}
namespace Tolvane::Scripts::GridObjects {
struct GridEvents;
}

namespace Tolvane::Scripts::GridObjects::Views {

// The look of a grid object and its busy flag: while a view plays a success
// or failure animation it reads Animated, its owner refuses taps and the grid
// does not move or turn the object.
class GridObjectView : public Engine::Component {
public:
    Engine::Inject<Controllers::PlacementGridController> PlacementGridController{this};

    bool Animated() const { return m_animated; }
    void SetAsAnimated(bool value) { m_animated = value; }

    // Marks the view busy.
    virtual void PlaySuccessAnimation();
    // Raises GridEvents::OnActFailed (the presentation's failure buzz), then
    // marks the view busy. Views with a failure animation of their own start it
    // first and then call this, so the failure is always told.
    virtual void PlayFailureAnimation();

protected:
    Engine::Tweening::TweenEngine& Tweens() const;
    // The grid's events, or none when no placement grid is bound.
    GridEvents* Events() const;
    // The failure of pistons and rotators: when the view is idle, shake it
    // sideways (0.5 s) and ease its local X back to 0 (0.1 s), then idle again;
    // in every case the base failure follows (buzz, busy).
    void PlayShakeFailure();

    bool m_animated = false;
};

// Views with no behaviour beyond the base.
class BeltView : public GridObjectView {};
class ChestView : public GridObjectView {};
class DoublePistonBackView : public GridObjectView {};
class ElevatorView : public GridObjectView {};
class GrassView : public GridObjectView {};
class HoleView : public GridObjectView {};
class PullupView : public GridObjectView {};
class TargetChestView : public GridObjectView {};

} // namespace Tolvane::Scripts::GridObjects::Views
