// Templates of the start-up screens, registered under the panel label.
#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

void RegisterStartupPanelTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
