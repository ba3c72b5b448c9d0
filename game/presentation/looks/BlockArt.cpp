/*
 * Paints the block textures pixel by pixel and builds the cube mesh that shows them. A kind goes
 * through Paint, which derives a seed from the enum value and calls that material's painter for a
 * top, side and bottom face; PaintBlockFaces then bevels them, and the two strip functions lay
 * them side by side in one image. MakeBlockCube maps its faces to the same cells, so the strip
 * layout and its UV rectangles must change together. Nothing is cached or shared between calls:
 * the pictures depend on the kind alone, through seeded hashes and generators, so the order of
 * draws inside a painter is part of its result.
 */
#include "game/presentation/looks/BlockArt.h"

#include "engine/render/art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tolvane::Scripts::Presentation::Looks {

namespace {

// Several painters mix N with literal coordinates, such as row 15 in Deepslate or the 8-pixel
// quarters in OreSlate, which suit a tile of 16. Changing the tile size means revisiting those
// numbers too. The worked examples below take N as 16.
constexpr int N = kBlockTile;

// Position in this list must equal the enumerator's value and match kNames: BlockArtName indexes
// the names by value, while BlockArtFromName turns a name's position into an entry here. A new
// kind needs an entry in both arrays, at the same index.
constexpr std::array<BlockArt, 28> kAll = {
    BlockArt::Clay,       BlockArt::Dirt,         BlockArt::Grass,      BlockArt::Gravel,
    BlockArt::Sand,       BlockArt::Basalt,       BlockArt::Blackstone, BlockArt::BlueIce,
    BlockArt::Deepslate,  BlockArt::FrostedIce,   BlockArt::Lava,       BlockArt::Magma,
    BlockArt::Moss,       BlockArt::NetherQuartz, BlockArt::Netherrack, BlockArt::PackedIce,
    BlockArt::RootedDirt, BlockArt::Sandstone,    BlockArt::SnowGrass,  BlockArt::Snow,
    BlockArt::Soulsand,   BlockArt::Stone,        BlockArt::Water,      BlockArt::ShoreSand,
    BlockArt::SeaStone,   BlockArt::ReefStone,    BlockArt::MossSlate,  BlockArt::OreSlate,
};

// Same order and length as kAll. A swapped pair here would still compile, but would give two kinds
// each other's names in both directions of the lookup.
constexpr std::array<std::string_view, 28> kNames = {
    "Clay",       "Dirt",      "Grass",      "Gravel",    "Sand",      "Basalt",    "Blackstone",
    "BlueIce",    "Deepslate", "FrostedIce", "Lava",      "Magma",     "Moss",      "NetherQuartz",
    "Netherrack", "PackedIce", "RootedDirt", "Sandstone", "SnowGrass", "Snow",      "Soulsand",
    "Stone",      "Water",     "ShoreSand",  "SeaStone",  "ReefStone", "MossSlate", "OreSlate",
};

// It is constexpr so that the namespace-scope colours further down, such as kSlateJoint, can be
// compile-time constants.
constexpr Rgba8 C(std::uint32_t rgb) {
    return Rgba8FromHex(rgb);
}

// Fills the canvas from a dark → light ramp by blotchy noise plus grain.
// `grain` is how much the per-pixel hash weighs against the smooth noise.
void NoiseFill(PixelCanvas& c, std::initializer_list<Rgba8> ramp, std::uint32_t seed, float cell = 4.0f,
               float grain = 0.45f) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float smooth = ValueNoise(static_cast<float>(x), static_cast<float>(y), cell, seed);
            // The two weights add up to 1, so t stays within 0 to 1 when both inputs do. With
            // grain 0.45, a smooth value of 0.5 and a hash of 1 give 0.275 + 0.45 = 0.725, towards
            // the light end of the ramp. The XOR gives the grain a different seed from the smooth
            // noise.
            const float t = smooth * (1.0f - grain) + HashUnit(x, y, seed ^ 0x5bd1e995u) * grain;
            c.Set(x, y, Ramp(ramp, t));
        }
    }
}

// Small clusters of one colour: `count` blobs of 1 to `maxSize` pixels.
void Specks(PixelCanvas& c, Rgba8 color, int count, int maxSize, std::uint64_t seed) {
    ArtRandom r(seed);
    for (int i = 0; i < count; ++i) {
        int x = r.Range(0, c.Width() - 1), y = r.Range(0, c.Height() - 1);
        // This is an upper bound on the pixels covered, since the steps below may return to a
        // pixel already painted.
        const int size = r.Range(1, maxSize);
        for (int k = 0; k < size; ++k) {
            c.Set(x, y, color);
            // One step along a single axis per pixel keeps a blob connected edge to edge. A blob
            // that starts at the border can step off the canvas, and there is no bounds test here,
            // so the function relies on Set accepting such coordinates.
            if (r.Chance(0.5f)) {
                x += r.Chance(0.5f) ? 1 : -1;
            } else {
                y += r.Chance(0.5f) ? 1 : -1;
            }
        }
    }
}

// A wandering one-pixel line (cracks, roots).
void Walk(PixelCanvas& c, Rgba8 color, int x, int y, int steps, int dx, int dy, std::uint64_t seed) {
    ArtRandom r(seed);
    for (int i = 0; i < steps; ++i) {
        c.Set(x, y, color);
        // Six steps in ten follow the given direction. The rest split evenly: two in ten go
        // sideways and two in ten move by dx alone.
        if (r.Chance(0.6f)) {
            x += dx;
            y += dy;
        } else if (r.Chance(0.5f)) {
            // Sideways means along the axis the main direction does not use: a line with dx = 1,
            // dy = 0 shifts in y, and one with dx = 0, dy = 1 shifts in x. A diagonal line shifts
            // in both. The random draw happens just for an axis that can move, so changing these
            // conditions also changes the rest of the line.
            x += dy != 0 ? (r.Chance(0.5f) ? 1 : -1) : 0;
            y += dx != 0 ? (r.Chance(0.5f) ? 1 : -1) : 0;
        } else {
            // For a vertical line dx is 0, so this step stays in place and the next one repaints
            // the same pixel. Such a line therefore comes out shorter than its step count: 14
            // steps go down about 8 rows on average.
            x += dx;
        }
    }
}

// Opaque black is just the starting state; the painters that call this go on to cover the whole
// tile before adding details.
PixelCanvas Tile() {
    return PixelCanvas(N, N, {0, 0, 0, 255});
}

