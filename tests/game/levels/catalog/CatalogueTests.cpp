/*
 * Checks the authoring data behind the level catalogue: chapter numbering and look-up bounds,
 * weighted random choice, and the filling of a preset's matrix. The random parts use fixed seeds,
 * so every run repeats the same draws.
 */
#include "game/levels/catalog/AuthoringRecords.h"
#include "game/levels/catalog/LevelsConfig.h"

#include <gtest/gtest.h>

using namespace Tolvane::Scripts;

TEST(Catalogue, ChapterTitlesCountFromOne) {
    Levels::GameChapter chapter;
    chapter.SetChapterNum(0);
    EXPECT_EQ(chapter.m_chapterNum, "Chapter 1");
    Configs::LevelsConfig config;
    // With one chapter in the list and no levels in it, index 1 and level 0 are the first indices
    // past the end.
    config.GameChaptersList.push_back(chapter);
    EXPECT_THROW(config.GetChapter(1), std::out_of_range);
    EXPECT_THROW(config.GetChapter(0).GetLevel(0), std::out_of_range);
}

TEST(Catalogue, WeightedDrawFollowsTheRunningSumOfWeights) {
    int drawnFirst = 0;
    int drawnSecond = 0;
    std::vector<Levels::WeightedGridObject> entries(2);
    entries[0].Weight = 3;
    entries[0].GridObject = [&](Tolvane::Engine::SceneObject&, Tolvane::Engine::Container&) { ++drawnFirst; };
    entries[1].Weight = 1;
    entries[1].GridObject = [&](Tolvane::Engine::SceneObject&, Tolvane::Engine::Container&) {
        ++drawnSecond;
    };
    // Each range starts where the previous one ends: weights 3 and 1 give 0 to 3 and 3 to 4, with
    // Max left out.
    Levels::AssignWeightedRanges(entries);
    EXPECT_EQ(entries[0].IntRange.Min, 0);
    EXPECT_EQ(entries[0].IntRange.Max, 3);
    EXPECT_EQ(entries[1].IntRange.Min, 3);
    EXPECT_EQ(entries[1].IntRange.Max, 4);

    Tolvane::Engine::Random random(11);
    int first = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        // The draw returns a reference into the vector, so comparing addresses tells which entry
        // was picked.
        first += &Levels::DrawWeighted(entries, random) == &entries[0] ? 1 : 0;
    }
    // Three of four numbers fall to the first entry, hence 0.75.
    EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.75, 0.03);
    EXPECT_THROW(Levels::DrawWeighted({}, random), std::invalid_argument);
}

TEST(Catalogue, PresetMatrixIsReadColumnFirstAndFilledFacingBackward) {
    Configs::PlatformPreset preset;
    preset.GridSize = 3;
    preset.FillingType = Configs::FillingType::Block;
    int built = 0;
    preset.GridObject = [&](Tolvane::Engine::SceneObject&, Tolvane::Engine::Container&) { ++built; };
    preset.UpdateGrid();
    Tolvane::Engine::Random random(3);
    preset.FillMatrix(random);
    EXPECT_EQ(preset.GetMatrixBlock(2, 0).ObjectSide, Enums::ObjectSide::Backward);
    EXPECT_TRUE(static_cast<bool>(preset.GetMatrixBlock(1, 2).GridObject));
    // Written directly to the storage, outer index column, to prove the swap in GetMatrixBlock.
    preset.GridObjectsMatrix[2][1].ObjectSide = Enums::ObjectSide::Left;
    EXPECT_EQ(preset.GetMatrixBlock(1, 2).ObjectSide, Enums::ObjectSide::Left)
        << "row 1, column 2 is element [2][1]";
    preset.FillingType = Configs::FillingType::None;
    EXPECT_THROW(preset.FillMatrix(random), std::invalid_argument);
}
