/*
 * Checks how a list of draw items becomes a plan of instanced calls. PlanBatches filters items by
 * layer and pass, sorts what is left into plan.order, whose entries are indices into the list, and
 * cuts that order into batches, each a first and a count. Opaque items group by material and mesh,
 * while transparent ones follow sorting order and distance. Tests reuse one plan for several
 * calls, so each call must replace the earlier result.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

// The smallest mesh that has something to draw. Two of them have equal geometry but are still
// different meshes, which is all the batching looks at.
Mesh Triangle(const char* name) {
    Mesh m(name);
    m.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetIndices({0, 1, 2});
    return m;
}

glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

// Items and batches hold pointers to meshes and materials, so these are declared before the list
// and outlive it. Grass is also created before stone and glass, and creation order decides how
// opaque materials sort.
class DrawListTest : public ::testing::Test {
protected:
    Mesh cube = Triangle("cube");
    Mesh plate = Triangle("plate");
    Material grass{ShaderKind::Lit, "grass"};
    Material stone{ShaderKind::Lit, "stone"};
    Material glass{ShaderKind::Lit, "glass"};
    DrawList list;
    BatchPlan plan;

    void SetUp() override { glass.SetBlend(BlendMode::Transparent); }
};

TEST_F(DrawListTest, ALevelOfInterleavedCubesFallsIntoOneBatchPerMeshAndMaterial) {
    // 300 cubes added in the scene's order, kinds interleaved.
    for (int i = 0; i < 300; ++i) {
        // The pattern repeats every 6 items and yields all four pairs: 50 plates and 100 cubes in
        // grass, and the same in stone.
        list.Add(i % 3 == 0 ? plate : cube, i % 2 == 0 ? grass : stone, At(static_cast<float>(i), 0, 0));
    }
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    ASSERT_EQ(plan.batches.size(), 4u);
    std::uint32_t total = 0;
    for (const Batch& b : plan.batches) {
        total += b.count;
        // Every item of a batch really has the batch's mesh and material.
        for (std::uint32_t k = b.first; k < b.first + b.count; ++k) {
            const DrawItem& item = list.Items()[plan.order[k]];
            EXPECT_EQ(item.mesh, b.mesh);
            EXPECT_EQ(item.material, b.material);
        }
    }
    // Together with the size of the order, this shows that the batches cover as many entries as
    // were added.
    EXPECT_EQ(total, 300u);
    EXPECT_EQ(plan.order.size(), 300u);
}

TEST_F(DrawListTest, LayerMaskSelectsItemsByLayerBit) {
    list.Add(cube, grass, At(0, 0, 0), 0);
    list.Add(cube, grass, At(1, 0, 0), 5);
    list.Add(cube, grass, At(2, 0, 0), 31);
    list.Add(cube, grass, At(3, 0, 0), 32); // no such layer: never drawn
    struct Case {
        LayerMask mask;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {kAllLayers, {0, 1, 2}},
        {LayerBit(5), {1}},
        {LayerBit(0) | LayerBit(31), {0, 2}},
        {kNoLayers, {}},
    };
    // Items that sort alike keep the order they were added in, so the expected indices rise.
    for (const Case& c : cases) {
        PlanBatches(list, c.mask, {}, PlanPass::Color, plan);
        EXPECT_EQ(plan.order, c.expected) << "mask " << c.mask;
    }
}

TEST_F(DrawListTest, TransparentItemsDrawAfterOpaqueOnesBackToFront) {
    list.Add(plate, glass, At(0, 0, 2));
    list.Add(plate, glass, At(0, 0, 9));
    list.Add(cube, grass, At(0, 0, 5));
    list.Add(plate, glass, At(0, 0, 5));
    PlanBatches(list, kAllLayers, {0, 0, 0}, PlanPass::Color, plan);
    // The opaque cube leads, then the glass at distances 9, 5 and 2. The three glass plates are
    // neighbours and form the second batch.
    EXPECT_EQ(plan.order, (std::vector<std::uint32_t>{2, 1, 3, 0}));
    // Neighbours in that order that share mesh and material still share a call.
    EXPECT_EQ(plan.batches.size(), 2u);
}

TEST_F(DrawListTest, SortingOrderComesBeforeDistanceForTransparentItems) {
    // Add returns the stored item, so its fields can still be set after it joined the list.
    list.Add(plate, glass, At(0, 0, 2)).sortingOrder = 1;
    list.Add(plate, glass, At(0, 0, 9)).sortingOrder = 2;
    list.Add(plate, glass, At(0, 0, 5)).sortingOrder = 1;
    PlanBatches(list, kAllLayers, {0, 0, 0}, PlanPass::Color, plan);
    // Lower sorting orders draw first. Items 2 and 0 share order 1 and go far to near (5, then 2);
    // item 1 comes last although it is the farthest.
    EXPECT_EQ(plan.order, (std::vector<std::uint32_t>{2, 0, 1}));
}

TEST_F(DrawListTest, RenderQueueOrdersMaterialsBeforeAnythingElse) {
    Material early{ShaderKind::Lit, "early"};
    // Created after grass and added after it, this material can come first only through its queue
    // number, which is below grass's default.
    early.SetRenderQueue(1000);
    list.Add(cube, grass, At(0, 0, 0));
    list.Add(cube, early, At(0, 0, 0));
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    EXPECT_EQ(plan.order, (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(DrawListTest, OpaqueItemsAreOrderedByCreationOfTheirMaterialNotByAddress) {
    // Sorting uses creation ids, so two lists made in the same order plan alike
    // even though their materials live elsewhere in memory.
    auto build = [this](const Material& a, const Material& b) {
        // Odd items take a and even ones b, so the resulting order shows directly which material
        // sorted first.
        DrawList l;
        for (int i = 0; i < 10; ++i) {
            l.Add(cube, i % 2 ? a : b, At(static_cast<float>(i), 0, 0));
        }
        BatchPlan p;
        PlanBatches(l, kAllLayers, {}, PlanPass::Color, p);
        return p.order;
    };
    // Which of these two is made first decides the result; where the heap places them must not
    // matter.
    auto first = std::make_unique<Material>();
    auto second = std::make_unique<Material>();
    EXPECT_EQ(build(*first, *second), (std::vector<std::uint32_t>{1, 3, 5, 7, 9, 0, 2, 4, 6, 8}));
}

TEST_F(DrawListTest, LargeBatchesAreSplitAtTheInstanceLimit) {
    for (int i = 0; i < 10; ++i) {
        list.Add(cube, grass, At(static_cast<float>(i), 0, 0));
    }
    // The last argument caps a batch at 4 instances, so 10 equal items split into 4, 4 and 2, the
    // last starting at entry 8.
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan, 4);
    ASSERT_EQ(plan.batches.size(), 3u);
    EXPECT_EQ(plan.batches[0].count, 4u);
    EXPECT_EQ(plan.batches[1].count, 4u);
    EXPECT_EQ(plan.batches[2].count, 2u);
    EXPECT_EQ(plan.batches[2].first, 8u);
}

TEST_F(DrawListTest, ShadowReceptionSplitsBatchesAndShadowPassTakesOnlyOpaqueCasters) {
    list.Add(cube, grass, At(0, 0, 0));
    list.Add(cube, grass, At(1, 0, 0)).receiveShadows = false;
    list.Add(cube, grass, At(2, 0, 0)).castShadows = false;
    list.Add(plate, glass, At(3, 0, 0));
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    // Items 0 and 2 share a batch, as casting shadows does not matter in the colour pass. Item 1
    // does not receive them and stands alone, and the glass makes the third.
    EXPECT_EQ(plan.batches.size(), 3u);
    PlanBatches(list, kAllLayers, {}, PlanPass::Shadow, plan);
    // Item 2 casts nothing and item 3 is transparent, so both drop out. Items 0 and 1 now share
    // one batch, since receiving shadows plays no part here.
    EXPECT_EQ(plan.order, (std::vector<std::uint32_t>{0, 1}));
    ASSERT_EQ(plan.batches.size(), 1u);
}

TEST_F(DrawListTest, ItemsWithoutMeshMaterialOrTrianglesAreSkipped) {
    Mesh empty("empty");
    list.Add(DrawItem{nullptr, &grass});
    list.Add(DrawItem{&cube, nullptr});
    list.Add(empty, grass, At(0, 0, 0));
    list.Add(cube, grass, At(0, 0, 0));
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    // Skipped items keep their place in the list, so the one left is still index 3.
    EXPECT_EQ(plan.order, (std::vector<std::uint32_t>{3}));
}

TEST_F(DrawListTest, LinesAreFilteredByLayerToo) {
    LineRenderer line;
    list.AddLine(line, nullptr, 2);
    list.AddLine(line, nullptr, 3);
    PlanBatches(list, LayerBit(3), {}, PlanPass::Color, plan);
    EXPECT_EQ(plan.lines, (std::vector<std::uint32_t>{1}));
    PlanBatches(list, LayerBit(3), {}, PlanPass::Shadow, plan);
    // The shadow pass draws no lines, and the line left in the plan by the colour pass must be
    // gone.
    EXPECT_TRUE(plan.lines.empty());
}

} // namespace
} // namespace Tolvane::Engine::Render