// Each layer gets its own seed offset, so the dark and light specks do not fall on the same
// places. The later call wins where they overlap, a pattern the other painters follow too.
PixelCanvas StoneTile(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x676767), C(0x737373), C(0x7e7e7e), C(0x888888), C(0x929292)}, seed, 4.0f, 0.5f);
    Specks(c, C(0x595959), 7, 3, seed + 1);
    Specks(c, C(0xa0a0a0), 4, 2, seed + 2);
    return c;
}

PixelCanvas DirtTile(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x664429), C(0x74502f), C(0x805a36), C(0x8c653e)}, seed, 3.0f, 0.55f);
    Specks(c, C(0x4e3320), 9, 2, seed + 1);
    Specks(c, C(0xa2835f), 5, 1, seed + 2);
    return c;
}

PixelCanvas GrassTop(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x4a8530), C(0x559438), C(0x62a441), C(0x70b34b)}, seed, 3.0f, 0.6f);
    Specks(c, C(0x86c65c), 8, 1, seed + 1);
    Specks(c, C(0x3e7127), 6, 2, seed + 2);
    return c;
}

PixelCanvas SnowTile(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0xdfe7ef), C(0xe8eef4), C(0xf1f5f9), C(0xfafcff)}, seed, 4.0f, 0.4f);
    Specks(c, C(0xc8d4e0), 5, 2, seed + 1);
    return c;
}

// Dirt side with a cap of another top material that drips down a little.
PixelCanvas CappedSide(const PixelCanvas& cap, std::uint32_t seed) {
    PixelCanvas c = DirtTile(seed);
    ArtRandom r(seed + 7);
    for (int x = 0; x < N; ++x) {
        // The depth runs from 3 to 6 rows, with 6 needing both the largest draw and the
        // one-in-four extra.
        const int depth = 3 + r.Range(0, 2) + (r.Chance(0.25f) ? 1 : 0);
        for (int y = 0; y < depth; ++y) {
            // Reading from three rows down skips the cap's own first rows. At the greatest depth
            // of 6 this reads cap rows 3 to 8, still inside the tile.
            c.Set(x, y, cap.Get(x, y + 3));
        }
        // A darker lip under the cap gives it thickness.
        c.Set(x, depth, Shade(c.Get(x, depth), 0.78f));
    }
    return c;
}

PixelCanvas Gravel(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x5f5a56), C(0x6a6560), C(0x75706a)}, seed, 2.0f, 0.6f);
    ArtRandom r(seed + 3);
    const Rgba8 stones[] = {C(0x9a958f), C(0x8a847c), C(0xa8a39c), C(0x7d776e), C(0x948a80)};
    for (int i = 0; i < 16; ++i) {
        // Starting at -1 lets stones be cut by the left and top borders, as those near N - 1 are
        // by the right and bottom ones, so the border shows no empty margin. FillRect and Set are
        // thus called with coordinates outside the canvas.
        const int x = r.Range(-1, N - 1), y = r.Range(-1, N - 1);
        const int w = r.Range(2, 3), h = r.Range(2, 3);
        const Rgba8 s = stones[r.Range(0, 4)];
        c.FillRect(x, y, w, h, s);
        c.Set(x, y, Shade(s, 1.15f));
        // The dark row below each stone works as its shadow. Stones are drawn in sequence, so a
        // later stone and its shadow cover parts of earlier ones and the pile looks layered.
        c.FillRect(x, y + h, w, 1, C(0x4a4642));
    }
    return c;
}

PixelCanvas Sand(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0xdccfa0), C(0xe3d7aa), C(0xe9deb4), C(0xefe5be)}, seed, 3.0f, 0.6f);
    Specks(c, C(0xc2ae70), 8, 1, seed + 1);
    Specks(c, C(0xf3e8c0), 4, 1, seed + 2);
    return c;
}

PixelCanvas BasaltSide(std::uint32_t seed) {
    PixelCanvas c = Tile();
    for (int x = 0; x < N; ++x) {
        // Integer division gives neighbouring columns 0 and 1, 2 and 3 and so on the same hash,
        // which makes vertical bars two pixels wide. The noise below adds 40 percent variation
        // along them.
        const float column = HashUnit(x / 2, 0, seed);
        for (int y = 0; y < N; ++y) {
            const float t =
                column * 0.6f + ValueNoise(static_cast<float>(x), static_cast<float>(y), 5.0f, seed) * 0.4f;
            c.Set(x, y, Ramp({C(0x5a5656), C(0x666262), C(0x726d6c), C(0x7e7877)}, t));
        }
        // Columns 3, 7, 11 and 15 become dark grooves. This has to come after the fill of the
        // column, which would otherwise paint over them.
        if (x % 4 == 3) {
            for (int y = 0; y < N; ++y) {
                c.Set(x, y, C(0x454141));
            }
        }
    }
    return c;
}

PixelCanvas BasaltTop(std::uint32_t seed) {
    PixelCanvas c = Tile();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Doubling the coordinates puts the centre between the four middle pixels without
            // fractions. The larger of the two distances gives square rings, two pixels wide: x =
            // 7 gives 1 / 4 = 0, x = 5 gives 5 / 4 = 1, and x = 0 gives 15 / 4 = 3.
            const int ring = std::max(std::abs(2 * x - (N - 1)), std::abs(2 * y - (N - 1))) / 4;
            const float jitter = HashUnit(x, y, seed) * 0.3f;
            // Even rings get t from 0.55 to 0.85 and odd ones from 0.2 to 0.5. The jitter of at
            // most 0.3 is smaller than the 0.35 between the bases, so the rings stay distinct.
            const float t = (ring % 2 == 0 ? 0.55f : 0.2f) + jitter;
            c.Set(x, y, Ramp({C(0x575353), C(0x645f5f), C(0x716b6a), C(0x7e7776)}, t));
        }
    }
    return c;
}

PixelCanvas Blackstone(std::uint32_t seed, bool top) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x211d20), C(0x2a2529), C(0x332d32), C(0x3c353a)}, seed, 4.0f, 0.45f);
    Walk(c, C(0x4b4248), 2, 3, 9, 1, 0, seed + 1);
    Walk(c, C(0x4b4248), 9, 10, 7, 1, 0, seed + 2);
    // Drawn after the cracks, so the slab joints cut through them; the specks that follow may
    // still land on a joint.
    if (top) {
        // Cut into four slabs.
        for (int i = 0; i < N; ++i) {
            c.Set(i, 7, C(0x191618));
            c.Set(7, i, C(0x191618));
        }
    }
    Specks(c, C(0x5a4f56), 3, 1, seed + 3);
    return c;
}

