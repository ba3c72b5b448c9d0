// The level-complete screen's template, and the reward row's icon slot when no other part made one.
#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::UI {

// Registers "LevelCompletePanel" under "UIPanels"; fills the utility config's
// IconSlot template when it is still empty.
void RegisterLevelCompleteTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility);

} // namespace Tolvane::Scripts::UI
