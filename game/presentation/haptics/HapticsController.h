#pragma once

// Haptics controller: the player's vibration switch and event map.

#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Configs {
class HapticsConfig;
}

namespace Tolvane::Scripts::Controllers {
namespace Data {
class DataController;
}

// The player's vibration switch in front of the haptics module, and the map
// from game events to kinds of vibration.
class HapticsController : public BaseController {
    TOLVANE_BINDABLE(HapticsController)
public:
    // Authored.
    Configs::HapticsConfig* m_hapticsConfig = nullptr;

    void PlacementVibrate(Enums::HapticEvent hapticEvent);
    // These four act only while the saved vibration setting is on.
    void Vibrate();
    void Vibrate(long milliseconds);
    void VibratePeek();
    void VibratePop();
    // Always.
    void Cancel();

private:
    // The save's owner. (The base's DataController reference names a class of
    // Controllers that is not the one game/data defines, so it is taken here.)
    Engine::Inject<Data::DataController> m_dataController{this};

    bool Enabled() const;
};

} // namespace Tolvane::Scripts::Controllers
