// The object models: the parts their views animate, valid meshes, shared
// materials, and poles and belts that move as the game moves them.

#include "game/presentation/looks/ArtLibrary.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::Presentation::Looks {
namespace {

// The framework makes a new fixture for each test, so no test sees models or animated materials
// left by another.
class ArtLibraryTest : public ::testing::Test {
protected:
    ArtLibrary art;

    // Collects 14 fixed models and then two for each block kind, the ground block and the loose
    // one. The pointers rely on the library handing out references that stay valid while it builds
    // further models.
    std::vector<const Model*> AllModels() {
        std::vector<const Model*> models = {
            &art.Piston(PistonKind::Piston),
            &art.Piston(PistonKind::StickyPiston),
            &art.Piston(PistonKind::DoublePistonFront),
            &art.Piston(PistonKind::DoublePistonBack),
            &art.Rotator(TurnArt::Clockwise),
            &art.Rotator(TurnArt::Anticlockwise),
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
            models.push_back(&art.Obstacle(kind));
        }
        return models;
    }
};

TEST_F(ArtLibraryTest, ModelsHaveThePartsTheirViewsAnimate) {
    const std::pair<const Model*, std::vector<const char*>> expected[] = {
        {&art.Piston(PistonKind::Piston), {"Body", "Plate", "Pole"}},
        {&art.Piston(PistonKind::StickyPiston), {"Body", "Plate", "Pole"}},
        {&art.Piston(PistonKind::DoublePistonFront), {"Body", "Plate", "Pole"}},
        {&art.Piston(PistonKind::DoublePistonBack), {"Body"}},
        {&art.Rotator(TurnArt::Clockwise), {"Base", "Cogs", "Arrows"}},
        {&art.Rotator(TurnArt::Anticlockwise), {"Base", "Cogs", "Arrows"}},
        {&art.Obstacle(BlockArt::Stone), {"Block"}},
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
            // Find gives a part's index, and a negative result counts as missing. Only the listed
            // parts are required, so a model may have others as well. A view that starts animating
            // a new part needs its name added to the table.
            EXPECT_GE(model->Find(part), 0) << model->name << " lacks " << part;
        }
    }
    // Part is the strict way to look up a name: it throws where Find reports a negative index.
    EXPECT_THROW(art.Rotator(TurnArt::Clockwise).Part("Plate"), std::out_of_range);
    // The pole hangs from the plate, so moving the plate takes the pole along. The parent is
    // stored as an index into the same list that Find searches.
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Pole").parent,
              art.Piston(PistonKind::Piston).Find("Plate"));
}

TEST_F(ArtLibraryTest, EveryPartMeshIsValidWithUvsInsideItsTexture) {
    for (const Model* model : AllModels()) {
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& p = model->parts[i];
            // With parents placed first, the hierarchy can be built in a single pass. The first
            // part has index 0, so its parent must be negative, which marks a root.
            EXPECT_LT(p.parent, static_cast<int>(i))
                << model->name << "/" << p.name << ": parents come first";
            // A part may have no mesh and serve only as a joint for others; it then needs no
            // material either.
            if (!p.mesh) {
                continue;
            }
            ASSERT_TRUE(p.material) << model->name << "/" << p.name;
            // Validate returns a description of what is wrong, so an empty result means a sound
            // mesh, and the text itself becomes the failure message.
            EXPECT_TRUE(p.mesh->Validate().empty()) << p.mesh->Validate();
            EXPECT_GT(p.mesh->TriangleCount(), 0u);
            for (const glm::vec2 uv : p.mesh->Uvs()) {
                ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)
                    << model->name << "/" << p.name;
            }
        }
    }
}

TEST_F(ArtLibraryTest, ModelsShareMeshesAndMaterialsSoTheyBatch) {
    // Comparing addresses shows that a second request returns the stored model and does not build
    // another.
    EXPECT_EQ(&art.Block(BlockArt::Stone), &art.Block(BlockArt::Stone));
    // Block kinds share one cube and differ by material alone.
    EXPECT_EQ(art.Block(BlockArt::Stone).Part("Block").mesh, art.Block(BlockArt::Dirt).Part("Block").mesh);
    EXPECT_NE(art.BlockMaterial(BlockArt::Stone), art.BlockMaterial(BlockArt::Dirt));
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Body").material,
              art.Piston(PistonKind::Piston).Part("Plate").material);
    EXPECT_EQ(art.BlockMaterial(BlockArt::Lava)->GetColor(ShaderProperty::EmissionColor).r > 0.0f, true);
}

