// The object models: the parts their views animate, valid meshes, shared
// materials, and poles and belts that move as the game moves them.

#include "game/presentation/looks/ArtLibrary.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::Presentation::Looks {
namespace {

class ArtLibraryTest : public ::testing::Test {
protected:
    ArtLibrary art;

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
        {&art.Piston(PistonKind::Piston), {"Body", "Plate", "Pole"}},
        {&art.Piston(PistonKind::StickyPiston), {"Body", "Plate", "Pole"}},
        {&art.Piston(PistonKind::DoublePistonFront), {"Body", "Plate", "Pole"}},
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
            EXPECT_GE(model->Find(part), 0) << model->name << " lacks " << part;
        }
    }
    EXPECT_THROW(art.Rotator().Part("Plate"), std::out_of_range);
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Pole").parent,
              art.Piston(PistonKind::Piston).Find("Plate"));
}

TEST_F(ArtLibraryTest, EveryPartMeshIsValidWithUvsInsideItsTexture) {
    for (const Model* model : AllModels()) {
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& p = model->parts[i];
            EXPECT_LT(p.parent, static_cast<int>(i))
                << model->name << "/" << p.name << ": parents come first";
            if (!p.mesh) {
                continue;
            }
            ASSERT_TRUE(p.material) << model->name << "/" << p.name;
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
    EXPECT_EQ(&art.Block(BlockArt::Stone), &art.Block(BlockArt::Stone));
    EXPECT_EQ(art.Block(BlockArt::Stone).Part("Block").mesh, art.Block(BlockArt::Dirt).Part("Block").mesh);
    EXPECT_NE(art.BlockMaterial(BlockArt::Stone), art.BlockMaterial(BlockArt::Dirt));
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Body").material,
              art.Piston(PistonKind::Piston).Part("Plate").material);
    EXPECT_EQ(art.BlockMaterial(BlockArt::Lava)->GetColor(ShaderProperty::EmissionColor).r > 0.0f, true);
}

TEST_F(ArtLibraryTest, BeltOffsetMovesThePatternForwardOneCellPerHalfSecond) {
    EXPECT_EQ(ArtLibrary::BeltTextureOffset(0.0f), glm::vec2(0.0f));
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.125f).y, -0.25f, 1e-6f);
    EXPECT_NEAR(ArtLibrary::BeltTextureOffset(0.625f).y, -0.25f, 1e-6f);
    art.Belt();
    art.AnimateBelts(0.125f);
    EXPECT_NEAR(art.Belt().Part("Surface").material->GetTextureOffset(ShaderProperty::MainTex).y, -0.25f,
                1e-6f);
}

} // namespace
} // namespace Tolvane::Scripts::Presentation::Looks
