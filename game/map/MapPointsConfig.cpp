/*
 * Finds a biome's skin by scanning the list in order, and builds the stock list, one entry for
 * each of six biomes, from the pictures and colours that Map::Art supplies.
 */
#include "game/map/MapPointsConfig.h"

#include "engine/core/EnumInfo.h"
#include "game/map/MapArt.h"

#include <stdexcept>

namespace Tolvane::Scripts::Configs {

// The reference points into MapPointPropertiesList, so adding to or clearing that list afterwards
// can leave it dangling.
const Map::MapPointProperties& MapPointsConfig::GetMapPointProperties(Enums::BiomeType biomeType) const {
    for (const auto& properties : MapPointPropertiesList) {
        if (properties.BiomeType == biomeType) {
            return properties;
        }
    }
    throw std::invalid_argument("MapPointsConfig: no skin for the biome " + Engine::EnumName(biomeType));
}

std::unique_ptr<MapPointsConfig> MapPointsConfig::Authored() {
    auto config = std::make_unique<MapPointsConfig>();
    using Enums::BiomeType;
    // A biome missing from these braces gets no entry, and GetMapPointProperties then throws for
    // it.
    for (BiomeType biome : {BiomeType::Plains, BiomeType::Desert, BiomeType::Ocean, BiomeType::Snow,
                            BiomeType::Nether, BiomeType::Caves}) {
        Map::MapPointProperties properties;
        properties.BiomeType = biome;
        // Underground and in the nether there is no open sky for clouds.
        properties.EnableClouds = biome != BiomeType::Nether && biome != BiomeType::Caves;
        properties.Background = Map::Art::MarkerGround(biome);
        properties.Sky = Map::Art::MarkerSky(biome);
        const auto c = Map::Art::ColoursOf(biome).completion;
        // Byte channels become fractions of one, so 51 turns into 0.2; alpha is fixed at opaque.
        properties.CompletionColor = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
        properties.PanelBackground = Map::Art::PanelBackground(biome);
        properties.PanelBorder = Map::Art::PanelBorder(biome);
        properties.LeftArrow = Map::Art::Arrow(false);
        properties.RightArrow = Map::Art::Arrow(true);
        config->MapPointPropertiesList.push_back(std::move(properties));
    }
    return config;
}

} // namespace Tolvane::Scripts::Configs
