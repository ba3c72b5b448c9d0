/*
 * Turns the JSON chest tables into config objects and answers look-ups on them. The Load functions
 * pass built-in text to the Parse functions, which run their reading code through ReadTable; the
 * small Read helpers check one field each and throw JsonFormatError with the field's path, and
 * ReadTable puts the file name in front. A table is returned once its entries and its coverage of
 * the enum have been checked, so a failure hands no half-filled config to the caller. RarityConfig
 * turns weights into number ranges, which RarityFor then searches.
 */
#include "game/chests/ChestsConfig.h"

#include "engine/core/EnumInfo.h"
#include "engine/services/Json.h"
#include "game/chests/ShippedChestTables.h"
#include "game/ui/art/ItemIcons.h"

#include <functional>
#include <stdexcept>

namespace Tolvane::Scripts::Configs {

namespace {

// Both the parsing and the read callback run inside the try, so syntax errors and field errors
// gain the same file prefix. Exceptions of other types pass through unchanged.
void ReadTable(const std::string& file, std::string_view json,
               const std::function<void(const Engine::Json&)>& read) {
    try {
        read(Engine::ParseJson(json));
    } catch (const Engine::JsonFormatError& error) {
        throw std::runtime_error(file + ": " + error.what());
    }
}

// The list of accepted names is built from the enum's members after a parse has failed, so a new
// member appears in the message without an edit here.
template <class E> E ReadEnum(const Engine::Json& object, std::string_view key, const std::string& path) {
    const std::string field = Engine::JsonPath(path, key);
    const std::string name = Engine::ReadString(Engine::Member(object, key, path), field);
    E value{};
    if (!Engine::EnumTryParse(name, value)) {
        std::string known;
        for (const auto& member : Engine::EnumMembers<E>()) {
            known += (known.empty() ? "" : ", ") + std::string(member.name);
        }
        throw Engine::JsonFormatError(field + ": unknown value \"" + name + "\" (one of " + known + ")");
    }
    return value;
}

std::string ReadText(const Engine::Json& object, std::string_view key, const std::string& path) {
    const std::string field = Engine::JsonPath(path, key);
    std::string text = Engine::ReadString(Engine::Member(object, key, path), field);
    // Also catches an empty string, in which the search finds nothing. Text with some content is
    // returned as it stands, surrounding spaces included.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw Engine::JsonFormatError(field + ": must not be empty");
    }
    return text;
}

// Four numbers, each within [0, limit].
std::array<float, 4> ReadQuad(const Engine::Json& object, std::string_view key, const std::string& path,
                              float limit) {
    const std::string field = Engine::JsonPath(path, key);
    const Engine::Json& list = Engine::Member(object, key, path);
    Engine::RequireArray(list, field);
    if (list.size() != 4) {
        throw Engine::JsonFormatError(field + ": needs four numbers (red, green, blue, alpha)");
    }
    std::array<float, 4> quad{};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i] = Engine::ReadFloat(list[i], Engine::JsonPath(field, i));
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(quad[i] >= 0.0f && quad[i] <= limit)) {
            throw Engine::JsonFormatError(Engine::JsonPath(field, i) + ": must be between 0 and " +
                                          std::to_string(static_cast<int>(limit)));
        }
    }
    return quad;
}

// Refuses an unknown name here, where the field's path is at hand for the message, before the
// caller asks ItemIcon for the sprite.
std::string ReadIcon(const Engine::Json& object, std::string_view key, const std::string& path) {
    std::string name = ReadText(object, key, path);
    if (!UI::Art::HasItemIcon(name)) {
        throw Engine::JsonFormatError(Engine::JsonPath(path, key) + ": no icon named \"" + name + "\"");
    }
    return name;
}

} // namespace

RarityConfig::RarityConfig(std::vector<Rarity> rarities) : m_rarityList(std::move(rarities)) {
    std::int32_t sum = 0;
    for (Rarity& rarity : m_rarityList) {
        // Slices include their start but not their end: weights 60, 30 and 10 give 0 to 60, 60 to
        // 90 and 90 to 100, so 60 belongs to the second entry. A weight of 0 gives an empty slice
        // that no number falls into. Ranges already in the input are overwritten.
        rarity.IntRange = {sum, sum + rarity.Weight};
        sum += rarity.Weight;
    }
}

const Rarity& RarityConfig::RarityFor(std::int32_t number) const {
    for (const Rarity& rarity : m_rarityList) {
        if (number >= rarity.IntRange.Min && number < rarity.IntRange.Max) {
            return rarity;
        }
    }
    // Checked before back(), which is undefined on an empty vector. ParseChestsConfig refuses
    // empty lists, but the constructor accepts them.
    if (m_rarityList.empty()) {
        throw std::logic_error("RarityConfig: the rarity list is empty");
    }
    // Reached by negative numbers as well as by those at or past the sum.
    return m_rarityList.back();
}

// The reference points into ChestConfigs, so it must not be kept across a change to that vector.
const BaseChestConfig& ChestsConfig::GetConfig(Enums::ChestType chestType) const {
    for (const BaseChestConfig& config : ChestConfigs) {
        if (config.ChestType == chestType) {
            return config;
        }
    }
    throw std::out_of_range("ChestsConfig: no entry for the chest type " + Engine::EnumName(chestType));
}

Engine::Color RarityColorsConfig::GetColor(Enums::RarityType type) const {
    for (const RarityColor& entry : RarityList) {
        if (entry.Type == type) {
            // For example, a byte of 51 becomes 0.2 and 255 becomes 1.0.
            return {entry.Color.r / 255.0f, entry.Color.g / 255.0f, entry.Color.b / 255.0f,
                    entry.Color.a / 255.0f};
        }
    }
    throw std::out_of_range("RarityColorsConfig: no colour for the rarity " + Engine::EnumName(type));
}

