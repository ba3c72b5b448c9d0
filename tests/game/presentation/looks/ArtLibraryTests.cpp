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
            EXPECT_GE(model->Find(part), 0) << model->name << " lacks " << part;
        }
    }
    EXPECT_THROW(art.Rotator().Part("Plate"), std::out_of_range);
    EXPECT_EQ(art.Piston(PistonKind::Piston).Part("Pole0").parent,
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
        float maxExtension;
        float segment;
        bool inclusive;
    };
    for (const Case c : {Case{PistonKind::Piston, 1.0f, kPistonPoleSegment, false},
                         Case{PistonKind::DoublePistonFront, 2.0f, kPistonPoleSegment, false},
                         Case{PistonKind::StickyPiston, 4.0f, kStickyPoleSegment, true}}) {
        Model model = art.Piston(c.kind);
        const int plate = model.Find("Plate");
        for (float e = 0.0f; e <= c.maxExtension + 1e-4f; e += 0.05f) {
            model.parts[static_cast<std::size_t>(plate)].position.z = e;
            const glm::vec3 polePoint(model.PartWorld(model.Find("PolePoint"), glm::mat4(1.0f))[3]);
            const glm::vec3 pistonPoint(model.PartWorld(model.Find("PistonPoint"), glm::mat4(1.0f))[3]);
            const float d = glm::distance(polePoint, pistonPoint);
            const int shownCount = static_cast<int>(d / c.segment) + (c.inclusive ? 1 : 0);
            ASSERT_LE(shownCount, ArtLibrary::PoleSegments(c.kind)) << "not enough segments at " << e;
            // Shown segments run from the plate's back face backwards.
            float reach = kPistonBodyFront + e;
            for (int i = 0; i < shownCount; ++i) {
                const int part = model.Find("Pole" + std::to_string(i));
                const Bounds b = model.parts[static_cast<std::size_t>(part)].mesh->LocalBounds().Transformed(
                    model.PartWorld(part, glm::mat4(1.0f)));
                EXPECT_NEAR(b.max.z, reach, 1e-4f);
                reach = b.min.z;
                EXPECT_GT(b.min.z, -0.5f) << "segment " << i << " sticks out of the body at " << e;
            }
            EXPECT_LE(reach, kPistonBodyFront + 1e-4f) << "gap between body and plate at extension " << e;
        }
    }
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
