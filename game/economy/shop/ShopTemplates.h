// The look of the shop: its background, title, pages of free rewards and chests, and the pager.
#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

// Registers the ShopPanel template under "UIPanels".
void RegisterShopTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
