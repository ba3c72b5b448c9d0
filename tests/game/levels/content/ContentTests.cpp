// The shipped levels: every file reads cleanly, its stored solution completes it and is the
// shortest, and the chapters teach every mechanism.
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/solver/Solver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Levels {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = TOLVANE_LEVELS_DIR;

struct ShippedLevel {
    std::string Chapter;
    fs::path File;
    BiomeType ChapterBiome;
};
void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.File.string();
}

std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> levels;
    CatalogueReadResult read = LoadCatalogue(kLevels / "catalogue.json");
    if (!read.Catalogue) {
        return levels;
    }
    for (const CatalogueChapter& chapter : read.Catalogue->Chapters) {
        for (const CatalogueLevel& level : chapter.Levels) {
            levels.push_back({chapter.Title, level.Path, chapter.Biome});
        }
    }
    return levels;
}

TEST(ShippedCatalogue, HasThreeChaptersOfTenLevelsWithRewards) {
    CatalogueReadResult read = LoadCatalogue(kLevels / "catalogue.json");
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message();
    const auto& chapters = read.Catalogue->Chapters;
    ASSERT_GE(chapters.size(), 3u);
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        EXPECT_EQ(chapters[c].Title, ChapterTitle(static_cast<int>(c)));
        EXPECT_FALSE(chapters[c].Subtitle.empty());
        EXPECT_GE(chapters[c].Levels.size(), 10u) << chapters[c].Title;
        for (const CatalogueLevel& level : chapters[c].Levels) {
            EXPECT_FALSE(level.ChestRewards.empty()) << level.File;
        }
    }
}

TEST(ShippedCatalogue, ListsEveryLevelFile) {
    std::set<fs::path> listed;
    for (const ShippedLevel& level : ShippedLevels()) {
        listed.insert(level.File);
    }
    for (const auto& entry : fs::recursive_directory_iterator(kLevels)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "catalogue.json") {
            EXPECT_EQ(listed.count(entry.path().lexically_normal()), 1u)
                << entry.path() << " is not in the catalogue";
        }
    }
}

class ShippedLevelTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelTest, ReadsCleanlyAndItsStoredSolutionIsTheShortest) {
    const ShippedLevel& shipped = GetParam();
    LevelReadResult read = LoadLevel(shipped.File);
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message();
    EXPECT_TRUE(read.Warnings.empty()) << read.Warnings.front().Message();
    const LevelDefinition& level = *read.Level;
    EXPECT_EQ(level.Biome, shipped.ChapterBiome);
    ASSERT_TRUE(level.Solution.has_value()) << "no stored solution";
    const std::vector<TapPosition>& taps = *level.Solution;
    ASSERT_FALSE(taps.empty());

    RulesModel model(level);
    ModelState state = model.InitialState();
    for (std::size_t i = 0; i < taps.size(); ++i) {
        ASSERT_FALSE(state.Complete) << "complete before tap " << i;
        ASSERT_EQ(model.Tap(state, taps[i]), TapResult::Settled) << "tap " << i << " " << ToString(taps[i]);
    }
    EXPECT_TRUE(state.Complete);
    EXPECT_FALSE(state.Inexact);

    SolveOptions shorter;
    shorter.MaxTaps = static_cast<int>(taps.size()) - 1;
    SolveResult result = Solve(model, shorter);
    EXPECT_FALSE(result.Solvable) << "shorter: " << ToString(result.Taps);
    EXPECT_TRUE(result.Exhausted);
    EXPECT_EQ(result.Unsettled, 0u);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevelTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) {
                             std::string name = info.param.File.parent_path().filename().string() + "_" +
                                                info.param.File.stem().string();
                             return name;
                         });

TEST(ShippedContent, TeachesEveryMechanismAndGrowsHarder) {
    std::set<KindCategory> seen;
    std::size_t longest = 0;
    std::string chapter;
    std::size_t chapterFirst = 0;
    for (const ShippedLevel& shipped : ShippedLevels()) {
        LevelDefinition level = ReadLevelFile(shipped.File);
        for (const LayerDefinition& layer : level.Layers) {
            for (const ObjectDefinition& object : layer.Objects) {
                seen.insert(object.Category);
            }
        }
        std::size_t taps = level.Solution ? level.Solution->size() : 0;
        if (shipped.Chapter != chapter) {
            chapter = shipped.Chapter;
            chapterFirst = taps;
        }
        longest = std::max(longest, taps);
        // Each chapter's last level takes more taps than its first.
        if (shipped.File.stem() == "l10") {
            EXPECT_GT(taps, chapterFirst + 5) << shipped.File;
        }
    }
    for (KindCategory category :
         {KindCategory::Piston, KindCategory::StickyPiston, KindCategory::DoublePistonFront,
          KindCategory::Rotator, KindCategory::Belt, KindCategory::Hole, KindCategory::Elevator,
          KindCategory::Pot, KindCategory::Chest, KindCategory::Target}) {
        EXPECT_EQ(seen.count(category), 1u) << "no level uses category " << static_cast<int>(category);
    }
    EXPECT_GE(longest, 8u);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
