// The sample level the screenshot tests and benchmarks draw.

#include "game/presentation/looks/PreviewScene.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Presentation::Looks {
namespace {

TEST(PreviewSceneTest, PreviewLevelIsAFewHundredCubesInAFewBatches) {
    ArtLibrary art;
    DrawList list;
    BuildPreviewLevel(art, list, 8, 5);
    EXPECT_GT(list.Size(), 300u);
    BatchPlan plan;
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    std::size_t blockBatches = 0;
    for (const Batch& b : plan.batches) {
        if (b.mesh == art.BlockCube().get()) {
            ++blockBatches;
        }
    }
    // One call per block kind in the level, however many cubes.
    EXPECT_LE(blockBatches, 8u);
    EXPECT_LT(plan.batches.size(), 45u);
}

} // namespace
} // namespace Tolvane::Scripts::Presentation::Looks