PixelCanvas Ice(std::uint32_t seed, std::initializer_list<Rgba8> ramp, Rgba8 glint, int glints) {
    PixelCanvas c = Tile();
    NoiseFill(c, ramp, seed, 5.0f, 0.25f);
    ArtRandom r(seed + 1);
    for (int i = 0; i < glints; ++i) {
        int x = r.Range(0, N - 1), y = r.Range(0, N - 1);
        const int len = r.Range(2, 5);
        for (int k = 0; k < len; ++k) {
            // Glints rise to the right because y decreases as x grows. One that starts near the
            // top or right border runs off the canvas.
            c.Set(x + k, y - k, glint);
        }
    }
    return c;
}

PixelCanvas FrostedIce(std::uint32_t seed) {
    // Ice uses seed and seed + 1, so the crystals and the crack here go on with + 2 and + 3 to
    // stay independent of its noise and glints.
    PixelCanvas c = Ice(seed, {C(0x93c2ec), C(0x9ecaf0), C(0xa9d2f3), C(0xb5daf6)}, C(0xeef7ff), 3);
    // Frost crystals: small crosses.
    ArtRandom r(seed + 2);
    for (int i = 0; i < 5; ++i) {
        // Keeping centres one pixel away from the border leaves room for all four arms of the
        // cross.
        const int x = r.Range(1, N - 2), y = r.Range(1, N - 2);
        c.Set(x, y, C(0xf6fbff));
        c.Set(x - 1, y, C(0xd8ecfb));
        c.Set(x + 1, y, C(0xd8ecfb));
        c.Set(x, y - 1, C(0xd8ecfb));
        c.Set(x, y + 1, C(0xd8ecfb));
    }
    Walk(c, C(0x7fb0e0), 1, 12, 10, 1, -1, seed + 3);
    return c;
}

PixelCanvas Deepslate(std::uint32_t seed, bool top) {
    PixelCanvas c = Tile();
    for (int y = 0; y < N; ++y) {
        // Pairs of rows share one hash, which gives the rock its flat layers. It makes up half of
        // t, and the per-pixel hash the other half.
        const float band = HashUnit(0, y / 2, seed);
        for (int x = 0; x < N; ++x) {
            const float t = band * 0.5f + HashUnit(x, y, seed + 1) * 0.5f;
            c.Set(x, y, Ramp({C(0x2f3140), C(0x383a4a), C(0x414454), C(0x4a4d5e)}, t));
        }
    }
    if (top) {
        for (int i = 0; i < N; ++i) {
            c.Set(i, 7, C(0x2e2e35));
            c.Set(i, 15, C(0x2e2e35));
            // The upright joint stands in column 3 for rows 0 to 7 and in column 11 below, so the
            // two courses are offset like brickwork.
            c.Set(i < 8 ? 3 : 11, i, C(0x2e2e35));
        }
    } else {
        for (int x = 0; x < N; ++x) {
            // Testing a hash for each pixel leaves about three in ten unpainted, so the layer line
            // looks broken. The hash depends on the seed, so the gaps are the same each time the
            // tile is painted.
            if (HashUnit(x, 5, seed) < 0.7f) {
                c.Set(x, 5, C(0x33333a));
            }
            if (HashUnit(x, 11, seed) < 0.7f) {
                c.Set(x, 11, C(0x33333a));
            }
        }
    }
    return c;
}

PixelCanvas Lava(std::uint32_t seed) {
    PixelCanvas c = Tile();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float n = ValueNoise(static_cast<float>(x), static_cast<float>(y), 4.0f, seed);
            // The noise is added to the phase of the sine, so the stripes across x bend instead of
            // running straight. The scaling brings the sine from -1..1 into 0..1, and the 0.6 and
            // 0.4 weights below keep t in the same range.
            const float swirl = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.8f + n * 5.0f);
            const float t = n * 0.6f + swirl * 0.4f;
            c.Set(x, y,
                  Ramp({C(0xb83a08), C(0xd8540c), C(0xee7414), C(0xfa9a24), C(0xffc24a), C(0xffe07a)}, t));
        }
    }
    Specks(c, C(0x8f2a06), 4, 3, seed + 1);
    return c;
}

PixelCanvas Magma(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x4c160a), C(0x5c1d0d), C(0x6c2611), C(0x7a2e15)}, seed, 4.0f, 0.4f);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float n = ValueNoise(static_cast<float>(x), static_cast<float>(y), 5.0f, seed + 9);
            // Veins follow the contour where a second noise field passes 0.5, which makes them
            // connected lines rather than spots. A value of 0.52 gives a ridge of 0.02 and the
            // bright core, 0.56 gives 0.06 and the orange rim, and 0.6 leaves the dark rock. The
            // seed offset keeps the veins independent of the rock's own noise.
            const float ridge = std::abs(n - 0.5f);
            if (ridge < 0.035f) {
                c.Set(x, y, C(0xffb845));
            } else if (ridge < 0.07f) {
                c.Set(x, y, C(0xe8661a));
            }
        }
    }
    return c;
}

PixelCanvas Moss(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x3a5720), C(0x466728), C(0x537931), C(0x618b3a)}, seed, 3.0f, 0.5f);
    Specks(c, C(0x78a448), 7, 2, seed + 1);
    Specks(c, C(0x2f4819), 6, 2, seed + 2);
    return c;
}

PixelCanvas NetherQuartz(std::uint32_t seed, bool top) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0xd8ccb8), C(0xdfd4c2), C(0xe6dccc), C(0xece4d6)}, seed, 6.0f, 0.2f);
    for (int i = 0; i < N; ++i) {
        // True for i = 4 and i = 11. Each starts a slanted trail of four separate pixels; from 4
        // they are (4, 2), (5, 5), (6, 8) and (7, 11).
        if ((i + 3) % 7 == 0) {
            for (int k = 0; k < 4; ++k) {
                c.Set(i + k, 2 + k * 3, C(0xc2b49c));
            }
        }
    }
    if (top) {
        // A square frame two pixels in from the border, drawn on the top and bottom faces since
        // Paint passes true for both.
        for (int i = 2; i < N - 2; ++i) {
            c.Set(i, 2, C(0xc6b8a0));
            c.Set(i, N - 3, C(0xc6b8a0));
            c.Set(2, i, C(0xc6b8a0));
            c.Set(N - 3, i, C(0xc6b8a0));
        }
    }
    return c;
}

