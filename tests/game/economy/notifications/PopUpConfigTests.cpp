/*
 * Tests the table that maps a pop-up type to its text and lifetime, from the shipped data to
 * deliberately broken input. Parsing is strict: a missing type, a blank text, a lifetime of zero
 * or a value of the wrong kind is refused with a message that names the file and the cause. Two
 * things are tolerated, a repeated type, where the first record counts, and a missing lifetime,
 * which becomes one second.
 */
#include "engine/core/EnumInfo.h"
#include "game/economy/notifications/PopUpConfig.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(PopUpConfig, TheShippedTableHasReadableWordsForEveryPopUp) {
    const auto config = LoadPopUpConfig();
    // Walks the enum rather than a list written here, so a newly added type is covered without
    // changing the test.
    for (const auto& member : Engine::EnumMembers<Enums::PopUpType>()) {
        SCOPED_TRACE(std::string(member.name));
        const PopUpText& text = config->GetNotificationText(member.value);
        // Long enough to say something, short enough for a pop-up, and on screen long enough to read.
        EXPECT_GT(text.NotificationString.size(), 20u);
        EXPECT_LT(text.NotificationString.size(), 140u);
        EXPECT_GE(text.Lifetime, 2.0f);
        EXPECT_LE(text.Lifetime, 5.0f);
    }
}

TEST(PopUpConfig, BrokenTablesAreRejectedNamingTheFileFieldAndReason) {
    // Valid records for all the types except ChapterLocked. On its own this is the table with a
    // missing type.
    const std::string others = R"(
        {"NotificationType": "LevelLocked", "NotificationString": "b"},
        {"NotificationType": "NoAds", "NotificationString": "c"},
        {"NotificationType": "GamesTabLocked", "NotificationString": "d"},
        {"NotificationType": "NextLevelLocked", "NotificationString": "e"})";
    // Puts the record under test first, so its errors are reported at index [0]. With a good
    // ChapterLocked record the table would be complete, which leaves the broken field as the
    // reason for refusal.
    auto table = [&](const std::string& first) {
        return "{\"NotificationTextList\": [" + first + "," + others + "]}";
    };
    struct Case {
        std::string json;
        std::string expected;
    };
    // Among the edges covered are a lifetime of exactly 0, a text of two spaces that counts as
    // empty, and the string "2", which is not converted to a number.
    const Case cases[] = {
        {"{\"NotificationTextList\": [" + others + "]}", "no text for the pop-up type ChapterLocked"},
        {table(R"({"NotificationType": "ChapterLocked", "Lifetime": 0, "NotificationString": "a"})"),
         "NotificationTextList[0].Lifetime: must be more than 0"},
        {table(R"({"NotificationType": "ChapterLocked", "NotificationString": "  "})"),
         "NotificationTextList[0].NotificationString: must not be empty"},
        {table(R"({"NotificationType": "Chapter", "NotificationString": "a"})"),
         "NotificationTextList[0].NotificationType: unknown value \"Chapter\""},
        {table(R"({"NotificationType": "ChapterLocked", "Lifetime": "2", "NotificationString": "a"})"),
         "NotificationTextList[0].Lifetime"},
        {"{\"NotificationTextList\": {}}", "NotificationTextList"},
        {"{ not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            // The file name passed here is just a label for messages, as the JSON itself comes
            // from the string.
            ParsePopUpConfig(c.json, "tables/PopUpConfig.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("tables/PopUpConfig.json: ", 0), 0u) << message;
            // A search anywhere in the message, so the expected text can be a mere fragment where
            // the exact wording does not matter.
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(PopUpConfig, TheFirstRecordOfATypeWins) {
    const auto config = ParsePopUpConfig(R"({"NotificationTextList": [
        {"NotificationType": "NoAds", "Lifetime": 2, "NotificationString": "first"},
        {"NotificationType": "NoAds", "Lifetime": 3, "NotificationString": "second"},
        {"NotificationType": "ChapterLocked", "NotificationString": "a"},
        {"NotificationType": "LevelLocked", "NotificationString": "b"},
        {"NotificationType": "GamesTabLocked", "NotificationString": "d"},
        {"NotificationType": "NextLevelLocked", "NotificationString": "e"}]})",
                                         "t.json");
    // If later records overwrote earlier ones, this would read "second". Besides the repeat, the
    // table has one record for each remaining type, so it passes the completeness check.
    EXPECT_EQ(config->GetNotificationText(Enums::PopUpType::NoAds).NotificationString, "first");
    EXPECT_FLOAT_EQ(config->GetNotificationText(Enums::PopUpType::ChapterLocked).Lifetime, 1.0f);
}

} // namespace
} // namespace Tolvane::Scripts::Configs
