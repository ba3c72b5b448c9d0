// The chest tables: each chest kind's colour, icons, description and rarity weights, and the rarity colours.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Sprite.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"
#include "game/utils/Ranges.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {

struct Rarity {
    Enums::RarityType Type = Enums::RarityType::Common;
    // The chance of this rarity, in percent.
    std::int32_t Weight = 0;
    // The slice of 0..99 that draws it, from the running sum of the weights.
    Utils::IntRange IntRange;
};

// The rarity weights of a chest kind.
class RarityConfig {
public:
    explicit RarityConfig(std::vector<Rarity> rarities);
    const std::vector<Rarity>& GetRarityList() const { return m_rarityList; }
    // The entry whose slice holds `number` (0..99); the last entry for numbers past the sum.
    const Rarity& RarityFor(std::int32_t number) const;

private:
    std::vector<Rarity> m_rarityList;
};

struct BaseChestConfig {
    Enums::ChestType ChestType = Enums::ChestType::Basic;
    Engine::Color TypeColor = Engine::Color::White();
    // Icon names (game/ui/art/ItemIcons) and their sprites.
    std::string IconName;
    std::string SmallIconName;
    Engine::UI::SpritePtr Icon;
    Engine::UI::SpritePtr SmallIcon;
    std::string Description;
    std::shared_ptr<const Configs::RarityConfig> RarityConfig;
};

class ChestsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(ChestsConfig)
public:
    std::vector<BaseChestConfig> ChestConfigs;
    // The first entry of that kind; std::out_of_range when there is none.
    const BaseChestConfig& GetConfig(Enums::ChestType chestType) const;
};

struct RarityColor {
    Enums::RarityType Type = Enums::RarityType::Common;
    Engine::Render::Rgba8 Color{255, 255, 255, 255};
};

class RarityColorsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(RarityColorsConfig)
public:
    std::vector<RarityColor> RarityList;
    // The first entry's colour as floats (each byte / 255); std::out_of_range when there is none.
    Engine::Color GetColor(Enums::RarityType type) const;
};

// Reads {"ChestConfigs": [{"ChestType": "Basic", "TypeColor": [r, g, b, a], "Icon": "ChestBasic",
// "SmallIcon": "ChestBasicSmall", "Description": "...", "Rarities": [{"Type": "Common", "Weight": 60},
// ...]}]}. Every chest kind needs exactly one entry, icons must exist, weights must be 0..100 and add up to
// 100. A broken table throws std::runtime_error "<file>: <field>: <reason>".
std::unique_ptr<ChestsConfig> ParseChestsConfig(std::string_view json, const std::string& file);
// Reads {"RarityList": [{"Type": "Common", "Color": [r, g, b, a]}, ...]} (bytes); every rarity needs a
// colour.
std::unique_ptr<RarityColorsConfig> ParseRarityColorsConfig(std::string_view json, const std::string& file);

// The shipped tables (content/tables, built into the game).
std::unique_ptr<ChestsConfig> LoadChestsConfig();
std::unique_ptr<RarityColorsConfig> LoadRarityColorsConfig();

} // namespace Tolvane::Scripts::Configs
