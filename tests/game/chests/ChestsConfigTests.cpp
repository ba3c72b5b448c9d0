/*
 * Checks the chest and rarity colour tables: that the shipped data loads complete, that weights
 * turn into percentage slices, and that malformed JSON is refused. The shipped data comes through
 * the Load functions, while the failure cases hand text straight to the parsers with a made-up
 * file name, which the chest messages then repeat.
 */
#include "game/chests/ChestsConfig.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(ChestsConfig, TheShippedTablesDescribeBothKindsAndEveryRarityColour) {
    const auto chests = LoadChestsConfig();
    // Walks the enum itself, so a chest type added later without a table entry is caught here too.
    for (const auto& member : Engine::EnumMembers<Enums::ChestType>()) {
        const BaseChestConfig& chest = chests->GetConfig(member.value);
        EXPECT_NE(chest.Icon, nullptr);
        EXPECT_NE(chest.SmallIcon, nullptr);
        EXPECT_FALSE(chest.Description.empty());
        const auto& list = chest.RarityConfig->GetRarityList();
        ASSERT_FALSE(list.empty());
        // The slices have to start at 0 and end at 100, or some rolls would find no rarity.
        EXPECT_EQ(list.front().IntRange.Min, 0);
        EXPECT_EQ(list.back().IntRange.Max, 100);
    }
    const auto colours = LoadRarityColorsConfig();
    EXPECT_EQ(colours->GetColor(Enums::RarityType::Legendary).r, 1.0f);
}

TEST(RarityConfig, SlicesComeFromTheRunningSumOfTheWeights) {
    const RarityConfig config({{Enums::RarityType::Common, 60, {}},
                               {Enums::RarityType::Uncommon, 25, {}},
                               {Enums::RarityType::Rare, 10, {}},
                               {Enums::RarityType::Epic, 4, {}},
                               {Enums::RarityType::Legendary, 1, {}}});
    // Each slice starts where the previous one ended: 60, then 60 + 25 = 85, 85 + 10 = 95, 95 + 4
    // = 99, 99 + 1 = 100.
    const std::pair<int, int> expected[] = {{0, 60}, {60, 85}, {85, 95}, {95, 99}, {99, 100}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(config.GetRarityList()[i].IntRange.Min, expected[i].first);
        EXPECT_EQ(config.GetRarityList()[i].IntRange.Max, expected[i].second);
    }
    // Min belongs to a slice and Max does not, so 59 is still Common and 60 already Uncommon; 99
    // is the single roll left for Legendary.
    EXPECT_EQ(config.RarityFor(59).Type, Enums::RarityType::Common);
    EXPECT_EQ(config.RarityFor(60).Type, Enums::RarityType::Uncommon);
    EXPECT_EQ(config.RarityFor(99).Type, Enums::RarityType::Legendary);
}

TEST(ChestsConfig, ABrokenTableNamesTheFileTheFieldAndTheReason) {
    const std::string golden = R"({"ChestType": "Golden", "TypeColor": [1, 1, 0, 1], "Icon": "ChestGolden",
        "SmallIcon": "ChestGoldenSmall", "Description": "Shiny.", "Rarities": [{"Type": "Common", "Weight": 100}]})";
    auto basic = [](const std::string& field) {
        std::string entry = R"({"ChestType": "Basic", "TypeColor": [1, 1, 1, 1], "Icon": "ChestBasic",
            "SmallIcon": "ChestBasicSmall", "Description": "Oak.", "Rarities": [{"Type": "Common", "Weight": 100}]})";
        if (!field.empty()) {
            entry.insert(1, field + ",");
        }
        return entry;
    };
    struct Case {
        std::string json;
        const char* message;
    };
    // Some entries break off right after the faulty field, which works because that fault is
    // reported before the fields that are absent: a TypeColor component of 2 wins over the missing
    // Icon. Indices in the messages count from zero.
    const Case cases[] = {
        {"{\"ChestConfigs\": [" + basic("") + "]}",
         "c.json: ChestConfigs: no entry for the chest type Golden"},
        {"{\"ChestConfigs\": [" + basic("") + "," + basic("") + "]}",
         "c.json: ChestConfigs[1].ChestType: Basic is described twice"},
        {R"({"ChestConfigs": [{"ChestType": "Basic", "TypeColor": [1, 1, 2, 1]}]})",
         "c.json: ChestConfigs[0].TypeColor[2]: must be between 0 and 1"},
        {R"({"ChestConfigs": [{"ChestType": "Basic", "TypeColor": [1, 1, 1, 1], "Icon": "Nope"}]})",
         "c.json: ChestConfigs[0].Icon: no icon named \"Nope\""},
        {R"({"ChestConfigs": [{"ChestType": "Basic", "TypeColor": [1, 1, 1, 1], "Icon": "ChestBasic",
            "SmallIcon": "ChestBasicSmall", "Description": "Oak.", "Rarities": [{"Type": "Common", "Weight": 90}]}]})",
         "c.json: ChestConfigs[0].Rarities: the weights add up to 90, not 100"},
        {R"({"ChestConfigs": [{"ChestType": "Basic", "TypeColor": [1, 1, 1, 1], "Icon": "ChestBasic",
            "SmallIcon": "ChestBasicSmall", "Description": "Oak.", "Rarities": [{"Type": "Mythic", "Weight": 100}]}]})",
         "c.json: ChestConfigs[0].Rarities[0].Type: unknown value \"Mythic\""},
    };
    for (const Case& c : cases) {
        // Parsing has to throw; reaching ADD_FAILURE marks the case as failed but lets the loop go
        // on to the rest.
        try {
            ParseChestsConfig(c.json, "c.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The basic entry passes once Golden joins it, so the first two refusals come from the missing
    // and the repeated type and not from the entry itself.
    EXPECT_NO_THROW(ParseChestsConfig("{\"ChestConfigs\": [" + basic("") + "," + golden + "]}", "c.json"));
    EXPECT_THROW(
        ParseRarityColorsConfig(R"({"RarityList": [{"Type": "Common", "Color": [1, 2, 3, 4]}]})", "r.json"),
        std::runtime_error);
}

} // namespace
} // namespace Tolvane::Scripts::Configs
