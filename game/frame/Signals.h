#pragma once

// The game's signals.

#include "game/frame/Enums.h"

#include <cstdint>

// Plain signal records. A new value is made for every firing.
namespace Tolvane::Scripts::Signals {

// A resource count changed. With VisualOnly false, Amount is the new total;
// with true, a quantity to animate (the stored count did not change).
struct ResourceSignal {
    Enums::ResourceType ResourceType = Enums::ResourceType::Gold;
    std::int32_t Amount = 0;
    bool VisualOnly = false;
};

// A chest count changed; Amount reads as in ResourceSignal.
struct ChestSignal {
    Enums::ChestType ChestType = Enums::ChestType::Basic;
    std::int32_t Amount = 0;
    bool VisualOnly = false;
};

// Something happened that a notification badge may show or clear. The sender
// sets the field after construction.
struct NotificationSignal {
    Enums::NotificationEvent NotificationEvent = Enums::NotificationEvent::None;
};

// The player tried to pay with a resource of which there is too little.
struct NotEnoughResourceSignal {
    Enums::ResourceType ResourceType = Enums::ResourceType::Gold;
};

} // namespace Tolvane::Scripts::Signals
