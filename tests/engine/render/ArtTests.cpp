/*
 * Checks that block textures paint the same each time, differ enough to tell apart and carry
 * visible detail, then that the meshes and models built for them fit what the views and the
 * batching expect. Colour checks reduce a canvas to its mean and compare distances. Model checks
 * go through one ArtLibrary held by the fixture, look parts up by name and follow parent indices
 * to world positions. The pole test replays the views' rule for showing segments, and the last
 * test plans a whole preview level to bound its draw calls.
 */
#include "engine/render/art/ArtLibrary.h"
#include "engine/render/art/BlockArt.h"
#include "engine/render/art/PreviewScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Engine::Render::Art {
namespace {

// Averages red, green and blue in 0 to 255 units and ignores alpha, so the limits of 14 and 25
// below are distances on that scale. The canvas must hold at least one pixel, as the sum is
// divided by the pixel count.
glm::vec3 MeanColor(const PixelCanvas& c) {
    glm::vec3 sum(0.0f);
    for (const Rgba8 p : c.Pixels()) {
        sum += glm::vec3(p.r, p.g, p.b);
    }
    return sum / static_cast<float>(c.Pixels().size());
}

TEST(BlockArtTest, EveryKindHasANameAndStableOpaqueArt) {
    ASSERT_EQ(AllBlockArts().size(), 23u);
    std::set<std::string_view> names;
    for (const BlockArt kind : AllBlockArts()) {
        const std::string_view name = BlockArtName(kind);
        names.insert(name);
        EXPECT_EQ(BlockArtFromName(name), kind);
        const PixelCanvas strip = PaintBlockStrip(kind);
        EXPECT_EQ(strip.Width(), 64);
        EXPECT_EQ(strip.Height(), 16);
        for (const Rgba8 p : strip.Pixels()) {
            ASSERT_EQ(p.a, 255) << name;
        }
        // A second painting has to match pixel for pixel, so a painter may not draw on random
        // state that carries over between calls.
        EXPECT_EQ(PaintBlockStrip(kind).Pixels(), strip.Pixels())
            << name << " must paint the same every time";
    }
    // The set drops duplicates, so a size of 23 proves that no two kinds share a name.
    EXPECT_EQ(names.size(), 23u);
    EXPECT_FALSE(BlockArtFromName("Obsidian").has_value());
}

TEST(BlockArtTest, KindsAreTellApartByTheirOverallColour) {
    // On a phone a cube is a few dozen pixels wide: what tells kinds apart
    // is the face's overall colour, so no two kinds may look alike there.
    const auto kinds = AllBlockArts();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a kind with itself: 23 kinds
        // give 253 pairs.
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            const BlockFaces a = PaintBlockFaces(kinds[i]);
            const BlockFaces b = PaintBlockFaces(kinds[j]);
            const float top = glm::distance(MeanColor(a.top), MeanColor(b.top));
            const float side = glm::distance(MeanColor(a.side), MeanColor(b.side));
            // The larger distance counts, so two kinds may share a top if their sides differ, or
            // the reverse. A grey side 8 brighter in all three channels is 13.9 away and fails; 10
            // brighter is 17.3 away and passes.
            EXPECT_GT(std::max(top, side), 14.0f)
                << BlockArtName(kinds[i]) << " vs " << BlockArtName(kinds[j]);
        }
    }
}

TEST(BlockArtTest, TexturesHaveVisibleDetail) {
    // Flat tiles look like plastic at any size: each face needs contrast.
    for (const BlockArt kind : AllBlockArts()) {
        const BlockFaces f = PaintBlockFaces(kind);
        std::set<std::uint32_t> colours;
        for (const Rgba8 p : f.side.Pixels()) {
            // Packs a colour into one 24-bit key so the set can count distinct ones: (1, 2, 3)
            // becomes 0x010203.
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                           p.b);
        }
        EXPECT_GE(colours.size(), 4u) << BlockArtName(kind);
    }
}