PixelCanvas Netherrack(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x5a2020), C(0x682828), C(0x763030), C(0x843a38), C(0x924442)}, seed, 2.0f, 0.65f);
    Specks(c, C(0x4a1818), 6, 2, seed + 1);
    return c;
}

PixelCanvas RootedDirt(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x8a6444), C(0x976f4c), C(0xa27a54), C(0xad865e)}, seed, 3.0f, 0.55f);
    Specks(c, C(0x6e4c30), 7, 2, seed + 1);
    // Two roots go down from the top edge and a third runs diagonally from the middle. They come
    // last so that they lie over the specks.
    Walk(c, C(0xe0c090), 3, 0, 14, 0, 1, seed + 11);
    Walk(c, C(0xd4b080), 11, 0, 12, 0, 1, seed + 12);
    Walk(c, C(0xe0c090), 7, 6, 8, 1, 1, seed + 13);
    return c;
}

PixelCanvas SandstoneBase(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0xc4a264), C(0xcdac6e), C(0xd5b678), C(0xdcbf82)}, seed, 3.0f, 0.5f);
    Specks(c, C(0xb08c50), 6, 1, seed + 1);
    return c;
}

PixelCanvas SandstoneSide(std::uint32_t seed) {
    PixelCanvas c = SandstoneBase(seed);
    for (int x = 0; x < N; ++x) {
        // The side is built as horizontal layers: a light band in rows 0 to 2 closed by a line at
        // 3, and a darker band from row 13 under a line at 12. Mixing instead of overwriting keeps
        // the grain of the base visible in both bands.
        for (int y = 0; y < 3; ++y) {
            c.Set(x, y, Mix(c.Get(x, y), C(0xe0c88c), 0.6f));
        }
        c.Set(x, 3, C(0xa88a52));
        for (int y = 13; y < N; ++y) {
            c.Set(x, y, Mix(c.Get(x, y), C(0xb49258), 0.6f));
        }
        c.Set(x, 12, C(0x9c7e48));
        if (HashUnit(x, 8, seed) < 0.5f) {
            c.Set(x, 8, C(0xbc9c60));
        }
    }
    return c;
}

PixelCanvas SandstoneTop(std::uint32_t seed) {
    // The offset separates this grain from the side's: Paint gives the top seed and the side seed
    // + 1, so their bases use seed + 5 and seed + 1.
    PixelCanvas c = SandstoneBase(seed + 5);
    for (int i = 0; i < N; ++i) {
        c.Set(i, 1, C(0xae8e56));
        c.Set(i, N - 2, C(0xae8e56));
        c.Set(1, i, C(0xae8e56));
        c.Set(N - 2, i, C(0xae8e56));
    }
    return c;
}

PixelCanvas Soulsand(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x463428), C(0x513d2f), C(0x5c4737), C(0x67513f)}, seed, 3.0f, 0.5f);
    // Hollow little faces sunk in the sand.
    ArtRandom r(seed + 4);
    for (int i = 0; i < 3; ++i) {
        // A face reaches two pixels right and three down from here, so the limit of N - 5 keeps it
        // at least one pixel off the far borders: 11 + 3 = 14.
        const int x = r.Range(1, N - 5), y = r.Range(1, N - 5);
        c.Set(x, y, C(0x281b14));
        c.Set(x + 2, y, C(0x281b14));
        c.FillRect(x, y + 2, 3, 1, C(0x2f2118));
        c.Set(x + 1, y + 3, C(0x2f2118));
    }
    return c;
}

PixelCanvas Water(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x2756bf), C(0x2d62cc), C(0x346ed7), C(0x3c7ae0)}, seed, 5.0f, 0.2f);
    for (int x = 0; x < N; ++x) {
        for (int row = 0; row < 3; ++row) {
            // Three wave lines run around rows 2, 7 and 12. The sine times 1.2 rounds to -1, 0 or
            // 1, so y stays within 1 to 13 and the highlight one row above still fits at row 0.
            // Adding the row to the phase keeps the three lines from moving in step.
            const int y = row * 5 + 2 +
                          static_cast<int>(std::lround(
                              std::sin(static_cast<float>(x) * 0.8f + static_cast<float>(row)) * 1.2f));
            c.Set(x, y, C(0x5f98ee));
            if (x % 3 == 0) {
                c.Set(x, y - 1, C(0x84b4f6));
            }
        }
    }
    return c;
}

PixelCanvas Clay(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x838da0), C(0x8b95a8), C(0x939daf), C(0x9ba5b6)}, seed, 5.0f, 0.3f);
    Specks(c, C(0xbcc4d0), 5, 1, seed + 1);
    Specks(c, C(0x8a93a2), 4, 2, seed + 2);
    return c;
}

// A side of another material under a cap of `cap`'s top rows, which runs down
// a little unevenly and casts a darker lip on the material below.
PixelCanvas CapOver(const PixelCanvas& cap, PixelCanvas base, std::uint32_t seed, int minDepth = 3) {
    // The base was taken by value, so it is painted on directly and the caller's canvas is
    // untouched. The depth varies from minDepth to minDepth + 3.
    ArtRandom r(seed + 7);
    for (int x = 0; x < N; ++x) {
        const int depth = minDepth + r.Range(0, 2) + (r.Chance(0.25f) ? 1 : 0);
        for (int y = 0; y < depth; ++y) {
            base.Set(x, y, cap.Get(x, y + 3));
        }
        base.Set(x, depth, Shade(base.Get(x, depth), 0.72f));
    }
    return base;
}

