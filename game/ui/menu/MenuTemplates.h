// The look of the bottom menu: the bar, its five section buttons and their tab shapes.
#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

// Registers the MenuPanel template under "UIPanels".
void RegisterMenuTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
