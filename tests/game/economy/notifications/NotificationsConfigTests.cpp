/*
 * Covers the push notification templates from both ends: how a record picks its title and text,
 * and what the parser accepts. The first test builds records by hand and draws from them with a
 * seeded random source. The second reads the shipped table, and the third feeds broken tables to
 * the parser and checks the messages. A failed lookup throws std::out_of_range while a broken
 * table throws std::runtime_error, and the two are not related by inheritance, so callers must
 * catch them separately.
 */
#include "game/economy/notifications/NotificationsConfig.h"

#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(NotificationsConfig, AUsedTextListSendsEachOfItsStringsAndACleardOneTheSingleText) {
    Notification n;
    n.NotificationText = "single";
    n.NotificationTextList = {"a", "b", "c"};
    Engine::Random random(7);
    // Run with the title flag both off and on, to show that the choice of text depends on the text
    // flag alone.
    for (bool useTitles : {false, true}) {
        n.UseTitleList = useTitles;
        n.UseTextList = false;
        // The list is filled in but its flag is off, so the single text must win.
        EXPECT_EQ(n.Text(random), "single");
        n.UseTextList = true;
        std::set<std::string> seen;
        // With three strings, the chance that 200 even draws miss one of them is practically nil,
        // and the fixed seed makes the run repeatable.
        for (int i = 0; i < 200; ++i) {
            seen.insert(n.Text(random));
        }
        EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    }
    // Titles alike, and the defaults of a template left alone.
    Notification plain;
    EXPECT_EQ(plain.Title(random), "Notification Title");
    EXPECT_EQ(plain.Text(random), "Notification Text");
    EXPECT_EQ(plain.RewardNotificationString, "icon_basic");
}

TEST(NotificationsConfig, TheShippedTableHasAReminderForEachTimedReward) {
    const auto config = LoadNotificationsConfig();
    Engine::Random random(1);
    for (auto placement :
         {Enums::NotificationPlacement::ShopEmeralds40, Enums::NotificationPlacement::ShopChestsBasic}) {
        const Notification& n = config->GetNotificationTemplate(placement);
        EXPECT_EQ(n.NotificationPlacement, placement);
        EXPECT_FALSE(n.Title(random).empty());
        // Differing from the defaults of an untouched record proves that the words came from the
        // table.
        EXPECT_NE(n.Title(random), "Notification Title");
        EXPECT_NE(n.Text(random), "Notification Text");
    }
    EXPECT_THROW(config->GetNotificationTemplate(Enums::NotificationPlacement::None), std::out_of_range);
}

TEST(NotificationsConfig, BrokenTablesAreRejectedNamingTheFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The path in each message points at the field to mend. With UseTextList set and no list
    // given, that is the list rather than the flag, and in ["a", ""] it is element [1], counted
    // from zero.
    const Case cases[] = {
        {R"({"NotificationsList": [{"NotificationPlacement": "Shop"}]})",
         "NotificationsList[0].NotificationPlacement: unknown value"},
        {R"({"NotificationsList": [{"NotificationPlacement": "ShopEmeralds40", "UseTextList": true}]})",
         "NotificationsList[0].NotificationTextList: UseTextList is set"},
        {R"({"NotificationsList": [{"NotificationPlacement": "ShopEmeralds40", "UseTitleList": true,
             "NotificationTitleList": []}]})",
         "NotificationsList[0].NotificationTitleList: UseTitleList is set"},
        {R"({"NotificationsList": [{"NotificationPlacement": "ShopEmeralds40", "NotificationTextList": ["a", ""]}]})",
         "NotificationsList[0].NotificationTextList[1]: must not be empty"},
        {R"({"NotificationsList": [{"NotificationPlacement": "ShopEmeralds40", "NotificationChannel": "Loud"}]})",
         "NotificationsList[0].NotificationChannel: unknown value"},
        {R"({"Notifications": []})", "NotificationsList"},
    };
    // An accepted table is recorded as a failure without ending the loop, so one run reports on
    // all the cases.
    for (const Case& c : cases) {
        try {
            ParseNotificationsConfig(c.json, "tables/NotificationsConfig.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // rfind with position 0 can match only at the very start, so this tests that the
            // message begins with the file name.
            EXPECT_EQ(message.rfind("tables/NotificationsConfig.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace Tolvane::Scripts::Configs
