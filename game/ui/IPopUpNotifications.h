#pragma once

// The pop-up service as panels and states see it.

#include "game/frame/Enums.h"

#include <algorithm>
#include <string>

namespace Tolvane::Scripts::UI {

// What panels need from the pop-up service: show the pop-up of a type, or a
// text of the caller's own for a number of seconds. The notification
// controller implements it and binds under it.
class IPopUpNotifications {
public:
    virtual ~IPopUpNotifications() = default;
    virtual void ShowNotification(Enums::PopUpType type) = 0;
    virtual void ShowNotification(const std::string& message, float lifetime) = 0;
};

// How long a pop-up of this text should stay to be read at ease: a second and
// a half, plus a second for every 15 characters, between 2 and 8 seconds.
inline float ReadingLifetime(const std::string& message) {
    const float seconds = 1.5f + static_cast<float>(message.size()) / 15.0f;
    return std::clamp(seconds, 2.0f, 8.0f);
}

} // namespace Tolvane::Scripts::UI
