// The plain blocks' generated textures and the cube they are drawn on.

#include "game/levels/format/Catalogue.h"
#include "game/levels/format/LevelReader.h"
#include "game/presentation/looks/BlockArt.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace Tolvane::Scripts::Presentation::Looks {
namespace {

// Averages red, green and blue on their 0 to 255 scale and ignores alpha. The colour distances in
// the tests below are therefore in those units. The canvas must have at least one pixel, as the
// sum is divided by the pixel count.
glm::vec3 MeanColor(const PixelCanvas& c) {
    glm::vec3 sum(0.0f);
    for (const Rgba8 p : c.Pixels()) {
        sum += glm::vec3(p.r, p.g, p.b);
    }
    return sum / static_cast<float>(c.Pixels().size());
}

// One 16 × 16 tile of a strip (0 top, 1 side, 2 bottom).
PixelCanvas StripTile(const PixelCanvas& strip, int tile) {
    PixelCanvas c(kBlockTile, kBlockTile);
    for (int y = 0; y < kBlockTile; ++y) {
        for (int x = 0; x < kBlockTile; ++x) {
            // Tiles lie side by side, so tile 2 is read from columns 32 to 47. The strip is 64
            // pixels wide, which leaves a fourth tile that none of these indices reach.
            c.Set(x, y, strip.Get(tile * kBlockTile + x, y));
        }
    }
    return c;
}

// How far apart two cubes look at a glance: the larger of the distances
// between their tops' and their sides' overall colours.
float LookDistance(const PixelCanvas& a, const PixelCanvas& b) {
    // Taking the larger distance means one clearly different face is enough: tops 30 apart and
    // sides 5 apart give 30. Bottoms are left out of the comparison.
    const float top = glm::distance(MeanColor(StripTile(a, 0)), MeanColor(StripTile(b, 0)));
    const float side = glm::distance(MeanColor(StripTile(a, 1)), MeanColor(StripTile(b, 1)));
    return std::max(top, side);
}

// Share of a face's pixels that pass `test`.
float Share(const PixelCanvas& c, const std::function<bool(Rgba8)>& test) {
    // The result runs from 0 to 1. On a 16 × 16 face one pixel is 1/256, so a threshold of 0.02
    // asks for at least 6 pixels.
    int hits = 0;
    for (const Rgba8 p : c.Pixels()) {
        hits += test(p) ? 1 : 0;
    }
    return static_cast<float>(hits) / static_cast<float>(c.Pixels().size());
}

TEST(BlockArtTest, EveryKindHasANameAndStableOpaqueArt) {
    // The number of kinds is fixed here and again after the loop, so adding a kind means changing
    // both.
    ASSERT_EQ(AllBlockArts().size(), 28u);
    std::set<std::string_view> names;
    for (const BlockArt kind : AllBlockArts()) {
        const std::string_view name = BlockArtName(kind);
        names.insert(name);
        // Name and kind must convert both ways, since level files name their blocks by text.
        EXPECT_EQ(BlockArtFromName(name), kind);
        const PixelCanvas strip = PaintBlockStrip(kind);
        EXPECT_EQ(strip.Width(), 64);
        EXPECT_EQ(strip.Height(), 16);
        for (const Rgba8 p : strip.Pixels()) {
            ASSERT_EQ(p.a, 255) << name;
        }
        // Painting twice and comparing every pixel rules out any randomness that varies between
        // calls.
        EXPECT_EQ(PaintBlockStrip(kind).Pixels(), strip.Pixels())
            << name << " must paint the same every time";
    }
    // A set drops repeats, so reaching 28 shows that no two kinds share a name.
    EXPECT_EQ(names.size(), 28u);
    EXPECT_FALSE(BlockArtFromName("Obsidian").has_value());
}

TEST(BlockArtTest, KindsAreTellApartByTheirOverallColour) {
    // On a phone a cube is a few dozen pixels wide: what tells kinds apart
    // is the face's overall colour, so no two kinds may look alike there.
    const auto kinds = AllBlockArts();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Starting at i + 1 compares each pair once and no kind with itself, which makes 378 pairs
        // for 28 kinds. A new kind has to differ from all the others.
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            const BlockFaces a = PaintBlockFaces(kinds[i]);
            const BlockFaces b = PaintBlockFaces(kinds[j]);
            const float top = glm::distance(MeanColor(a.top), MeanColor(b.top));
            const float side = glm::distance(MeanColor(a.side), MeanColor(b.side));
            // Two greys 8 apart in each channel have a distance of about 13.9 and fail, while 9
            // apart gives about 15.6 and passes. Either the top or the side may provide the
            // difference.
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
            // Packs the three channels into one number so that the set counts distinct colours;
            // alpha plays no part. Only the side face is examined.
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                           p.b);
        }
        EXPECT_GE(colours.size(), 4u) << BlockArtName(kind);
    }
}