// Compares rows 0 to 2 of the side with the top face and rows 9 to 14 with plain dirt. Rows 3 to
// 8, where the two may mix, are left free, so a ragged edge there does not fail the test.
TEST(BlockArtTest, GrassSidesCarryTheTopColourOverDirt) {
    for (const BlockArt kind : {BlockArt::Grass, BlockArt::SnowGrass}) {
        const BlockFaces f = PaintBlockFaces(kind);
        PixelCanvas cap(16, 3), base(16, 6);
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 3; ++y) {
                cap.Set(x, y, f.side.Get(x, y));
            }
            for (int y = 0; y < 6; ++y) {
                base.Set(x, y, f.side.Get(x, y + 9));
            }
        }
        EXPECT_LT(glm::distance(MeanColor(cap), MeanColor(f.top)), 25.0f) << BlockArtName(kind);
        EXPECT_LT(glm::distance(MeanColor(base), MeanColor(PaintBlockFaces(BlockArt::Dirt).side)), 25.0f)
            << BlockArtName(kind);
    }
}

// The strip is 64 pixels wide with 16-pixel tiles, so each tile spans 0.25 in u: top from 0, side
// from 0.25, bottom from 0.5. No face of the cube may use the last quarter. The limits are
// inclusive because vertices sit right on the tile borders.
TEST(MeshBuilderTest, BlockCubeMapsTopSideAndBottomToTheirTilesOfTheStrip) {
    const Mesh cube = MakeBlockCube();
    ASSERT_TRUE(cube.Validate().empty());
    for (std::size_t v = 0; v < cube.VertexCount(); ++v) {
        const glm::vec3 n = cube.Normals()[v];
        const float u = cube.Uvs()[v].x;
        if (n.y > 0.5f) {
            EXPECT_LE(u, 0.25f);
        } else if (n.y < -0.5f) {
            EXPECT_GE(u, 0.5f);
            EXPECT_LE(u, 0.75f);
        } else {
            EXPECT_GE(u, 0.25f);
            EXPECT_LE(u, 0.5f);
        }
    }
    // Side faces show the texture upright: the top edge takes v = 1.
    for (std::size_t v = 0; v < cube.VertexCount(); ++v) {
        // Picks the side faces, whose normals lie flat. Their vertices above y = 0 belong to the
        // top edge, the others to the bottom one.
        if (std::abs(cube.Normals()[v].y) < 0.5f) {
            EXPECT_EQ(cube.Uvs()[v].y, cube.Positions()[v].y > 0.0f ? 1.0f : 0.0f);
        }
    }
}

class ArtLibraryTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own library.
    ArtLibrary art;

    // Gathers 13 machine, prop and chest models and one per block kind, 36 in all. The pointers
    // are kept while further getters run, so the library must not move a model once it has handed
    // it out.
    std::vector<const Model*> AllModels() {
        std::vector<const Model*> models = {
            &art.Piston(PistonKind::Piston),
            &art.Piston(PistonKind::StickyPiston),
            &art.Piston(PistonKind::DoublePistonFront),
            &art.Piston(PistonKind::DoublePistonBack),
            &art.Rotator(),
            &art.Belt(),
            &art.Hole(),
            &art.Elevator(),
            &art.Pullup(),
            &art.Pot(),
            &art.Target(),
            &art.Chest(ChestArt::Basic),
            &art.Chest(ChestArt::Golden),
        };
        for (const BlockArt kind : AllBlockArts()) {
            models.push_back(&art.Block(kind));
        }
        return models;
    }
};

