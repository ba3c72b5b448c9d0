// The level info screen's templates, and the icon slot the reward rows are made of.
#pragma once

#include "engine/assets/AssetStore.h"
#include "game/frame/UtilityConfig.h"

namespace Tolvane::Scripts::UI {

// Registers the level info panel; fills the utility config's icon slot unless another screen already did.
void RegisterLevelInfoTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility);
// An icon with a quantity and a "picked" tick, as reward rows show it.
void BuildIconSlot(Engine::SceneObject& root, Engine::Container& container);

} // namespace Tolvane::Scripts::UI