std::unique_ptr<ChestsConfig> ParseChestsConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<ChestsConfig>();
    ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        const std::string listPath = "ChestConfigs";
        const Engine::Json& list = Engine::Member(root, listPath, "");
        Engine::RequireArray(list, listPath);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath(listPath, i);
            const Engine::Json& entry = list[i];
            Engine::RequireObject(entry, path);
            BaseChestConfig chest;
            chest.ChestType = ReadEnum<Enums::ChestType>(entry, "ChestType", path);
            // Together with the coverage check after the loop, this leaves exactly one entry per
            // chest kind, so the first match in GetConfig is the sole one.
            for (const BaseChestConfig& earlier : config->ChestConfigs) {
                if (earlier.ChestType == chest.ChestType) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "ChestType") + ": " +
                                                  Engine::EnumName(chest.ChestType) + " is described twice");
                }
            }
            // Chest colours are written as fractions up to 1, unlike the rarity colours, which go
            // up to 255.
            const auto color = ReadQuad(entry, "TypeColor", path, 1.0f);
            chest.TypeColor = {color[0], color[1], color[2], color[3]};
            chest.IconName = ReadIcon(entry, "Icon", path);
            chest.SmallIconName = ReadIcon(entry, "SmallIcon", path);
            chest.Icon = UI::Art::ItemIcon(chest.IconName);
            chest.SmallIcon = UI::Art::ItemIcon(chest.SmallIconName);
            chest.Description = ReadText(entry, "Description", path);
            const std::string raritiesPath = Engine::JsonPath(path, "Rarities");
            const Engine::Json& rarities = Engine::Member(entry, "Rarities", path);
            Engine::RequireArray(rarities, raritiesPath);
            // Without this, an empty list would be reported further down as weights adding up to
            // 0.
            if (rarities.empty()) {
                throw Engine::JsonFormatError(raritiesPath + ": must list at least one rarity");
            }
            std::vector<Rarity> list2;
            std::int32_t sum = 0;
            for (std::size_t r = 0; r < rarities.size(); ++r) {
                const std::string rarityPath = Engine::JsonPath(raritiesPath, r);
                Engine::RequireObject(rarities[r], rarityPath);
                Rarity rarity;
                rarity.Type = ReadEnum<Enums::RarityType>(rarities[r], "Type", rarityPath);
                const std::string weightPath = Engine::JsonPath(rarityPath, "Weight");
                rarity.Weight =
                    Engine::ReadInt32(Engine::Member(rarities[r], "Weight", rarityPath), weightPath);
                // The bound on each weight matters beside the sum: 150 and -50 add up to 100, yet
                // the first slice would run past 99.
                if (rarity.Weight < 0 || rarity.Weight > 100) {
                    throw Engine::JsonFormatError(weightPath + ": must be a percentage between 0 and 100");
                }
                sum += rarity.Weight;
                list2.push_back(rarity);
            }
            // Weights of 60, 30 and 5 would leave 95 to 99 without a slice, and RarityFor would
            // hand those numbers to the last entry.
            if (sum != 100) {
                throw Engine::JsonFormatError(raritiesPath + ": the weights add up to " +
                                              std::to_string(sum) + ", not 100");
            }
            // The constructor works out the slices from the checked weights. Copies of the chest
            // entry share this one immutable object.
            chest.RarityConfig = std::make_shared<const RarityConfig>(std::move(list2));
            config->ChestConfigs.push_back(std::move(chest));
        }
        for (const auto& member : Engine::EnumMembers<Enums::ChestType>()) {
            bool found = false;
            for (const BaseChestConfig& chest : config->ChestConfigs) {
                found = found || chest.ChestType == member.value;
            }
            if (!found) {
                throw Engine::JsonFormatError(listPath + ": no entry for the chest type " +
                                              std::string(member.name));
            }
        }
    });
    return config;
}

std::unique_ptr<RarityColorsConfig> ParseRarityColorsConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<RarityColorsConfig>();
    ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        const std::string listPath = "RarityList";
        const Engine::Json& list = Engine::Member(root, listPath, "");
        Engine::RequireArray(list, listPath);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath(listPath, i);
            Engine::RequireObject(list[i], path);
            RarityColor entry;
            entry.Type = ReadEnum<Enums::RarityType>(list[i], "Type", path);
            const auto bytes = ReadQuad(list[i], "Color", path, 255.0f);
            // The range check in ReadQuad keeps these casts defined. Fractions are dropped, so
            // 127.9 is stored as 127.
            entry.Color = {static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                           static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3])};
            config->RarityList.push_back(entry);
        }
        // Each named rarity must turn up at least once, so GetColor finds it in a parsed table. A
        // repeated rarity is accepted, and GetColor takes its first entry.
        for (const auto& member : Engine::EnumMembers<Enums::RarityType>()) {
            bool found = false;
            for (const RarityColor& entry : config->RarityList) {
                found = found || entry.Type == member.value;
            }
            if (!found) {
                throw Engine::JsonFormatError(listPath + ": no colour for the rarity " +
                                              std::string(member.name));
            }
        }
    });
    return config;
}

// The file name is a label for error messages; no file is opened here.
std::unique_ptr<ChestsConfig> LoadChestsConfig() {
    return ParseChestsConfig(Shipped::kChestsConfigJson, Shipped::kChestsConfigFile);
}

std::unique_ptr<RarityColorsConfig> LoadRarityColorsConfig() {
    return ParseRarityColorsConfig(Shipped::kRarityColorsConfigJson, Shipped::kRarityColorsConfigFile);
}

} // namespace Tolvane::Scripts::Configs
