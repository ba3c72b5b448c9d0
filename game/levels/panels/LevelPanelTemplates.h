#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

// Registers the templates of the level screen's panels (time and buttons) under "UIPanels".
void RegisterLevelPanelTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
