#pragma once

// What panels need from the pop-up service.

#include "game/frame/Enums.h"

namespace Tolvane::Scripts::UI {

// What panels need from the pop-up service: show the pop-up of a type. The
// notification controller implements it and binds under it.
class IPopUpNotifications {
public:
    virtual ~IPopUpNotifications() = default;
    virtual void ShowNotification(Enums::PopUpType type) = 0;
};

} // namespace Tolvane::Scripts::UI
