/*
 * Checks how catalogue text is turned into chapters, levels and chest rewards, and how faulty text
 * is refused. Each test gets a temporary folder with two level files, and the text is parsed
 * against that folder so that file references can be resolved. Valid texts are compared field by
 * field. Faulty ones run through one parameterised test, which expects no catalogue and an error
 * with the right JSON path and reason.
 */
#include "game/levels/format/Catalogue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::Levels {
namespace {

namespace fs = std::filesystem;

class CatalogueTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests do not share a folder.
        m_folder = fs::temp_directory_path() /
                   ("tolvane-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Names of parameterised tests contain a slash, which adds a folder level;
        // create_directories makes the parents as well.
        fs::create_directories(m_folder / "c1");
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // test parses. Its content is no valid level, yet catalogues naming it are accepted: the
        // file has to exist, but its content is not checked here.
        std::ofstream(m_folder / "c1" / "l01.json") << "{}";
        std::ofstream(m_folder / "c1" / "l02.json") << "{}";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    CatalogueReadResult Parse(const std::string& text) {
        return ParseCatalogue(text, "catalogue.json", m_folder);
    }

    fs::path m_folder;
};

TEST_F(CatalogueTest, ReadsChaptersLevelsAndRewards) {
    CatalogueReadResult result = Parse(R"({ "format": 1, "chapters": [
        { "biome": "Desert", "title": "Chapter 1", "subtitle": "Dunes",
          "levels": [ { "file": "c1/l01.json", "chestRewards": [ { "chestType": "Golden", "count": 2 } ] },
                      { "file": "c1/l02.json" } ] } ] })");
    // The streamed message is evaluated on failure alone, so Errors[0] is not touched when the
    // list is empty. Passing this check is also what allows the optional below to be dereferenced.
    ASSERT_TRUE(result.Errors.empty()) << result.Errors[0].Message();
    const CatalogueDefinition& catalogue = *result.Catalogue;
    ASSERT_EQ(catalogue.Chapters.size(), 1u);
    const CatalogueChapter& chapter = catalogue.Chapters[0];
    EXPECT_EQ(chapter.Biome, BiomeType::Desert);
    EXPECT_EQ(chapter.Title, "Chapter 1");
    EXPECT_EQ(chapter.Subtitle, "Dunes");
    ASSERT_EQ(chapter.Levels.size(), 2u);
    // File names are resolved against the catalogue's folder and normalised, so the expected path
    // is normalised too.
    EXPECT_EQ(chapter.Levels[0].Path, (m_folder / "c1" / "l01.json").lexically_normal());
    ASSERT_EQ(chapter.Levels[0].ChestRewards.size(), 1u);
    EXPECT_EQ(chapter.Levels[0].ChestRewards[0].ChestType, ChestType::Golden);
    EXPECT_EQ(chapter.Levels[0].ChestRewards[0].Count, 2);
    EXPECT_TRUE(chapter.Levels[1].ChestRewards.empty());
}

TEST_F(CatalogueTest, TitleDefaultsToChapterNumber) {
    CatalogueReadResult result = Parse(R"({ "format": 1, "chapters": [
        { "biome": "Plains", "subtitle": "A", "levels": [ { "file": "c1/l01.json" } ] },
        { "biome": "Snow", "subtitle": "B", "levels": [ { "file": "c1/l02.json" } ] } ] })");
    ASSERT_TRUE(result.Errors.empty()) << result.Errors[0].Message();
    // The title comes from the position, counted from 1: the chapter at index 1 becomes "Chapter
    // 2".
    EXPECT_EQ(result.Catalogue->Chapters[1].Title, "Chapter 2");
}

struct BrokenCatalogue {
    const char* Name;
    std::string Text;
    // Path must equal the error's JSON path exactly, while Reason need be just a part of its text.
    std::string Path;
    std::string Reason;
};
void PrintTo(const BrokenCatalogue& c, std::ostream* out) {
    *out << c.Name;
}

// Keeps the folder of the base fixture, so that l01.json exists and a case fails for its intended
// reason and not for a missing file.
class BrokenCatalogueTest : public CatalogueTest, public testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(BrokenCatalogueTest, IsRejectedWithPathAndReason) {
    CatalogueReadResult result = Parse(GetParam().Text);
    EXPECT_FALSE(result.Catalogue.has_value());
    bool found = false;
    std::string all;
    // Searches the whole list, because a faulty text may yield further errors; all messages are
    // gathered to show what came instead.
    for (const FormatError& error : result.Errors) {
        all += error.Message() + "\n";
        found = found ||
                (error.Path == GetParam().Path && error.Reason.find(GetParam().Reason) != std::string::npos);
    }
    EXPECT_TRUE(found) << all;
}

// Wraps the fields of one chapter in a complete catalogue. A comma follows chapterFields directly,
// so it must not be empty. The default level list is valid and leaves the fault to the fields.
std::string OneChapter(const std::string& chapterFields,
                       const std::string& levels = R"([ { "file": "c1/l01.json" } ])") {
    return R"({ "format": 1, "chapters": [ { )" + chapterFields + R"(, "levels": )" + levels + " } ] }";
}

// ListedTwice spells the same file in two ways: c1/../c1/l01.json normalises to c1/l01.json, so
// comparing the raw text would miss the repeat. WrongTitle shows that an explicit title must match
// the chapter's position.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogueTest,
    testing::Values(
        BrokenCatalogue{"NoChapters", R"({ "format": 1, "chapters": [] })", "chapters",
                        "at least one chapter"},
        BrokenCatalogue{"BadBiome", OneChapter(R"("biome": "Moon", "subtitle": "x")"), "chapters[0].biome",
                        "not a BiomeType"},
        BrokenCatalogue{"WrongTitle",
                        OneChapter(R"("biome": "Plains", "title": "Chapter 7", "subtitle": "x")"),
                        "chapters[0].title", "is titled \"Chapter 1\""},
        BrokenCatalogue{"MissingSubtitle", OneChapter(R"("biome": "Plains")"), "chapters[0].subtitle",
                        "missing required field"},
        BrokenCatalogue{
            "MissingFile",
            OneChapter(R"("biome": "Plains", "subtitle": "x")", R"([ { "file": "c1/l09.json" } ])"),
            "chapters[0].levels[0].file", "does not exist"},
        BrokenCatalogue{"ListedTwice",
                        OneChapter(R"("biome": "Plains", "subtitle": "x")",
                                   R"([ { "file": "c1/l01.json" }, { "file": "c1/../c1/l01.json" } ])"),
                        "chapters[0].levels[1].file", "listed more than once"},
        BrokenCatalogue{
            "BadChestType",
            OneChapter(
                R"("biome": "Plains", "subtitle": "x")",
                R"([ { "file": "c1/l01.json", "chestRewards": [ { "chestType": "Iron", "count": 1 } ] } ])"),
            "chapters[0].levels[0].chestRewards[0].chestType", "not a ChestType (Basic, Golden)"},
        BrokenCatalogue{
            "ZeroChests",
            OneChapter(
                R"("biome": "Plains", "subtitle": "x")",
                R"([ { "file": "c1/l01.json", "chestRewards": [ { "chestType": "Basic", "count": 0 } ] } ])"),
            "chapters[0].levels[0].chestRewards[0].count", "from 1 to 1000"}),
    [](const testing::TestParamInfo<BrokenCatalogue>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Tolvane::Scripts::Levels
