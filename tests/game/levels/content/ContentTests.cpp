// The shipped levels: every file reads cleanly, its stored solution completes it and is the
// shortest, every level passes the quality gates, and the chapters teach every mechanism on a
// rising curve.
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/solver/LevelGates.h"
#include "game/levels/solver/Solver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Levels {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = TOLVANE_LEVELS_DIR;

// One level together with what its chapter says about it, so that a test can compare the file with
// the catalogue.
struct ShippedLevel {
    std::string Chapter;
    fs::path File;
    BiomeType ChapterBiome;
    int IndexInChapter = 0;
};
// GoogleTest finds this by argument-dependent look-up and prints the path in its messages instead
// of the raw bytes of the struct.
void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.File.string();
}

// Flattens the catalogue in its own order, which keeps the levels of a chapter next to each other.
// If the catalogue can't be read the list is empty; the first test below reports the read errors
// themselves.
std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> levels;
    CatalogueReadResult read = LoadCatalogue(kLevels / "catalogue.json");
    if (!read.Catalogue) {
        return levels;
    }
    for (const CatalogueChapter& chapter : read.Catalogue->Chapters) {
        for (std::size_t i = 0; i < chapter.Levels.size(); ++i) {
            levels.push_back({chapter.Title, chapter.Levels[i].Path, chapter.Biome, static_cast<int>(i)});
        }
    }
    return levels;
}

TEST(ShippedCatalogue, HasSixChaptersOfTenLevelsWithRewards) {
    CatalogueReadResult read = LoadCatalogue(kLevels / "catalogue.json");
    // Stops here on errors, since the next line dereferences the catalogue. The message is
    // evaluated only on failure, when the list has a front element.
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message();
    const auto& chapters = read.Catalogue->Chapters;
    ASSERT_EQ(chapters.size(), 6u);
    const BiomeType biomes[] = {BiomeType::Plains, BiomeType::Desert, BiomeType::Snow,
                                BiomeType::Ocean,  BiomeType::Nether, BiomeType::Caves};
    std::set<std::string> subtitles;
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        EXPECT_EQ(chapters[c].Title, ChapterTitle(static_cast<int>(c)));
        EXPECT_EQ(chapters[c].Biome, biomes[c]) << chapters[c].Title;
        EXPECT_FALSE(chapters[c].Subtitle.empty());
        EXPECT_TRUE(subtitles.insert(chapters[c].Subtitle).second) << chapters[c].Subtitle;
        EXPECT_EQ(chapters[c].Levels.size(), 10u) << chapters[c].Title;
        for (const CatalogueLevel& level : chapters[c].Levels) {
            EXPECT_FALSE(level.ChestRewards.empty()) << level.File;
        }
    }
}

// Works from the disk back to the catalogue, so a level file that was added but never listed is
// caught.
TEST(ShippedCatalogue, ListsEveryLevelFile) {
    std::set<fs::path> listed;
    for (const ShippedLevel& level : ShippedLevels()) {
        listed.insert(level.File);
    }
    for (const auto& entry : fs::recursive_directory_iterator(kLevels)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "catalogue.json") {
            // The set compares paths element by element, so "a/./b" and "a/b" would count as
            // different without the normal form.
            EXPECT_EQ(listed.count(entry.path().lexically_normal()), 1u)
                << entry.path() << " is not in the catalogue";
        }
    }
}

class ShippedLevelTest : public testing::TestWithParam<ShippedLevel> {};

// Replays the stored taps on the rules model, then searches for anything shorter. Together the two
// parts show that the solution works and that no smaller number of taps would do.
TEST_P(ShippedLevelTest, ReadsCleanlyAndItsStoredSolutionIsTheShortest) {
    const ShippedLevel& shipped = GetParam();
    LevelReadResult read = LoadLevel(shipped.File);
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message();
    EXPECT_TRUE(read.Warnings.empty()) << read.Warnings.front().Message();
    const LevelDefinition& level = *read.Level;
    EXPECT_EQ(level.Biome, shipped.ChapterBiome);
    ASSERT_TRUE(level.Solution.has_value()) << "no stored solution";
    const std::vector<TapPosition>& taps = *level.Solution;
    // An empty solution would also make the tap limit below -1.
    ASSERT_FALSE(taps.empty());

    RulesModel model(level);
    ModelState state = model.InitialState();
    for (std::size_t i = 0; i < taps.size(); ++i) {
        // Completion is checked before each tap, so a solution with needless taps at its end fails
        // here.
        ASSERT_FALSE(state.Complete) << "complete before tap " << i;
        ASSERT_EQ(model.Tap(state, taps[i]), TapResult::Settled) << "tap " << i << " " << ToString(taps[i]);
    }
    EXPECT_TRUE(state.Complete);
    EXPECT_FALSE(state.Inexact);

    SolveOptions shorter;
    // For a stored solution of 5 taps the search goes up to 4 and must find nothing.
    shorter.MaxTaps = static_cast<int>(taps.size()) - 1;
    SolveResult result = Solve(model, shorter);
    EXPECT_FALSE(result.Solvable) << "shorter: " << ToString(result.Taps);
    // Needed beside the check above: a search that gave up early would find no solution either,
    // which would prove nothing.
    EXPECT_TRUE(result.Exhausted);
    EXPECT_EQ(result.Unsettled, 0u);
}