// Dark sea-stone: teal rock in thin beds, with pale barnacles and green weed.
PixelCanvas SeaStone(std::uint32_t seed, bool top) {
    PixelCanvas c = Tile();
    for (int y = 0; y < N; ++y) {
        // Beds are four rows thick on the top and three on the side. The bed hash weighs 0.3, and
        // the smooth noise and the grain 0.35 each, adding up to 1.
        const float bed = HashUnit(0, top ? y / 4 : y / 3, seed);
        for (int x = 0; x < N; ++x) {
            const float smooth = ValueNoise(static_cast<float>(x), static_cast<float>(y), 4.0f, seed + 1);
            const float t = bed * 0.3f + smooth * 0.35f + HashUnit(x, y, seed + 2) * 0.35f;
            c.Set(x, y, Ramp({C(0x1d4144), C(0x254d4e), C(0x2d5959), C(0x366563), C(0x40716d)}, t));
        }
    }
    if (top) {
        // Worn slabs: one long joint and a short one.
        for (int i = 0; i < N; ++i) {
            c.Set(i, 9, C(0x173234));
            // Column 5 carries the joint above row 9 and column 11 the one below it, so the
            // uprights do not line up.
            if (i < 9) {
                c.Set(5, i, C(0x173234));
            } else {
                c.Set(11, i, C(0x173234));
            }
        }
    } else {
        for (int x = 0; x < N; ++x) {
            if (HashUnit(x, 6, seed) < 0.75f) {
                c.Set(x, 6, C(0x1a3739));
            }
            if (HashUnit(x, 12, seed) < 0.6f) {
                c.Set(x, 12, C(0x1a3739));
            }
        }
    }
    // Weed and barnacles come after the joints and so can grow across them.
    Specks(c, C(0x3f7c55), 5, 3, seed + 3);
    Specks(c, C(0x9ec2b8), 4, 1, seed + 4);
    Specks(c, C(0x5e8f86), 4, 1, seed + 5);
    return c;
}

// Wet sand left by the tide: darker damp patches and small shells.
PixelCanvas ShoreSandTop(std::uint32_t seed) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0xb0845a), C(0xbc9064), C(0xc79b6e), C(0xd1a678)}, seed, 3.0f, 0.55f);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            if (ValueNoise(static_cast<float>(x), static_cast<float>(y), 6.0f, seed + 1) < 0.32f) {
                c.Set(x, y, Mix(c.Get(x, y), C(0x6f6a58), 0.35f));
            }
        }
    }
    Specks(c, C(0xd8ccb0), 5, 1, seed + 2);
    Specks(c, C(0x857257), 5, 1, seed + 3);
    ArtRandom r(seed + 4);
    for (int i = 0; i < 3; ++i) {
        // The taller shell takes four rows including its shadow, so the largest y of N - 4 puts
        // that shadow on the last row.
        const int x = r.Range(1, N - 5), y = r.Range(1, N - 4);
        if (i % 2 == 0) {
            // A fan shell: a pale rim over a pink heart, hinged at the bottom.
            c.FillRect(x, y, 3, 1, C(0xf6eee4));
            c.Set(x, y + 1, C(0xebd6cb));
            c.Set(x + 1, y + 1, C(0xe39e92));
            c.Set(x + 2, y + 1, C(0xebd6cb));
            c.Set(x + 1, y + 2, C(0xc98a80));
            // The shadow takes its tone from the single pixel under the shell's left end and uses
            // it for the whole run. It reads the canvas as painted so far, so it follows the damp
            // patches and specks beneath.
            c.FillRect(x, y + 3, 3, 1, Shade(c.Get(x, y + 3), 0.8f));
        } else {
            // A curled shell with its dark mouth.
            c.Set(x, y, C(0xf2e4cf));
            c.Set(x + 1, y, C(0xe2c8a8));
            c.Set(x, y + 1, C(0xdcb893));
            c.Set(x + 1, y + 1, C(0x7b5d45));
            c.FillRect(x, y + 2, 2, 1, Shade(c.Get(x, y + 2), 0.8f));
        }
    }
    return c;
}

// Coral in two colours and a glowing lantern bead on sea-stone.
PixelCanvas ReefStone(std::uint32_t seed, bool top) {
    PixelCanvas c = SeaStone(seed, top);
    ArtRandom r(seed + 9);
    const Rgba8 pink[] = {C(0xa9464a), C(0xd8625c), C(0xf08470), C(0xffae8e)};
    const Rgba8 violet[] = {C(0x5c3a84), C(0x7f50ae), C(0x9d6cca), C(0xc49ae6)};
    // The lantern bead: a bright sea-green core in a soft ring.
    const auto lantern = [&c](int x, int y) {
        // The 3 by 3 ring goes down first; the centre and the highlight at its upper left are then
        // written over it.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                c.Set(x + dx, y + dy, (dx == 0 || dy == 0) ? C(0x9ff0e2) : C(0x5fb8ae));
            }
        }
        c.Set(x, y, C(0xf0fffb));
        c.Set(x - 1, y - 1, C(0xd4fff6));
    };
    if (top) {
        // Seen from above the reef is a spread of small sprigs, one in every
        // quarter of a quarter, pink and violet in turn, with the bead in a corner.
        for (int cy = 0; cy < 4; ++cy) {
            for (int cx = 0; cx < 4; ++cx) {
                // This cell covers columns and rows 12 to 15, where the bead centred on (13, 13)
                // goes.
                if (cx == 3 && cy == 3) {
                    continue;
                }
                const Rgba8* colours = (cx + cy) % 2 == 0 ? pink : violet;
                // An offset of 1 or 2 inside a four-pixel cell leaves a pixel free on both sides,
                // so a sprig's side and tip pixels stay within its own cell.
                const int x = cx * 4 + r.Range(1, 2), y = cy * 4 + r.Range(1, 2);
                c.Set(x, y + 1, colours[0]);
                c.Set(x, y, colours[1]);
                c.Set(x + (r.Chance(0.5f) ? 1 : -1), y - 1, colours[3]);
                if (r.Chance(0.5f)) {
                    c.Set(x + 1, y, colours[2]);
                }
            }
        }
        lantern(13, 13);
        return c;
    }
    // On a side, branching tufts stand in a row along the upper edge.
    for (int i = 0; i < 3; ++i) {
        const Rgba8* colours = i % 2 == 0 ? pink : violet;
        // The feet start at 1 to 3, 6 to 8 and 11 to 13, so tufts keep to their own stretch of the
        // edge even at the largest offset.
        const int baseX = 1 + i * 5 + r.Range(0, 2);
        const int baseY = r.Range(4, 6);
        // A stem and two arms grow up from the foot.
        int x = baseX;
        // The stem takes four rows. With baseY between 4 and 6 it ends at row 1 to 3, and the tip
        // written after the loop lands on row 0 to 2.
        for (int y = baseY; y > baseY - 4 && y >= 0; --y) {
            c.Set(x, y, colours[1]);
            c.Set(x + 1, y, colours[2]);
            if (y == baseY - 2) {
                c.Set(x - 1, y, colours[2]);
                c.Set(x + 2, y - 1, colours[2]);
            }
            // The stem may lean by one column per row. The foot below is therefore drawn from
            // baseX, while the tip uses the drifted x.
            x += r.Chance(0.3f) ? (r.Chance(0.5f) ? 1 : -1) : 0;
        }
        c.Set(x, std::max(baseY - 4, 0), colours[3]);
        c.Set(baseX, baseY + 1, colours[0]);
        c.Set(baseX + 1, baseY + 1, colours[0]);
    }
    // The bead covers rows 10 to 12, clear of the tufts, whose feet reach row 7 at the lowest.
    lantern(12, 11);
    return c;
}

