/*
 * Checks the shipped share table and the parser's messages for bad ones. The shipped table is
 * sampled with a seeded generator, so the draws repeat from run to run, and the broken tables are
 * matched by file name, field and reason.
 */
#include "engine/core/Random.h"
#include "game/ui/settings/SettingsPanel.h"

#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(ShareConfig, TheShippedTablePaysThreeEmeraldsAndDrawsEveryText) {
    const auto config = LoadShareConfig();
    EXPECT_EQ(config->ResourceType(), Enums::ResourceType::Emerald);
    EXPECT_EQ(config->ResourceCount(), 3);
    EXPECT_FALSE(config->FileName().empty());
    Engine::Random random(5);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(config->ShareString(random));
    }
    // The set drops repeats, so equal sizes mean that each text came up within 200 draws and that
    // no two texts in the list are the same.
    EXPECT_EQ(drawn.size(), config->m_stringsList.size());
}

TEST(ShareConfig, ABrokenTableNamesTheFieldAndTheReason) {
    // Holds valid values for the other fields, leaving the file name with its parent path as the
    // sole reason to reject.
    const std::string rest =
        R"("ShareSubject": "s", "ShareLink": "l", "ResourceType": "Emerald", "ResourceCount": 3, "Strings": ["x"])";
    struct Case {
        std::string json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"FileName": "../up.png", )" + rest + "}", "s.json: FileName: must be a plain file name"},
        {R"({"FileName": "a.png", "ShareSubject": "s", "ShareLink": "l", "ResourceType": "Emerald",
             "ResourceCount": -1, "Strings": ["x"]})",
         "s.json: ResourceCount: must not be negative"},
        {R"({"FileName": "a.png", "ShareSubject": "s", "ShareLink": "l", "ResourceType": "Emerald",
             "ResourceCount": 1, "Strings": []})",
         "s.json: Strings: needs at least one text"},
    };
    for (const Case& c : cases) {
        try {
            ParseShareConfig(c.json, "s.json");
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace Tolvane::Scripts::Configs