TEST_F(ArtLibraryTest, ModelsHaveThePartsTheirViewsAnimate) {
    const std::pair<const Model*, std::vector<const char*>> expected[] = {
        {&art.Piston(PistonKind::Piston), {"Body", "Plate", "PolePoint", "PistonPoint", "Pole0", "Pole3"}},
        {&art.Piston(PistonKind::StickyPiston), {"Body", "Plate", "PolePoint", "PistonPoint", "Pole11"}},
        {&art.Piston(PistonKind::DoublePistonFront), {"Body", "Plate", "Pole7"}},
        {&art.Piston(PistonKind::DoublePistonBack), {"Body"}},
        {&art.Rotator(), {"Base", "Cogs"}},
        {&art.Target(), {"Marker", "Flag", "FlagPole", "FlagCloth", "Pointer"}},
        {&art.Chest(ChestArt::Basic), {"Body", "Lid"}},
        {&art.Belt(), {"Frame", "Surface"}},
        {&art.Hole(), {"Rim", "Shaft"}},
        {&art.Elevator(), {"Frame", "Arm"}},
        {&art.Pullup(), {"Platform"}},
        {&art.Pot(), {"Body"}},
    };
    for (const auto& [model, parts] : expected) {
        for (const char* part : parts) {
            // Find gives the index of a part, and a negative number when the name is unknown; Part
            // throws for an unknown name instead, as checked below.
            EXPECT_GE(model->Find(part), 0) << model->name << " lacks " << part;
        }
    }
    EXPECT_THROW(art.Rotator().Part("Plate"), std::out_of_range);
    // The pole hangs under the plate, so moving the plate carries its segments along. The
    // extension test below depends on this, as it changes only the plate's position.
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Pole0").parent,
              art.Piston(PistonKind::Piston).Find("Plate"));
}

TEST_F(ArtLibraryTest, EveryPartMeshIsValidWithUvsInsideItsTexture) {
    for (const Model* model : AllModels()) {
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& p = model->parts[i];
            // With parents before children, one forward pass over the parts can work out world
            // transforms. For part 0 the rule demands a negative parent, which marks a root.
            EXPECT_LT(p.parent, static_cast<int>(i))
                << model->name << "/" << p.name << ": parents come first";
            // A part without a mesh is a mere node in the hierarchy and needs no material; one
            // with a mesh must have one.
            if (!p.mesh) {
                continue;
            }
            ASSERT_TRUE(p.material) << model->name << "/" << p.name;
            EXPECT_TRUE(p.mesh->Validate().empty()) << p.mesh->Validate();
            EXPECT_GT(p.mesh->TriangleCount(), 0u);
            for (const glm::vec2 uv : p.mesh->Uvs()) {
                // An assertion here ends the test at the first bad vertex instead of repeating the
                // message for the whole mesh.
                ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)
                    << model->name << "/" << p.name;
            }
        }
    }
}

TEST_F(ArtLibraryTest, ModelsShareMeshesAndMaterialsSoTheyBatch) {
    // Comparing addresses shows that asking twice returns the same model rather than a new one.
    EXPECT_EQ(&art.Block(BlockArt::Stone), &art.Block(BlockArt::Stone));
    // Blocks share one cube mesh and differ by material alone. Batches are formed per mesh and
    // material, so a mesh per kind would gain nothing and a material per cube would break them up.
    EXPECT_EQ(art.Block(BlockArt::Stone).Part("Block").mesh, art.Block(BlockArt::Dirt).Part("Block").mesh);
    EXPECT_NE(art.BlockMaterial(BlockArt::Stone), art.BlockMaterial(BlockArt::Dirt));
    const Model& piston = art.Piston(PistonKind::Piston);
    EXPECT_EQ(piston.Part("Pole0").mesh, piston.Part("Pole3").mesh);
    EXPECT_EQ(art.BlockMaterial(BlockArt::Lava)->GetColor(ShaderProperty::EmissionColor).r > 0.0f, true);
}

