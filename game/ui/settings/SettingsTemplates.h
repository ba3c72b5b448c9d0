// The look of the settings dialog and of the map's settings button.
#pragma once

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

// Registers the SettingsPanel and IndicatorsPanel templates under "UIPanels".
void RegisterSettingsTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
