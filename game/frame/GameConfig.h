#pragma once

// Game config: start-up switches.

#include "game/frame/ConfigAsset.h"

namespace Tolvane::Scripts::Configs {

// Start-up switches read by the boot state.
class GameConfig : public ConfigAsset {
    TOLVANE_BINDABLE(GameConfig)
public:
    // Opens the in-game debug console at start-up. A developer tool: off in the
    // game a player starts, on with the runner's --debug switch.
    bool Debugging = false;
    // Initialises the haptics service at start-up.
    bool Haptic = true;
    // Analytics switch; start-up performs no analytics action for it.
    bool Analytics = true;
    // Multi-touch switch; nothing reads it.
    bool Multitouch = true;
};

} // namespace Tolvane::Scripts::Configs