TEST(BlockArtTest, CappedSidesCarryTheTopColourOverTheirBase) {
    const std::pair<BlockArt, BlockArt> capped[] = {{BlockArt::Grass, BlockArt::Dirt},
                                                    {BlockArt::SnowGrass, BlockArt::Dirt},
                                                    {BlockArt::ShoreSand, BlockArt::SeaStone}};
    for (const auto& [kind, under] : capped) {
        const BlockFaces f = PaintBlockFaces(kind);
        // The cap is the top three rows of the side and the base is rows 9 to 14. Rows 3 to 8 are
        // left out, so the edge between the two materials can be ragged without upsetting either
        // average.
        PixelCanvas cap(16, 3), base(16, 6);
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 3; ++y) {
                cap.Set(x, y, f.side.Get(x, y));
            }
            for (int y = 0; y < 6; ++y) {
                base.Set(x, y, f.side.Get(x, y + 9));
            }
        }
        // The limits are upper bounds: the cap may be shaded a little differently from the top
        // face, and the base from the plain block beneath, but each must stay within 25 of it.
        EXPECT_LT(glm::distance(MeanColor(cap), MeanColor(f.top)), 25.0f) << BlockArtName(kind);
        EXPECT_LT(glm::distance(MeanColor(base), MeanColor(PaintBlockFaces(under).side)), 25.0f)
            << BlockArtName(kind);
    }
}

