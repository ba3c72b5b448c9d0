// The map's per-biome skins: marker pictures and the colours of the chapter, level and result screens.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts::Map {

// How one biome dresses its marker on the map and the screens of its chapter.
struct MapPointProperties {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    bool EnableClouds = true;
    // The marker's round picture: the biome's ground and its sky above it.
    Engine::UI::SpritePtr Background;
    Engine::UI::SpritePtr Sky;
    // Fill of the marker's progress bar.
    Engine::Color CompletionColor{0.45f, 0.85f, 0.3f, 1.0f};
    // Skin of the chapter, level info and level complete screens.
    Engine::UI::SpritePtr PanelBackground;
    Engine::UI::SpritePtr PanelBorder;
    Engine::UI::SpritePtr LeftArrow;
    Engine::UI::SpritePtr RightArrow;
};

} // namespace Tolvane::Scripts::Map

namespace Tolvane::Scripts::Configs {

class MapPointsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(MapPointsConfig)
public:
    std::vector<Map::MapPointProperties> MapPointPropertiesList;

    // The first entry of the biome; a biome without one is an authoring fault.
    const Map::MapPointProperties& GetMapPointProperties(Enums::BiomeType biomeType) const;

    // The game's own skins, one per biome, painted in code.
    static std::unique_ptr<MapPointsConfig> Authored();
};

} // namespace Tolvane::Scripts::Configs
