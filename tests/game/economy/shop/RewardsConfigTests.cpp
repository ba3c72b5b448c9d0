/*
 * Checks the table of free shop rewards and the text that shows the time left until the next one.
 * The shipped table is loaded and compared with the values the shop relies on; then broken tables
 * are parsed to see that each error names the file, the entry and the field. The last test covers
 * the formatting of the remaining wait, which works on plain seconds and needs no table.
 */
#include "game/economy/shop/RewardsConfig.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(RewardsConfig, TheShippedTableHasBothShopRewards) {
    const auto config = LoadRewardsConfig();
    const RewardInfo& emeralds = config->GetRewardInfo(Enums::RewardPlacement::ShopEmeralds40);
    EXPECT_EQ(emeralds.RewardType, RewardType::Resource);
    EXPECT_EQ(emeralds.ResourceType, Enums::ResourceType::Emerald);
    EXPECT_EQ(emeralds.ResourceCount, 40);
    // The wait is written in the table as units such as Hours or Seconds and comes back as one
    // number of seconds, here 14400.
    EXPECT_EQ(config->RewardWaitSeconds(Enums::RewardPlacement::ShopEmeralds40), 4 * 3600.0);
    const RewardInfo& chest = config->GetRewardInfo(Enums::RewardPlacement::ShopChestsBasic);
    EXPECT_EQ(chest.RewardType, RewardType::Chest);
    EXPECT_EQ(chest.ChestType, Enums::ChestType::Basic);
    EXPECT_EQ(config->RewardWaitSeconds(Enums::RewardPlacement::ShopChestsBasic), 8 * 3600.0);
    // This limit caps the icons of a burst: a reward of 40 would give 20 by halving and is cut to
    // 10.
    EXPECT_EQ(config->MaxVisualResourceParticles(), 10);
}

TEST(RewardsConfig, ABrokenTableNamesTheFileTheFieldAndTheReason) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Entries are checked in order and the first fault is reported. In the first row all other
    // fields are missing too, yet the placement is named. An empty wait adds up to zero seconds
    // and is refused. In the last row the first entry is valid, so the repeat is reported at index
    // 1.
    const Case cases[] = {
        {R"({"RewardsList": [{"RewardPlacement": "None"}]})",
         "r.json: RewardsList[0].RewardPlacement: None is no placement"},
        {R"({"RewardsList": [{"RewardPlacement": "ShopEmeralds40", "RewardType": "Resource", "ResourceType": "Emerald",
             "ResourceCount": 0, "RewardWaitTime": {"Hours": 1}}]})",
         "r.json: RewardsList[0].ResourceCount: must be at least 1"},
        {R"({"RewardsList": [{"RewardPlacement": "ShopEmeralds40", "RewardType": "Resource", "ResourceType": "Emerald",
             "ResourceCount": 5, "RewardWaitTime": {}}]})",
         "r.json: RewardsList[0].RewardWaitTime: must be at least one second"},
        {R"({"RewardsList": [{"RewardPlacement": "ShopChestsBasic", "RewardType": "Gift"}]})",
         "r.json: RewardsList[0].RewardType: unknown value \"Gift\""},
        {R"({"RewardsList": [
             {"RewardPlacement": "ShopChestsBasic", "RewardType": "Chest", "ChestType": "Basic", "ChestCount": 1,
              "RewardWaitTime": {"Seconds": 5}},
             {"RewardPlacement": "ShopChestsBasic", "RewardType": "Chest", "ChestType": "Basic", "ChestCount": 1,
              "RewardWaitTime": {"Seconds": 5}}]})",
         "r.json: RewardsList[1].RewardPlacement: ShopChestsBasic is listed twice"},
    };
    for (const Case& c : cases) {
        try {
            ParseRewardsConfig(c.json, "r.json");
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(RewardsConfig, TheRemainingWaitShowsTotalHoursCutToWholeSeconds) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded: 59.9 shows 59. Hours do not roll over into days, so 29 h 10
    // min shows 29:10:00, and the field grows to three digits for 100 hours. A negative wait shows
    // zero.
    for (const Case c : {Case{0.5, "00:00:00"}, Case{59.9, "00:00:59"}, Case{4 * 3600.0, "04:00:00"},
                         Case{29 * 3600.0 + 600.0, "29:10:00"}, Case{-3.0, "00:00:00"},
                         Case{100 * 3600.0 + 61.0, "100:01:01"}}) {
        EXPECT_EQ(FormatRemaining(c.seconds), c.shown) << c.seconds;
    }
}

} // namespace
} // namespace Tolvane::Scripts::Configs
