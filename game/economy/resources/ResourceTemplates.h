// The look of the resource bar, its counters, the reward particles and the information dialogs.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/di/Container.h"

namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::UI {

// Registers the templates of ResourcePanel, ResourceParticlesPanel,
// ResourceInfoPanel and ChestInfoPanel under "UIPanels", and fills the utility
// config's info-block and icon-slot templates.
void RegisterResourceTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility);

// A dimmed backdrop that closes the dialog above it, and a framed dialog body;
// shared with the other dialogs of the menus.
Engine::SceneObject& BuildDialogFrame(Engine::SceneObject& root, float width, float height,
                                      const char* title);

} // namespace Tolvane::Scripts::UI