// The sea and cave grounds carry what they are made of, so the two chapters
// read as sea floor and cave floor under their colour grades.
TEST(BlockArtTest, SeaAndCaveGroundsShowWhatTheyAreMadeOf) {
    const auto lower = [](const PixelCanvas& c) {
        PixelCanvas rows(kBlockTile, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < kBlockTile; ++x) {
                // Copies rows 8 to 15, the lower half of a face, where the side shows its base
                // material and not what covers its upper edge.
                rows.Set(x, y, c.Get(x, y + 8));
            }
        }
        return rows;
    };
    // Dark rock with more green and blue in it than red.
    const auto seaStone = [](const PixelCanvas& c) {
        const glm::vec3 m = MeanColor(c);
        // Judges the average of the whole area, so single pixels may break the rule. A mean of
        // (40, 80, 85) passes, while (40, 50, 85) fails because green is only 10 above red.
        return m.g > m.r + 15.0f && m.b > m.r + 15.0f && m.g < 110.0f;
    };
    // These tests look at one pixel at a time and compare channels with each other, so they follow
    // hue more than brightness. For example, (200, 150, 100) is warm because 200 exceeds both 170
    // and 120. The additions are done as int, so a sum above 255 does not wrap.
    const auto warm = [](Rgba8 p) { return p.r > p.b + 70 && p.r > 120; };
    const auto coral = [](Rgba8 p) { return p.r > p.g + 60 || (p.b > p.g + 50 && p.r > p.g + 20); };
    const auto glowing = [](Rgba8 p) { return p.g > 215 && p.b > 200 && p.r < p.g; };
    const auto moss = [](Rgba8 p) { return p.g > p.r + 20 && p.g > p.b + 20; };
    // Slate is a near-neutral grey leaning to blue: (90, 95, 105) qualifies, whereas (90, 110,
    // 105) has too much green. The cap on blue keeps pale greys out.
    const auto slate = [](Rgba8 p) { return std::abs(p.r - p.g) < 14 && p.b >= p.r && p.b < 150; };
    const auto gem = [](Rgba8 p) { return p.g > p.r + 70 && p.b > p.r + 60; };
    struct Case {
        BlockArt kind;
        const char* what;
        std::function<bool(const BlockFaces&)> holds;
    };
    const Case cases[] = {
        {BlockArt::ShoreSand, "a top of warm sand",
         [](const BlockFaces& f) {
             const glm::vec3 m = MeanColor(f.top);
             return m.r > m.b + 40.0f && m.r > 140.0f;
         }},
        {BlockArt::ShoreSand, "pale shells on the sand",
         [](const BlockFaces& f) {
             // The darkest channel has to be above 200, so only nearly white pixels count as
             // shell, and bright yellow sand does not.
             return Share(f.top, [](Rgba8 p) { return std::min({p.r, p.g, p.b}) > 200; }) >= 0.02f;
         }},
        {BlockArt::ShoreSand, "sea-stone under the sand",
         [&](const BlockFaces& f) { return seaStone(lower(f.side)); }},
        {BlockArt::SeaStone, "dark teal sides", [&](const BlockFaces& f) { return seaStone(f.side); }},
        {BlockArt::SeaStone, "a dark teal top", [&](const BlockFaces& f) { return seaStone(f.top); }},
        {BlockArt::ReefStone, "coral on its top and sides",
         [&](const BlockFaces& f) { return Share(f.top, coral) >= 0.08f && Share(f.side, coral) >= 0.05f; }},
        {BlockArt::ReefStone, "a glowing lantern bead",
         [&](const BlockFaces& f) { return Share(f.top, glowing) > 0.0f && Share(f.side, glowing) > 0.0f; }},
        {BlockArt::ReefStone, "sea-stone between the coral",
         [&](const BlockFaces& f) { return seaStone(lower(f.side)); }},
        {BlockArt::MossSlate, "moss in patches, not all over",
         [&](const BlockFaces& f) {
             const float share = Share(f.top, moss);
             // On a 256-pixel top this accepts 26 to 128 moss pixels, so both a bare slab and one
             // mostly covered are rejected.
             return share >= 0.1f && share <= 0.5f;
         }},
        {BlockArt::MossSlate, "slate showing between the moss",
         [&](const BlockFaces& f) {
             return Share(f.top, slate) >= 0.4f && Share(lower(f.side), slate) >= 0.6f;
         }},
        {BlockArt::MossSlate, "moss over the top of its sides",
         [&](const BlockFaces& f) {
             // Builds a small canvas from rows 1 and 2 of the side, so that the share is measured
             // over 32 pixels just below the upper edge and not diluted by the rest of the face.
             PixelCanvas rim(kBlockTile, 2);
             for (int x = 0; x < kBlockTile; ++x) {
                 rim.Set(x, 0, f.side.Get(x, 1));
                 rim.Set(x, 1, f.side.Get(x, 2));
             }
             return Share(rim, moss) >= 0.2f;
         }},
        {BlockArt::OreSlate, "slate all over",
         [&](const BlockFaces& f) { return Share(f.side, slate) >= 0.7f; }},
        {BlockArt::OreSlate, "flecks of metal ore on every face",
         [&](const BlockFaces& f) {
             // One warm pixel on each face is enough, because flecks are meant to be sparse; the
             // case before makes sure that slate still covers most of the side.
             return Share(f.top, warm) > 0.0f && Share(f.side, warm) > 0.0f && Share(f.bottom, warm) > 0.0f;
         }},
        {BlockArt::OreSlate, "a gem fleck",
         [&](const BlockFaces& f) { return Share(f.top, gem) > 0.0f || Share(f.side, gem) > 0.0f; }},
    };
    for (const Case& c : cases) {
        // An expectation rather than an assertion, so one run lists every feature that is lacking.
        EXPECT_TRUE(c.holds(PaintBlockFaces(c.kind))) << BlockArtName(c.kind) << " lacks " << c.what;
    }
}

// What a level's blocks are, read from its file: the ground (a plain block
// under a cell of the layer above) and the loose blocks (a plain block with no
// cell above it and a cell beneath it, the obstacles the player pushes about).
struct LevelBlocks {
    std::set<std::string> ground;
    std::set<std::string> loose;
};

// Layer 0 is the top one, so the cell above a block is in the layer with the next lower number.
// Kinds are gathered in sets, so a kind used many times in a level is compared only once.
LevelBlocks BlocksOf(const Levels::LevelDefinition& level) {
    LevelBlocks blocks;
    for (int layer = 0; layer < static_cast<int>(level.Layers.size()); ++layer) {
        for (const Levels::ObjectDefinition& object : level.Layers[static_cast<std::size_t>(layer)].Objects) {
            if (object.Category != Levels::KindCategory::PlainBlock) {
                continue;
            }
            // The test for layer 0 comes first and keeps the lookup from asking for layer -1; the
            // next line guards the bottom layer in the same way.
            const bool above = layer > 0 && level.HasCell(layer - 1, object.Row, object.Column);
            const bool below = layer + 1 < static_cast<int>(level.Layers.size()) &&
                               level.HasCell(layer + 1, object.Row, object.Column);
            // Having a cell above takes precedence, so a block with cells both above and below is
            // ground. One with neither goes into neither set. A kind can still end up in both sets
            // through different blocks.
            if (above) {
                blocks.ground.insert(object.Kind);
            } else if (below) {
                blocks.loose.insert(object.Kind);
            }
        }
    }
    return blocks;
}