// Rounded cobbles of slate set in dark joints, lit from the upper left.
PixelCanvas Cobbles(std::uint32_t seed, std::initializer_list<Rgba8> ramp, Rgba8 joint) {
    constexpr int kStones = 8;
    ArtRandom r(seed);
    glm::vec2 centres[kStones];
    float shades[kStones];
    for (int i = 0; i < kStones; ++i) {
        // Elements of a braced list are evaluated left to right, so x takes the first draw and y
        // the second on any compiler. Passing the draws as function arguments would lose that
        // guarantee.
        centres[i] = {static_cast<float>(r.Range(0, N - 1)) + 0.5f,
                      static_cast<float>(r.Range(0, N - 1)) + 0.5f};
        shades[i] = static_cast<float>(r.Range(0, 100)) / 100.0f;
    }
    PixelCanvas c = Tile();
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float nearest = 1e9f, second = 1e9f;
            int owner = 0;
            glm::vec2 toCentre(0.0f);
            for (int i = 0; i < kStones; ++i) {
                // The tile repeats, so every stone also stands one tile over.
                for (int oy = -1; oy <= 1; ++oy) {
                    for (int ox = -1; ox <= 1; ++ox) {
                        const glm::vec2 q =
                            centres[i] + glm::vec2(static_cast<float>(ox * N), static_cast<float>(oy * N));
                        const float d = glm::distance(p, q);
                        // Tracks the two closest points among the 72 candidates, eight stones in
                        // nine positions each. When a closer one turns up, the old nearest must
                        // become the second before it is overwritten, or the joint test below
                        // would compare the wrong pair.
                        if (d < nearest) {
                            second = nearest;
                            nearest = d;
                            owner = i;
                            toCentre = p - q;
                        } else if (d < second) {
                            second = d;
                        }
                    }
                }
            }
            // Near the line halfway between two stones both distances are almost equal, so a small
            // difference marks a joint. Distances of 3.0 and 3.8 give 0.8 and a joint; 2.0 and 4.5
            // give 2.5 and stone.
            if (second - nearest < 1.1f) {
                c.Set(x, y, joint);
                continue;
            }
            // Upper-left halves catch the light, lower-right ones fall into shade.
            const float light = std::clamp(-(toCentre.x + toCentre.y) / 7.0f, -0.35f, 0.35f);
            // With the hash between 0 and 1, t can go from -0.2 up to 1.25, so this relies on Ramp
            // taking values outside 0 to 1.
            const float t = shades[owner] * 0.45f + 0.3f + light + (HashUnit(x, y, seed + 1) - 0.5f) * 0.3f;
            c.Set(x, y, Ramp(ramp, t));
        }
    }
    return c;
}

// The array behind a namespace-scope initializer_list lives as long as the list itself, so passing
// it to the painters by value is valid at any time.
constexpr std::initializer_list<Rgba8> kSlateRamp = {C(0x464955), C(0x525562), C(0x5e616f), C(0x6a6d7c),
                                                     C(0x777a89)};
constexpr Rgba8 kSlateJoint = C(0x22232a);
constexpr std::initializer_list<Rgba8> kCaveMossRamp = {C(0x2f5424), C(0x3c6a2c), C(0x4b7e34), C(0x5d923e)};

// Cave moss over cobbled slate, in patches that also fill the joints.
PixelCanvas MossSlateTop(std::uint32_t seed) {
    PixelCanvas c = Cobbles(seed, kSlateRamp, kSlateJoint);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float n = ValueNoise(static_cast<float>(x), static_cast<float>(y), 5.0f, seed + 2);
            if (n > 0.6f) {
                // Moss gets lighter towards the heart of a patch: at n = 0.65 the first term is
                // 0.1, at n = 0.8 it is 0.4, and the hash adds up to 0.35 of grain.
                const float t = (n - 0.6f) * 2.0f + HashUnit(x, y, seed + 3) * 0.35f;
                c.Set(x, y, Ramp(kCaveMossRamp, t));
            } else if (n > 0.55f && HashUnit(x, y, seed + 4) < 0.5f) {
                c.Set(x, y, C(0x2f5424)); // the ragged edge of a patch
            }
        }
    }
    Specks(c, C(0x7aa84e), 4, 1, seed + 5);
    return c;
}

PixelCanvas MossSlateSide(std::uint32_t seed) {
    // The cap depth starts at 2 here, not at the default 3, and the strands below begin at row 2
    // to match. Even where the cap is at its thinnest, a strand hangs from it without a gap.
    PixelCanvas c = CapOver(MossSlateTop(seed), Cobbles(seed + 1, kSlateRamp, kSlateJoint), seed, 2);
    // Strands of moss hanging down over the cobbles.
    ArtRandom r(seed + 6);
    for (int i = 0; i < 4; ++i) {
        const int x = r.Range(0, N - 1);
        const int length = r.Range(3, 7);
        for (int y = 2; y < 2 + length; ++y) {
            // The last pixel of a strand, at row 1 + length, is darker and gives it a tip.
            c.Set(x, y, y == 1 + length ? C(0x2f5424) : C(0x3c6a2c));
        }
    }
    return c;
}

