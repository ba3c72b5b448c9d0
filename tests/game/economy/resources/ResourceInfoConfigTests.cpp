/*
 * Checks the table that gives each resource its icon and description, both as shipped and with
 * deliberate mistakes, and the text helper that fills numbered placeholders. Loading reads the
 * real table, while parsing takes JSON text plus a file name that is used only in the error
 * messages.
 */
#include "game/economy/resources/ResourceInfoConfig.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(ResourceInfoConfig, TheShippedTableDescribesEveryResourceWithAnIcon) {
    const auto config = LoadResourceInfoConfig();
    // Walks the enum rather than the table, so a resource added to the enum without a record fails
    // here.
    for (const auto& member : Engine::EnumMembers<Enums::ResourceType>()) {
        const ResourceInfo& info = config->GetResourceInfo(member.value);
        EXPECT_NE(info.Icon, nullptr) << member.name;
        EXPECT_FALSE(info.Description.empty()) << member.name;
    }
}

TEST(ResourceInfoConfig, ABrokenTableNamesTheFileTheFieldAndTheReason) {
    struct Case {
        const char* json;
        const char* message;
    };
    const std::string gold = R"({"ResourceType": "Gold", "Icon": "Gold", "Description": "Coins."})";
    for (const Case c : {
             // Each row breaks one rule: an unknown enum value, an unknown icon, a description of
             // blanks only, and a list that is valid but leaves out Emerald.
             Case{R"({"ResourceInfoList": [{"ResourceType": "Silver", "Icon": "Gold", "Description": "x"}]})",
                  "t.json: ResourceInfoList[0].ResourceType: unknown value \"Silver\""},
             Case{R"({"ResourceInfoList": [{"ResourceType": "Gold", "Icon": "Rock", "Description": "x"}]})",
                  "t.json: ResourceInfoList[0].Icon: no icon named \"Rock\""},
             Case{R"({"ResourceInfoList": [{"ResourceType": "Gold", "Icon": "Gold", "Description": " "}]})",
                  "t.json: ResourceInfoList[0].Description: must not be empty"},
             Case{R"({"ResourceInfoList": [{"ResourceType": "Gold", "Icon": "Gold", "Description": "x"}]})",
                  "t.json: ResourceInfoList: no record for the resource Emerald"},
         }) {
        try {
            ParseResourceInfoConfig(c.json, "t.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            // Searching for the text lets the message carry more around it; an exception of
            // another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    const std::string twice = "{\"ResourceInfoList\": [" + gold + "," + gold + "]}";
    EXPECT_THROW(ParseResourceInfoConfig(twice, "t.json"), std::runtime_error);
}

TEST(FormatMask, ReplacesNumberedArgumentsAndLeavesOtherBraces) {
    EXPECT_EQ(UI::FormatMask("{0} of {1}", {"3", "5"}), "3 of 5");
    // With two arguments, index 2 has no value, so {2} stays in the text as written.
    EXPECT_EQ(UI::FormatMask("{1}{0}{2}", {"a", "b"}), "ba{2}");
    EXPECT_EQ(UI::FormatMask("{x} {}", {"a"}), "{x} {}");
}

} // namespace
} // namespace Tolvane::Scripts::Configs