// The variants a level picks at its start (a rotator's direction, a block
// lying loose) share the kind's meshes, so only the material changes, and
// their textures differ from the plain look.
TEST_F(ArtLibraryTest, VariantsShareTheMeshesAndDifferInTheirTextures) {
    const Model& clockwise = art.Rotator(TurnArt::Clockwise);
    const Model& anticlockwise = art.Rotator(TurnArt::Anticlockwise);
    ASSERT_NE(&clockwise, &anticlockwise);
    for (const char* part : {"Base", "Cogs", "Arrows"}) {
        EXPECT_EQ(clockwise.Part(part).mesh, anticlockwise.Part(part).mesh) << part;
        // The base and cogs need their own materials too, not only the arrows, because the whole
        // rotator is painted from one atlas for each direction.
        EXPECT_NE(clockwise.Part(part).material, anticlockwise.Part(part).material) << part;
    }
    // Cutout drops the clear texels, which lets the cogs show between the arrows.
    EXPECT_EQ(clockwise.Part("Arrows").material->Blend(), BlendMode::Cutout);
    for (const BlockArt kind : AllBlockArts()) {
        EXPECT_EQ(art.Obstacle(kind).Part("Block").mesh, art.Block(kind).Part("Block").mesh);
        // The strips are painted directly here, so it is the pixels that must differ and not
        // merely the material objects.
        EXPECT_NE(PaintObstacleStrip(kind).Pixels(), PaintBlockStrip(kind).Pixels()) << BlockArtName(kind);
    }
    EXPECT_EQ(art.Obstacle(BlockArt::Lava).Part("Block").material->GetColor(ShaderProperty::EmissionColor),
              art.BlockMaterial(BlockArt::Lava)->GetColor(ShaderProperty::EmissionColor))
        << "a loose lava block glows as lava ground does";
}

// The two directions' arrows are mirror pictures of each other; the
// anticlockwise ones are blue-green, the clockwise ones amber.
TEST_F(ArtLibraryTest, TheTurnArrowsRunTheOtherWayRoundForAnticlockwise) {
    const PixelCanvas cw = PaintRotatorAtlas(TurnArt::Clockwise);
    const PixelCanvas acw = PaintRotatorAtlas(TurnArt::Anticlockwise);
    constexpr int x0 = 32, y0 = 16, n = 32; // the arrows' region of the atlas
    int clear = 0, cyan = 0, amber = 0;
    for (int y = y0; y < y0 + n; ++y) {
        for (int x = x0; x < x0 + n; ++x) {
            const Rgba8 a = cw.Get(x, y);
            // Reads the second picture from the opposite side of the region: x = 32 is paired with
            // 63, and x = 63 with 32. Only alpha is compared, since the two directions have
            // different colours.
            const Rgba8 b = acw.Get(x0 + n - 1 - (x - x0), y);
            ASSERT_EQ(a.a, b.a) << "mirrored at " << x << ", " << y;
            clear += a.a == 0 ? 1 : 0;
            amber += (a.a != 0 && a.r > 200 && a.b < 100) ? 1 : 0;
            cyan += (b.a != 0 && b.b > 200 && b.r < 140) ? 1 : 0;
        }
    }
    // The region holds 32 × 32 = 1024 texels and the integer division gives 341, so at least 342
    // must be clear.
    EXPECT_GT(clear, n * n / 3) << "the cogs show through between the arrows";
    EXPECT_GT(amber, 60);
    EXPECT_GT(cyan, 60);
    // Not symmetric by themselves: the mirror is a different picture.
    int differ = 0;
    for (int y = y0; y < y0 + n; ++y) {
        for (int x = x0; x < x0 + n; ++x) {
            // Counts texels that are clear in one picture and painted in the other at the same
            // place, this time without mirroring. If the arrows were symmetric, the mirror check
            // above would pass even with both directions drawn alike.
            differ += (cw.Get(x, y).a == 0) != (acw.Get(x, y).a == 0) ? 1 : 0;
        }
    }
    EXPECT_GT(differ, 40);
}

TEST_F(ArtLibraryTest, BeltOffsetMovesThePatternForwardOneCellPerHalfSecond) {
    EXPECT_EQ(ArtLibrary::BeltTextureOffset(0.0f), glm::vec2(0.0f));
    // An eighth of a second is a quarter of the half-second cycle, hence -0.25. At 0.625 one full
    // cycle has passed and the same eighth remains, so the offset wraps and does not grow with
    // time.
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.125f).y, -0.25f, 1e-6f);
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.625f).y, -0.25f, 1e-6f);
    // Asks for the belt first, so that its material exists when AnimateBelts moves it.
    art.Belt();
    art.AnimateBelts(0.125f);
    EXPECT_NEAR(art.Belt().Part("Surface").material->GetTextureOffset(ShaderProperty::MainTex).y, -0.25f,
                1e-6f);
}

} // namespace
} // namespace Tolvane::Scripts::Presentation::Looks