// Slate laid in courses, with flecks of copper, gold and a sea-green gem.
PixelCanvas OreSlate(std::uint32_t seed, bool top) {
    PixelCanvas c = Tile();
    NoiseFill(c, {C(0x535a70), C(0x5e657c), C(0x697088), C(0x747b94)}, seed, 4.0f, 0.45f);
    // The top's slabs are twice as deep, with their joints off the middle.
    const int course = top ? 8 : 4;
    // Joints a shade under the stone: the slate reads as laid courses without going dark.
    const Rgba8 joint = C(0x3f4354);
    const int offset = top ? 3 : 0;
    ArtRandom r(seed + 1);
    // Starting one course above the offset fills the strip over the first joint. For the top the
    // courses start at -5, 3 and 11, and the one at -5 supplies rows 0 to 2. For the side they
    // start at -4, 0, 4, 8 and 12; the first shows nothing but still uses random draws, so
    // skipping it would change the others.
    for (int y0 = offset - course; y0 < N; y0 += course) {
        if (y0 >= 0) {
            for (int x = 0; x < N; ++x) {
                c.Set(x, y0, joint);
            }
        }
        // Each stone of the course a little lighter or darker than its neighbours.
        int x = -r.Range(0, 4);
        while (x < N) {
            const int width = top ? r.Range(8, 11) : r.Range(5, 8);
            const float shade = 0.9f + static_cast<float>(r.Range(0, 20)) / 100.0f;
            for (int dx = 0; dx < width; ++dx) {
                for (int dy = 1; dy < course; ++dy) {
                    // Stones may begin left of the tile or above it and end past it, so pixels
                    // outside must be skipped before Get reads them.
                    if (x + dx >= 0 && x + dx < N && y0 + dy >= 0 && y0 + dy < N) {
                        const Rgba8 p = c.Get(x + dx, y0 + dy);
                        // The first row under a joint is 12 percent brighter, as if light caught
                        // the stone's upper edge.
                        c.Set(x + dx, y0 + dy, Shade(p, dy == 1 ? shade * 1.12f : shade));
                    }
                }
            }
            // Starts at the first row that is both below the horizontal joint and inside the tile:
            // for y0 = -5 that is dy = 5, which is row 0.
            for (int dy = std::max(1, -y0); dy < course && y0 + dy < N; ++dy) {
                c.Set(x + width, y0 + dy, joint);
            }
            // The extra 1 steps over the joint column just drawn, so the next stone does not paint
            // on it.
            x += width + 1;
        }
    }
    struct Ore {
        Rgba8 dark, light;
    };
    const Ore ores[] = {{C(0xb0643a), C(0xe59a62)}, {C(0xc9a23e), C(0xffe68a)}, {C(0x2f9e92), C(0x7ff0e0)}};
    for (int i = 0; i < 4; ++i) {
        // Four flecks share three ores, so the fourth repeats the first pair of colours.
        const Ore& ore = ores[i % 3];
        // One fleck in each quarter, clear of the middle.
        const int x = (i % 2) * 8 + r.Range(1, 4), y = (i / 2) * 8 + r.Range(1, 4);
        c.Set(x, y, ore.dark);
        c.Set(x + 1, y, ore.light);
        c.Set(x + 1, y + 1, ore.dark);
        if (r.Chance(0.5f)) {
            c.Set(x, y + 1, ore.light);
        }
    }
    return c;
}

// For materials without a direction. The three faces are separate copies, so PaintBlockFaces can
// bevel each on its own.
BlockFaces Same(PixelCanvas tile) {
    return {tile, tile, tile};
}

BlockFaces Paint(BlockArt kind) {
    // One seed per kind, so kinds differ and each is stable.
    const auto seed = 0x51ed27u + static_cast<std::uint32_t>(kind) * 7919u;
    switch (kind) {
    case BlockArt::Clay:
        return Same(Clay(seed));
    case BlockArt::Dirt:
        return Same(DirtTile(seed));
    case BlockArt::Grass: {
        // The same canvas serves as the top face and as the cap of the side, so the grass that
        // hangs over the edge has the same colours and grain.
        PixelCanvas top = GrassTop(seed);
        return {top, CappedSide(top, seed + 1), DirtTile(seed + 2)};
    }
    case BlockArt::Gravel:
        return Same(Gravel(seed));
    case BlockArt::Sand:
        return Same(Sand(seed));
    case BlockArt::Basalt:
        return {BasaltTop(seed), BasaltSide(seed + 1), BasaltTop(seed + 2)};
    case BlockArt::Blackstone:
        return {Blackstone(seed, true), Blackstone(seed + 1, false), Blackstone(seed + 2, true)};
    case BlockArt::BlueIce:
        return Same(Ice(seed, {C(0x3f74d6), C(0x4a80de), C(0x568ce6), C(0x6498ec)}, C(0xb4d4ff), 4));
    case BlockArt::Deepslate:
        return {Deepslate(seed, true), Deepslate(seed + 1, false), Deepslate(seed + 2, true)};
    case BlockArt::FrostedIce:
        return Same(FrostedIce(seed));
    case BlockArt::Lava:
        return Same(Lava(seed));
    case BlockArt::Magma:
        return Same(Magma(seed));
    case BlockArt::Moss:
        return Same(Moss(seed));
    case BlockArt::NetherQuartz:
        return {NetherQuartz(seed, true), NetherQuartz(seed + 1, false), NetherQuartz(seed + 2, true)};
    case BlockArt::Netherrack:
        return Same(Netherrack(seed));
    case BlockArt::PackedIce:
        return Same(Ice(seed, {C(0x86aee4), C(0x8fb6e8), C(0x99bfec), C(0xa3c7f0)}, C(0xd4e6fa), 2));
    case BlockArt::RootedDirt:
        return Same(RootedDirt(seed));
    case BlockArt::Sandstone:
        return {SandstoneTop(seed), SandstoneSide(seed + 1), SandstoneTop(seed + 2)};
    case BlockArt::SnowGrass: {
        PixelCanvas top = SnowTile(seed);
        return {top, CappedSide(top, seed + 1), DirtTile(seed + 2)};
    }
    case BlockArt::Snow:
        return Same(SnowTile(seed));
    case BlockArt::Soulsand:
        return Same(Soulsand(seed));
    case BlockArt::Stone:
        return Same(StoneTile(seed));
    case BlockArt::Water:
        return Same(Water(seed));
    case BlockArt::ShoreSand:
        return {ShoreSandTop(seed), CapOver(ShoreSandTop(seed), SeaStone(seed + 1, false), seed + 1),
                SeaStone(seed + 2, true)};
    case BlockArt::SeaStone:
        return {SeaStone(seed, true), SeaStone(seed + 1, false), SeaStone(seed + 2, true)};
    case BlockArt::ReefStone:
        return {ReefStone(seed, true), ReefStone(seed + 1, false), SeaStone(seed + 2, true)};
    case BlockArt::MossSlate:
        return {MossSlateTop(seed), MossSlateSide(seed + 1), Cobbles(seed + 2, kSlateRamp, kSlateJoint)};
    case BlockArt::OreSlate:
        return {OreSlate(seed, true), OreSlate(seed + 1, false), OreSlate(seed + 2, true)};
    }
    // Reached just for a value that is not one of the enumerators handled above. Leaving out a
    // default label lets compilers that check enum switches point out a kind that was forgotten.
    return Same(StoneTile(seed));
}

} // namespace

