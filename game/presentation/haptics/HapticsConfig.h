#pragma once

// Haptics config: which vibration each game event plays.

#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <vector>

namespace Tolvane::Scripts::Configs {

struct HapticPlacement {
    Enums::HapticEvent HapticEvent = Enums::HapticEvent::Default;
    Enums::HapticType HapticType = Enums::HapticType::None;
};

// Which kind of vibration each game event plays.
class HapticsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(HapticsConfig)
public:
    std::vector<HapticPlacement> HapticPlacementsList;

    // The type of the first placement of the event; an event without one is an
    // authoring fault and throws std::out_of_range.
    Enums::HapticType GetHapticType(Enums::HapticEvent hapticEvent) const;
};

} // namespace Tolvane::Scripts::Configs
