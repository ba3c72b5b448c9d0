#pragma once

// Templates of the shared panels.

#include "engine/assets/AssetStore.h"

namespace Tolvane::Scripts::UI {

// The label the panel templates are stored under.
inline constexpr const char* kUIPanelsLabel = "UIPanels";

// Registers the templates of the shared panels (return button, confirmation
// dialog, circle mask) under "UIPanels".
void RegisterSharedPanelTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::UI