// The span refers to a constant with static storage, so callers may keep it.
std::span<const BlockArt> AllBlockArts() {
    return kAll;
}

// The value is used as an index without a range check, so it must be a real enumerator. The view
// points at a string literal and stays valid.
std::string_view BlockArtName(BlockArt kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

// A linear search for the exact, case-sensitive name; an unknown or empty name gives nullopt.
std::optional<BlockArt> BlockArtFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return kAll[i];
        }
    }
    return std::nullopt;
}

// Repaints from scratch on each call and gives the same pixels for the same kind, so a caller that
// needs them often should keep the result.
BlockFaces PaintBlockFaces(BlockArt kind) {
    BlockFaces faces = Paint(kind);
    // Water and lava are liquids: no cut edges.
    if (kind != BlockArt::Water && kind != BlockArt::Lava) {
        Bevel(faces.top, 1.08f, 0.84f);
        Bevel(faces.side, 1.08f, 0.84f);
        Bevel(faces.bottom, 1.08f, 0.84f);
    }
    return faces;
}

// The cells run top, side, bottom, side. MakeBlockCube picks the first three by these same
// offsets.
PixelCanvas PaintBlockStrip(BlockArt kind) {
    const BlockFaces faces = PaintBlockFaces(kind);
    PixelCanvas strip(kBlockStripWidth, kBlockTile, {0, 0, 0, 255});
    strip.Blit(faces.top, 0, 0);
    strip.Blit(faces.side, kBlockTile, 0);
    strip.Blit(faces.bottom, 2 * kBlockTile, 0);
    strip.Blit(faces.side, 3 * kBlockTile, 0);
    return strip;
}

namespace {

// A face of a loose block: the kind's own face cut as a dressed panel, with a
// dark edge, a raised bevel and a sunken middle, so a block that lies on the
// level as an obstacle never reads as the ground of the same kind beneath it.
PixelCanvas ObstacleFace(const PixelCanvas& face) {
    PixelCanvas c = face;
    const int n = kBlockTile;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Rgba8 p = face.Get(x, y);
            const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            // The limits of n - 2 leave the corners where a lit and a shaded line meet, such as
            // (1, 14), to the shaded side.
            const bool lit = !edge && (x == 1 || y == 1) && x < n - 2 && y < n - 2;
            const bool shaded = !edge && (x == n - 2 || y == n - 2);
            const bool middle = x >= 4 && y >= 4 && x < n - 4 && y < n - 4;
            const bool middleLit = x >= 4 && y >= 4 && x < n - 4 && y < n - 4 && (x == n - 5 || y == n - 5);
            const bool middleShaded = middle && (x == 4 || y == 4);
            // Going inwards along the middle row of a 16-pixel face, the factors are 0.42 at x =
            // 0, 1.35 at 1, none at 2 and 3, 0.5 at 4, 0.6 from 5 to 10, 1.2 at 11, none at 12 and
            // 13, 0.68 at 14 and 0.42 at 15. The light is reversed on the inner square, dark at
            // upper left and bright at lower right, which makes it look sunken. The order of the
            // tests matters: pixel (4, 11) fits both inner rims and takes the dark one.
            float f = 1.0f;
            if (edge) {
                f = 0.42f;
            } else if (lit) {
                f = 1.35f;
            } else if (shaded) {
                f = 0.68f;
            } else if (middleShaded) {
                f = 0.5f;
            } else if (middleLit) {
                f = 1.2f;
            } else if (middle) {
                f = 0.6f;
            }
            c.Set(x, y, Shade(p, f));
        }
    }
    return c;
}

} // namespace

PixelCanvas PaintObstacleStrip(BlockArt kind) {
    // These faces already carry the bevel from PaintBlockFaces, except for water and lava, and the
    // panel's factors multiply on top of it.
    const BlockFaces faces = PaintBlockFaces(kind);
    // Every face the same dressed panel: a loose block has no grass top.
    const PixelCanvas top = ObstacleFace(faces.top);
    const PixelCanvas side = ObstacleFace(faces.side);
    // Same cell order as PaintBlockStrip, so the one cube mesh fits both kinds of strip.
    PixelCanvas strip(kBlockStripWidth, kBlockTile, {0, 0, 0, 255});
    strip.Blit(top, 0, 0);
    strip.Blit(side, kBlockTile, 0);
    strip.Blit(ObstacleFace(faces.bottom), 2 * kBlockTile, 0);
    strip.Blit(side, 3 * kBlockTile, 0);
    return strip;
}

// Lava and magma have values of their own, with lava's the stronger; other kinds get a
// default-constructed BlockLook.
BlockLook BlockLookOf(BlockArt kind) {
    switch (kind) {
    case BlockArt::Lava:
        return {{0.55f, 0.22f, 0.04f, 1.0f}};
    case BlockArt::Magma:
        return {{0.22f, 0.07f, 0.02f, 1.0f}};
    default:
        return {};
    }
}

Mesh MakeBlockCube() {
    const UvRect top = PixelRect(kBlockStripWidth, kBlockTile, 0, 0, kBlockTile, kBlockTile);
    const UvRect side = PixelRect(kBlockStripWidth, kBlockTile, kBlockTile, 0, kBlockTile, kBlockTile);
    const UvRect bottom = PixelRect(kBlockStripWidth, kBlockTile, 2 * kBlockTile, 0, kBlockTile, kBlockTile);
    // The side cell goes on all six faces first, then the two vertical directions are replaced,
    // which leaves the four walls sharing one picture.
    BoxUvs uvs = BoxUvs::All(side);
    uvs.Set(BoxFace::PosY, top).Set(BoxFace::NegY, bottom);
    MeshBuilder b;
    // A unit cube centred on the origin, so a model's position is the middle of the block and not
    // its corner.
    b.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), uvs);
    return b.Build("BlockCube");
}

} // namespace Tolvane::Scripts::Presentation::Looks
