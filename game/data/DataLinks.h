#pragma once

// What the data controller needs from other controllers and configs.

#include "game/frame/Enums.h"

// What the data controller needs from controllers and configs that are built on
// top of it. Each of them implements the interface and binds under it
// (TOLVANE_BINDABLE(TheirName, TheInterface)); the data controller finds it in
// the container when it needs it, so the player-data module does not depend on
// theirs.

namespace Tolvane::Scripts::Controllers::Data {

// The level play controller: how long the level just completed took.
class ILevelTimer {
public:
    virtual ~ILevelTimer() = default;
    // Elapsed time of the current attempt, in seconds.
    virtual float LevelSeconds() const = 0;
};

// The rewards config: how long a timed shop reward takes to come back.
class IRewardWaitTimes {
public:
    virtual ~IRewardWaitTimes() = default;
    // The wait of the placement's reward, in seconds (its TotalSeconds).
    virtual double RewardWaitSeconds(Enums::RewardPlacement placement) const = 0;
};

// The push-notification controller.
class INotificationsPool {
public:
    virtual ~INotificationsPool() = default;
    // Cancels every scheduled and every displayed notification.
    virtual void ClearNotificationsPool() = 0;
};

} // namespace Tolvane::Scripts::Controllers::Data
