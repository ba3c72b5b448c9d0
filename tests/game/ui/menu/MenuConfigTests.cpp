/*
 * Loads the shipped menu table, then feeds the parser small hand-built JSON tables to pin what it
 * accepts and how it rejects a bad one. Two lambdas build a valid document, and each broken
 * variant departs from it in one respect, so the error can be traced to that change. A checked
 * message starts with the file name handed to the parser, then the field path, then the reason.
 */
#include "game/ui/menu/MenuConfig.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Configs {
namespace {

TEST(MenuConfig, TheShippedTableListsTheSectionsInOrderAndOpensOnlyTheBuiltOnes) {
    const MenuTables tables = LoadMenuConfig();
    const auto& points = tables.Menu->MenuPoints();
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A HeadingPoint is cast to an index elsewhere, into the palette for one, so a point has
        // to sit at the position equal to its enum value.
        EXPECT_EQ(static_cast<std::size_t>(points[i].HeadingPoint), i);
    }
    EXPECT_FALSE(tables.Menu->IsPointLocked(Enums::HeadingPoint::Shop));
    EXPECT_FALSE(tables.Menu->IsPointLocked(Enums::HeadingPoint::Main));
    EXPECT_TRUE(tables.Menu->IsPointLocked(Enums::HeadingPoint::Collection));
    EXPECT_EQ(tables.Palette->Colors.size(), 5u);
}

TEST(MenuConfig, ABrokenTableNamesTheFileTheFieldAndTheReason) {
    auto point = [](const char* heading, const std::string& extra = "") {
        return std::string("{\"Name\": \"x\", \"HeadingPoint\": \"") + heading +
               "\", \"PointType\": \"Static\", \"Sprite\": \"Gold\"" + extra + "}";
    };
    // With the default count the five colours match five points; another count makes the two lists
    // disagree.
    auto table = [&](const std::vector<std::string>& points, int colours = 5) {
        std::string json = "{\"MenuPoints\": [";
        for (std::size_t i = 0; i < points.size(); ++i) {
            json += (i ? "," : "") + points[i];
        }
        json += "], \"Colors\": [";
        for (int i = 0; i < colours; ++i) {
            json += std::string(i ? "," : "") + "[1, 1, 1, 1]";
        }
        return json + "]}";
    };
    const std::vector<std::string> good = {point("Shop"), point("Collection"), point("Main"), point("Chests"),
                                           point("Games")};
    // The unbroken table must parse first, or the rejections below would prove nothing.
    EXPECT_NO_THROW(ParseMenuConfig(table(good), "m.json"));
    struct Case {
        std::string json;
        const char* message;
    };
    std::vector<std::string> swapped = good;
    // Collection now stands at index 0, where Shop is required.
    std::swap(swapped[0], swapped[1]);
    std::vector<std::string> badIcon = good;
    badIcon[2] = point("Main", ", \"Sprite\": \"Nothing\"");
    std::vector<std::string> animated = good;
    animated[4] =
        R"({"Name": "x", "HeadingPoint": "Games", "PointType": "Animated", "AnimationSprites": []})";
    const Case cases[] = {
        {table({point("Shop")}), "m.json: MenuPoints: needs one point per section (5), has 1"},
        {table(swapped), "m.json: MenuPoints[0].HeadingPoint: point 0 must be Shop"},
        {table(good, 4), "m.json: Colors: needs one colour per menu point"},
        {table(animated), "m.json: MenuPoints[4].AnimationSprites: needs a frame"},
    };
    for (const Case& c : cases) {
        try {
            ParseMenuConfig(c.json, "m.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Only the exception type is checked here; the extra text gives the Main point a second Sprite
    // key.
    EXPECT_THROW(ParseMenuConfig(table(badIcon), "m.json"), std::runtime_error);
}

} // namespace
} // namespace Tolvane::Scripts::Configs