TEST_P(ShippedLevelTest, PassesTheQualityGates) {
    const ShippedLevel& shipped = GetParam();
    const LevelDefinition level = ReadLevelFile(shipped.File);
    const RulesModel model(level);
    // Fewer random runs than the level tools use, and no count of every reachable state: the
    // levels are authored with their random rate well under the limit.
    GateOptions options;
    options.RandomRuns = 400;
    options.CountAllStates = false;
    const LevelRating rating = RateLevel(level, model, shipped.IndexInChapter, options);
    // Each problem is added as its own failure without stopping the test, so one run lists
    // everything wrong with the level.
    for (const std::string& problem : rating.Problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_TRUE(rating.Passes());
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevelTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) {
                             // Folder plus file stem, so equal file names in two chapters stay
                             // apart. GoogleTest accepts only letters, digits and underscores
                             // here, which also limits how level files and folders may be named.
                             std::string name = info.param.File.parent_path().filename().string() + "_" +
                                                info.param.File.stem().string();
                             return name;
                         });

// Walks all levels once, collecting the categories in use and the length of each stored solution
// by chapter, then checks both.
TEST(ShippedContent, TeachesEveryMechanismAndGrowsHarder) {
    std::set<KindCategory> seen;
    std::vector<std::vector<std::size_t>> chapters; // shortest solution lengths, per chapter
    std::string chapter;
    for (const ShippedLevel& shipped : ShippedLevels()) {
        LevelDefinition level = ReadLevelFile(shipped.File);
        for (const LayerDefinition& layer : level.Layers) {
            for (const ObjectDefinition& object : layer.Objects) {
                seen.insert(object.Category);
            }
        }
        // A new title opens a new list. This relies on the levels of a chapter coming one after
        // another.
        if (shipped.Chapter != chapter) {
            chapter = shipped.Chapter;
            chapters.emplace_back();
        }
        // A level without a stored solution counts as 0 taps.
        chapters.back().push_back(level.Solution ? level.Solution->size() : 0);
    }
    for (KindCategory category :
         {KindCategory::Piston, KindCategory::StickyPiston, KindCategory::DoublePistonFront,
          KindCategory::Rotator, KindCategory::Belt, KindCategory::Hole, KindCategory::Elevator,
          KindCategory::Pot, KindCategory::Chest, KindCategory::Target}) {
        EXPECT_EQ(seen.count(category), 1u) << "no level uses category " << static_cast<int>(category);
    }
    // Fails when no level was loaded, and guards the use of back() further down.
    ASSERT_FALSE(chapters.empty());
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        const std::vector<std::size_t>& taps = chapters[c];
        // Within a chapter the shortest solutions never shrink, and the last level takes clearly
        // more than the first.
        for (std::size_t l = 1; l < taps.size(); ++l) {
            EXPECT_GE(taps[l], taps[l - 1]) << "chapter " << c + 1 << " level " << l + 1;
        }
        // If a chapter opens with 4 taps, its last level needs at least 7.
        EXPECT_GE(taps.back(), taps.front() + 3) << "chapter " << c + 1;
        // Each chapter starts harder than the one before.
        if (c > 0) {
            // Only the opening levels are compared, so a chapter may start easier than the
            // previous one ended.
            EXPECT_GT(taps.front(), chapters[c - 1].front()) << "chapter " << c + 1;
        }
    }
    // The last chapter's finales.
    const std::vector<std::size_t>& last = chapters.back();
    // The size is unsigned, so with fewer than two levels the subtraction below would wrap around.
    ASSERT_GE(last.size(), 2u);
    EXPECT_GE(last[last.size() - 2], 15u);
    EXPECT_GE(last.back(), 15u);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
