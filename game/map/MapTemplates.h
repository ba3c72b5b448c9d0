// The map's templates: the markers' panel and marker, the chapter screen and the zoom panel.
#pragma once

#include "engine/assets/AssetStore.h"
#include "game/frame/UtilityConfig.h"

namespace Tolvane::Scripts::UI {

// The most levels a chapter screen holds (four rows of three pistons).
inline constexpr int kChapterPanelLevelSlots = 12;

void RegisterMapTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility);

} // namespace Tolvane::Scripts::UI