// The pistons' views show pole segment i when i < trunc(d / 0.27) (sticky:
// i <= trunc(d / 0.4375)), d being the distance between "PolePoint" and
// "PistonPoint". With the parts where the models put them, the shown
// segments must close the gap between the body and the plate at every
// extension, and no shown segment may stick out behind the body.
TEST_F(ArtLibraryTest, PoleSegmentsShownByTheViewRuleCloseTheGapAtEveryExtension) {
    struct Case {
        PistonKind kind;
        // The farthest the plate travels from rest, in the model's own units along z.
        float maxExtension;
        float segment;
        bool inclusive;
    };
    for (const Case c : {Case{PistonKind::Piston, 1.0f, kPistonPoleSegment, false},
                         Case{PistonKind::DoublePistonFront, 2.0f, kPistonPoleSegment, false},
                         Case{PistonKind::StickyPiston, 4.0f, kStickyPoleSegment, true}}) {
        // Works on a copy because the loop moves the plate; writing to the library's model would
        // leave it extended for later users.
        Model model = art.Piston(c.kind);
        const int plate = model.Find("Plate");
        // The small slack keeps rounding in the repeated 0.05 steps from skipping the last
        // extension. A maximum of 1.0 gives 21 positions, both ends included.
        for (float e = 0.0f; e <= c.maxExtension + 1e-4f; e += 0.05f) {
            model.parts[static_cast<std::size_t>(plate)].position.z = e;
            // Column 3 of a glm transform is its translation, so this is the part's origin in
            // model space.
            const glm::vec3 polePoint(model.PartWorld(model.Find("PolePoint"), glm::mat4(1.0f))[3]);
            const glm::vec3 pistonPoint(model.PartWorld(model.Find("PistonPoint"), glm::mat4(1.0f))[3]);
            const float d = glm::distance(polePoint, pistonPoint);
            // The cast truncates as the view does, and the inclusive rule shows one more. At d =
            // 1.0 a segment of 0.27 gives 3 shown, while the sticky 0.4375 gives 2 + 1 = 3.
            const int shownCount = static_cast<int>(d / c.segment) + (c.inclusive ? 1 : 0);
            // Has to stop the test: a segment beyond the last would make Find return a negative
            // index, which the loop below would use to index the parts.
            ASSERT_LE(shownCount, ArtLibrary::PoleSegments(c.kind)) << "not enough segments at " << e;
            // Shown segments run from the plate's back face backwards.
            float reach = kPistonBodyFront + e;
            for (int i = 0; i < shownCount; ++i) {
                const int part = model.Find("Pole" + std::to_string(i));
                const Bounds b = model.parts[static_cast<std::size_t>(part)].mesh->LocalBounds().Transformed(
                    model.PartWorld(part, glm::mat4(1.0f)));
                // Each segment's front must meet the back of the one before it, so reach moves
                // backwards without gaps or overlaps.
                EXPECT_NEAR(b.max.z, reach, 1e-4f);
                reach = b.min.z;
                EXPECT_GT(b.min.z, -0.5f) << "segment " << i << " sticks out of the body at " << e;
            }
            // If no segment was shown, reach is still at the plate and only extension 0 passes. So
            // from 0.05 on at least one segment must be visible.
            EXPECT_LE(reach, kPistonBodyFront + 1e-4f) << "gap between body and plate at extension " << e;
        }
    }
}

TEST_F(ArtLibraryTest, BeltOffsetMovesThePatternForwardOneCellPerHalfSecond) {
    EXPECT_EQ(ArtLibrary::BeltTextureOffset(0.0f), glm::vec2(0.0f));
    // The offset runs at -2 per second and wraps at whole cells: 0.125 s gives -0.25, and 0.625 s
    // gives -1.25, which wraps to the same -0.25.
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.125f).y, -0.25f, 1e-6f);
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.625f).y, -0.25f, 1e-6f);
    // Fetched before animating, so the test also holds if the library makes the belt on first use.
    art.Belt();
    art.AnimateBelts(0.125f);
    EXPECT_NEAR(art.Belt().Part("Surface").material->GetTextureOffset(ShaderProperty::MainTex).y, -0.25f,
                1e-6f);
}

TEST_F(ArtLibraryTest, PreviewLevelIsAFewHundredCubesInAFewBatches) {
    DrawList list;
    BuildPreviewLevel(art, list, 8, 5);
    EXPECT_GT(list.Size(), 300u);
    BatchPlan plan;
    PlanBatches(list, kAllLayers, {}, PlanPass::Color, plan);
    std::size_t blockBatches = 0;
    for (const Batch& b : plan.batches) {
        // All block kinds share this mesh, so the pointer alone tells block batches from those of
        // other models.
        if (b.mesh == art.BlockCube().get()) {
            ++blockBatches;
        }
    }
    // One call per block kind in the level, however many cubes.
    EXPECT_LE(blockBatches, 8u);
    EXPECT_LT(plan.batches.size(), 45u);
}

} // namespace
} // namespace Tolvane::Engine::Render::Art
