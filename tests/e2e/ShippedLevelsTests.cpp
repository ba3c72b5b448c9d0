// Every shipped level, played in the real headless game: its stored solution
// must complete it, and random tap sequences must leave the game in the same
// settled states as the solver's rules model.

#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/solver/RulesModel.h"
#include "game/main/LevelPlayer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace Tolvane;
namespace Levels = Tolvane::Scripts::Levels;

namespace {

// Flattens the catalogue into one list, chapter by chapter and level by level, so the
// parameterised tests below are numbered in catalogue order. It also feeds ValuesIn, which
// GoogleTest evaluates before any test body runs.
std::vector<std::filesystem::path> ShippedLevelFiles() {
    const auto catalogue =
        Levels::ReadCatalogueFile(std::filesystem::path(TOLVANE_CONTENT_DIR) / "levels" / "catalogue.json");
    std::vector<std::filesystem::path> files;
    for (const auto& chapter : catalogue.Chapters) {
        for (const auto& level : chapter.Levels) {
            files.push_back(level.Path);
        }
    }
    return files;
}

// The game and the model list the same SettledObject; their text shows a difference line by line.
std::string Describe(const std::vector<Levels::SettledObject>& objects) {
    return Levels::ToString(objects);
}

class ShippedLevel : public ::testing::TestWithParam<std::filesystem::path> {};

} // namespace

TEST(ShippedLevels, TheCatalogueHasSixtyLevels) {
    EXPECT_EQ(ShippedLevelFiles().size(), 60u);
}

TEST_P(ShippedLevel, StoredSolutionCompletesTheLevelInTheGame) {
    const auto level = Levels::ReadLevelFile(GetParam());
    // Must stop the test here: the loop below dereferences the optional.
    ASSERT_TRUE(level.Solution.has_value()) << GetParam() << " has no stored solution";
    Scripts::Main::LevelPlayer player(level);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    for (const auto& tap : *level.Solution) {
        // Checked before each tap so that surplus taps fail too: if the second of three stored
        // taps finished the level, the third pass would stop here.
        ASSERT_FALSE(player.IsComplete()) << "completed before " << Levels::ToString(tap);
        EXPECT_TRUE(player.Tap(tap)) << Levels::ToString(tap) << " was not applied";
        ASSERT_TRUE(player.Settle()) << "no rest after " << Levels::ToString(tap);
    }
    EXPECT_TRUE(player.IsComplete());
    EXPECT_EQ(player.CompletedTargets(), player.Targets());
}

TEST_P(ShippedLevel, RandomTapsLeaveTheGameWhereTheModelSaysTheyDo) {
    const auto level = Levels::ReadLevelFile(GetParam());
    const Levels::RulesModel model(level);
    // Seeded from the file name without its folder, so a level replays the same taps wherever the
    // content lies. std::hash may differ between standard libraries, and so may the taps. The
    // generator lives outside the loop, so the three sequences continue one stream instead of
    // repeating each other.
    Engine::Random random(
        static_cast<std::uint32_t>(std::hash<std::string>{}(GetParam().filename().string())));
    constexpr int kSequences = 3;
    constexpr int kTaps = 8;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        Scripts::Main::LevelPlayer player(level);
        ASSERT_TRUE(player.WaitUntilPlaying());
        ASSERT_TRUE(player.Settle());
        Levels::ModelState state = model.InitialState();
        ASSERT_EQ(Describe(player.Objects()), Describe(model.ListObjects(state))) << "before any tap";
        std::string history;
        for (int t = 0; t < kTaps && !state.Complete && !state.Inexact; ++t) {
            std::vector<int> candidates;
            model.TapCandidates(state, candidates);
            if (candidates.empty()) {
                break;
            }
            // The result indexes the vector unchecked, so this relies on Range leaving out its
            // upper bound; the empty list was ruled out above.
            const Levels::TapPosition tap = model.PositionOf(
                state, candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))]);
            history += Levels::ToString(tap) + " ";
            // The model goes first because its answer decides whether the game gets the tap at
            // all. An unsettled result ends the sequence, as there would be no resting state to
            // compare.
            const auto result = model.Tap(state, tap);
            if (result == Levels::TapResult::Unsettled) {
                break;
            }
            EXPECT_TRUE(player.Tap(tap)) << history;
            ASSERT_TRUE(player.Settle()) << history;
            // An inexact state still requires the game to accept the tap and come to rest, but the
            // objects are no longer compared.
            if (state.Inexact) {
                break;
            }
            ASSERT_EQ(Describe(player.Objects()), Describe(model.ListObjects(state))) << "after " << history;
            ASSERT_EQ(player.IsComplete(), state.Complete) << "after " << history;
        }
    }
}

// Names each instance after the folder and the file stem, so a path ending in a/b.json becomes
// a_b. GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Content, ShippedLevel, ::testing::ValuesIn(ShippedLevelFiles()),
                         [](const auto& info) {
                             return info.param.parent_path().filename().string() + "_" +
                                    info.param.stem().string();
                         });
