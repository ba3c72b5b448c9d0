// The plain blocks' generated textures and the cube they are drawn on.

#include "game/presentation/looks/BlockArt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Presentation::Looks {
namespace {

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
        EXPECT_EQ(PaintBlockStrip(kind).Pixels(), strip.Pixels())
            << name << " must paint the same every time";
    }
    EXPECT_EQ(names.size(), 23u);
    EXPECT_FALSE(BlockArtFromName("Obsidian").has_value());
}

TEST(BlockArtTest, KindsAreTellApartByTheirOverallColour) {
    // On a phone a cube is a few dozen pixels wide: what tells kinds apart
    // is the face's overall colour, so no two kinds may look alike there.
    const auto kinds = AllBlockArts();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            const BlockFaces a = PaintBlockFaces(kinds[i]);
            const BlockFaces b = PaintBlockFaces(kinds[j]);
            const float top = glm::distance(MeanColor(a.top), MeanColor(b.top));
            const float side = glm::distance(MeanColor(a.side), MeanColor(b.side));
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
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                           p.b);
        }
        EXPECT_GE(colours.size(), 4u) << BlockArtName(kind);
    }
}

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

TEST(BlockArtTest, BlockCubeMapsTopSideAndBottomToTheirTilesOfTheStrip) {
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
        if (std::abs(cube.Normals()[v].y) < 0.5f) {
            EXPECT_EQ(cube.Uvs()[v].y, cube.Positions()[v].y > 0.0f ? 1.0f : 0.0f);
        }
    }
}

} // namespace
} // namespace Tolvane::Scripts::Presentation::Looks
