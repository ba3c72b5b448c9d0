/*
 * Decides whether and how the phone vibrates for a game event. PlacementVibrate looks the event up
 * in the config and passes it to one of the controller's own vibration methods, which ask the
 * saved setting before they reach Haptics. The setting is read on each request, so a change takes
 * effect at once.
 */
#include "game/presentation/haptics/HapticsController.h"

#include "engine/core/EnumInfo.h"
#include "game/data/DataController.h"
#include "game/presentation/haptics/Haptics.h"
#include "game/presentation/haptics/HapticsConfig.h"

#include <stdexcept>

namespace Tolvane::Scripts {

Enums::HapticType Configs::HapticsConfig::GetHapticType(Enums::HapticEvent hapticEvent) const {
    for (const HapticPlacement& placement : HapticPlacementsList) {
        if (placement.HapticEvent == hapticEvent) {
            return placement.HapticType;
        }
    }
    throw std::out_of_range("HapticsConfig: no placement for the haptic event " +
                            Engine::EnumName(hapticEvent));
}

namespace Controllers {

bool HapticsController::Enabled() const {
    return m_dataController->GameData().HapticEnabled;
}

void HapticsController::PlacementVibrate(Enums::HapticEvent hapticEvent) {
    // The lookup comes before the setting is checked, so an event missing from the config throws
    // even with vibration switched off. The config must be assigned by then.
    switch (m_hapticsConfig->GetHapticType(hapticEvent)) {
    case Enums::HapticType::Default:
        Vibrate();
        break;
    case Enums::HapticType::Peek:
        VibratePeek();
        break;
    case Enums::HapticType::Pop:
        VibratePop();
        break;
    case Enums::HapticType::None:
        break;
    }
}

void HapticsController::Vibrate() {
    if (Enabled()) {
        Haptics::Vibrate();
    }
}

void HapticsController::Vibrate(long milliseconds) {
    if (Enabled()) {
        Haptics::Vibrate(milliseconds);
    }
}

void HapticsController::VibratePeek() {
    if (Enabled()) {
        Haptics::VibratePeek();
    }
}

void HapticsController::VibratePop() {
    if (Enabled()) {
        Haptics::VibratePop();
    }
}

void HapticsController::Cancel() {
    // Skips the setting so that a vibration begun before the player switched it off can still be
    // stopped.
    Haptics::Cancel();
}

} // namespace Controllers
} // namespace Tolvane::Scripts