std::optional<BlockArt> ArtOfKind(std::string_view kind) {
    // Turns StoneObject into Stone before the lookup. The length must exceed 6, so the bare word
    // Object is not cut down to nothing, and a kind without the suffix is looked up unchanged. An
    // unknown name gives an empty result, which the caller checks before using it.
    if (kind.size() > 6 && kind.substr(kind.size() - 6) == "Object") {
        kind.remove_suffix(6);
    }
    return BlockArtFromName(kind);
}

TEST(BlockArtTest, LooseBlocksStandOutFromTheGroundOfTheirLevel) {
    // A loose block on a level must never melt into the ground around it,
    // whatever its kind; and every chapter stands on ground of its own.
    const Levels::CatalogueDefinition catalogue =
        Levels::ReadCatalogueFile(std::filesystem::path(TOLVANE_LEVELS_DIR) / "catalogue.json");
    // With no chapters the loops below would check nothing and the test would pass.
    ASSERT_FALSE(catalogue.Chapters.empty());
    std::map<std::string, std::set<Levels::BiomeType>> biomesOfGround;
    for (const Levels::CatalogueChapter& chapter : catalogue.Chapters) {
        for (const Levels::CatalogueLevel& entry : chapter.Levels) {
            const Levels::LevelDefinition level = Levels::ReadLevelFile(entry.Path);
            const LevelBlocks blocks = BlocksOf(level);
            EXPECT_FALSE(blocks.ground.empty()) << entry.Path;
            for (const std::string& ground : blocks.ground) {
                biomesOfGround[ground].insert(level.Biome);
                const auto groundArt = ArtOfKind(ground);
                // The art is dereferenced in the inner loop, so a ground without any has to stop
                // the test here.
                ASSERT_TRUE(groundArt.has_value()) << ground << " has no block art";
                for (const std::string& loose : blocks.loose) {
                    const auto looseArt = ArtOfKind(loose);
                    ASSERT_TRUE(looseArt.has_value()) << loose << " has no block art";
                    // The loose block is painted with its obstacle strip and the ground with its
                    // plain one, as the game's two models are. A kind that is both loose and
                    // ground in one level is thus held to the same distance of 25, and its
                    // obstacle look alone must set it apart.
                    EXPECT_GT(LookDistance(PaintObstacleStrip(*looseArt), PaintBlockStrip(*groundArt)), 25.0f)
                        << entry.Path.string() << ": a loose " << loose << " looks like the " << ground
                        << " ground";
                }
            }
        }
    }
    // This can be judged only after all levels have been read, as the biomes are gathered over the
    // whole catalogue. A biome may have several grounds, but a ground may belong to one biome
    // only.
    for (const auto& [ground, biomes] : biomesOfGround) {
        EXPECT_EQ(biomes.size(), 1u) << ground << " is the ground of more than one biome";
    }
}

TEST(BlockArtTest, BlockCubeMapsTopSideAndBottomToTheirTilesOfTheStrip) {
    const Mesh cube = MakeBlockCube();
    ASSERT_TRUE(cube.Validate().empty());
    for (std::size_t v = 0; v < cube.VertexCount(); ++v) {
        const glm::vec3 n = cube.Normals()[v];
        const float u = cube.Uvs()[v].x;
        // Each of the strip's four tiles covers a quarter of u: the top has 0 to 0.25, the sides
        // 0.25 to 0.5 and the bottom 0.5 to 0.75. The bounds include their ends because
        // neighbouring tiles meet at the same value. The normal's y tells which face a vertex
        // belongs to.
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
            // Relies on the cube reaching above and not below y = 0 at its upper corners, so the
            // sign of y tells upper from lower. The values are compared exactly, as the corners
            // should take the full 0 or 1 with no inset.
            EXPECT_EQ(cube.Uvs()[v].y, cube.Positions()[v].y > 0.0f ? 1.0f : 0.0f);
        }
    }
}

} // namespace
} // namespace Tolvane::Scripts::Presentation::Looks
