/*
 * Paints small pixel-art textures in code and builds the box meshes that sample them, for the
 * machines and props of a cell-based scene. The painters and mesh builders share no mutable state;
 * what ties them together is tile coordinates. A painter puts a tile at some (column, row) of its
 * sheet, and the matching mesh asks for the same tile, often a crop of it, so moving or repainting
 * a tile means changing both sides. Meshes are mostly laid out in a cell from -0.5 to 0.5 at 16
 * pixels per unit, which makes 0.0625 one pixel. Noise seeds are constants, not taken from a clock
 * or counter.
 */
#include "game/presentation/looks/ObjectArt.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>

namespace Tolvane::Scripts::Presentation::Looks {

namespace {

// Many literals below (rows 6 to 15, columns 7 and 8, sizes such as 0.4375) assume 16, so changing
// this alone would misplace the drawings and crops.
constexpr int T = 16;         // tile size
// Tiles are placed as far as column 3, and the rotator arrows cover x 32 to 63, so the sheet has
// to be at least 64 pixels wide.
constexpr int A = kAtlasSize; // atlas size

constexpr Rgba8 Rgb(std::uint32_t rgb) {
    return Rgba8FromHex(rgb);
}

// The uv of pixel rectangle (x, y, w, h) inside tile (col, row) of an atlas.
UvRect Tile(int col, int row, int x = 0, int y = 0, int w = T, int h = T) {
    // Tile indices become sheet pixels before the uv conversion: Tile(1, 0, 12, 0, 4, 16) covers x
    // 28 to 31 and y 0 to 15.
    return PixelRect(A, A, col * T + x, row * T + y, w, h);
}

// Blends smooth value noise with a per-pixel hash and turns the result into a colour from the
// ramp. The weights, 1 - grain and grain, add up to one, so t stays between its two inputs.
// Sampling uses canvas coordinates, not offsets from x0 and y0, so moving the rectangle changes
// its pattern as well.
void Noise(PixelCanvas& c, int x0, int y0, int w, int h, std::initializer_list<Rgba8> ramp,
           std::uint32_t seed, float cell = 3.0f, float grain = 0.5f) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const float t =
                ValueNoise(static_cast<float>(x), static_cast<float>(y), cell, seed) * (1.0f - grain) +
                HashUnit(x, y, seed + 77) * grain;
            c.Set(x, y, Ramp(ramp, t));
        }
    }
}

// Draws a one-pixel border that lies inside the rectangle, hence the - 1 on the far edges. Width
// and height must be at least 1. It overwrites what is there, so callers fill first and outline
// afterwards.
void Outline(PixelCanvas& c, int x, int y, int w, int h, Rgba8 color) {
    for (int i = x; i < x + w; ++i) {
        c.Set(i, y, color);
        c.Set(i, y + h - 1, color);
    }
    for (int j = y; j < y + h; ++j) {
        c.Set(x, j, color);
        c.Set(x + w - 1, j, color);
    }
}

// Horizontal planks `plank` rows high with dark seams and a little grain.
void Planks(PixelCanvas& c, int x0, int y0, int w, int h, Rgba8 base, int plank, std::uint32_t seed) {
    for (int y = y0; y < y0 + h; ++y) {
        // Counting from y0 keeps the seams fixed to the rectangle wherever it lies; plank must not
        // be zero, as it divides here and in the seam test.
        const int row = (y - y0) / plank;
        // One brightness per plank, centred on 1: a hash of 0.5 gives 0.92 + 0.08 = 1.0.
        const float rowShade = 0.92f + 0.16f * HashUnit(row, 0, seed);
        for (int x = x0; x < x0 + w; ++x) {
            // Dividing x by 3 gives three neighbouring pixels the same hash, which makes short
            // horizontal grain streaks instead of single specks.
            float f = rowShade * (0.94f + 0.12f * HashUnit(x / 3, y, seed + 1));
            // The last pixel row of a plank is the seam. It replaces the grain factor instead of
            // multiplying it, so seams come out evenly dark; with plank = 4 they fall on rows 3,
            // 7, 11 and 15.
            if ((y - y0) % plank == plank - 1) {
                f = 0.62f;
            }
            c.Set(x, y, Shade(base, f));
        }
        // A knot or two.
        if (HashUnit(row, 5, seed) < 0.5f) {
            // This runs on each pixel row, not once per plank, and has to. With plank = 4 the knot
            // sits on the plank's second row; the pass for the first row stamps it, the second
            // row's fill erases it, and the same pass then stamps it again.
            c.Set(x0 + static_cast<int>(HashUnit(row, 9, seed) * static_cast<float>(w)),
                  y0 + row * plank + plank / 2 - 1, Shade(base, 0.7f));
        }
    }
}

// Two pixels on a diagonal: a highlight, and a darker shade of it below and to the right as its
// shadow.
void Rivet(PixelCanvas& c, int x, int y, Rgba8 light) {
    c.Set(x, y, light);
    c.Set(x + 1, y + 1, Shade(light, 0.55f));
}

// ---------------------------------------------------------------------------
// Pistons

struct PistonColors {
    // The palette fills these by position and they share one type, so reordering them would still
    // compile and silently swap colours.
    Rgba8 body, frame, accent, plate, face;
};

// Normal leaves the switch and uses the return after it, so a value without a case of its own also
// gets the normal palette.
PistonColors PistonPalette(PistonStyle style) {
    switch (style) {
    case PistonStyle::Sticky:
        return {Rgb(0x707478), Rgb(0x3a3c40), Rgb(0x5aa83c), Rgb(0xa8844c), Rgb(0x64b848)};
    case PistonStyle::Double:
        return {Rgb(0x6c6e74), Rgb(0x38393e), Rgb(0xc8743a), Rgb(0x9c7444), Rgb(0xb08a52)};
    case PistonStyle::Normal:
        break;
    }
    return {Rgb(0x72757a), Rgb(0x3b3d42), Rgb(0x8a8d94), Rgb(0xb08a50), Rgb(0xb8925a)};
}

// A side of the whole piston cell, plate edge on top (rows 0..3).
PixelCanvas PistonSide(PistonStyle style, std::uint32_t seed) {
    const PistonColors p = PistonPalette(style);
    PixelCanvas c(T, T, p.body);
    // The body starts on row 4; rows 0 to 3 are left for the plate edge, and MakePistonBody and
    // MakePistonPlate split the tile at that same row.
    Noise(c, 0, 4, T, 12, {Shade(p.body, 0.88f), p.body, Shade(p.body, 1.08f)}, seed, 4.0f, 0.4f);
    Outline(c, 0, 4, T, 12, p.frame);
    c.FillRect(1, 9, T - 2, 2, style == PistonStyle::Normal ? Shade(p.body, 0.8f) : p.accent);
    Rivet(c, 2, 6, Rgb(0xb4b6bc));
    Rivet(c, 12, 6, Rgb(0xb4b6bc));
    Rivet(c, 2, 12, Rgb(0xb4b6bc));
    Rivet(c, 12, 12, Rgb(0xb4b6bc));
    // A chevron pointing at the head, so the facing reads from the sides and the top too.
    const Rgba8 chevron = style == PistonStyle::Normal ? Rgb(0xe8d070) : p.accent;
    // The tip is columns 7 and 8 on row 5, and the arms reach columns 5 and 10 on row 7. The
    // shadow lies one row lower, ending on row 8 just above the stripe that begins on row 9.
    for (int i = 0; i < 3; ++i) {
        c.Set(7 - i, 5 + i, chevron);
        c.Set(8 + i, 5 + i, chevron);
        c.Set(7 - i, 6 + i, Shade(chevron, 0.6f));
        c.Set(8 + i, 6 + i, Shade(chevron, 0.6f));
    }
    // Plate edge: planks seen end-on.
    Planks(c, 0, 0, T, 4, p.plate, 4, seed + 3);
    // Covers the seam that Planks left on row 3 with a darker line that separates plate from body.
    c.FillRect(0, 3, T, 1, Shade(p.plate, 0.55f));
    if (style == PistonStyle::Sticky) {
        // Slime wraps the whole head and drips down over the body's edge, so a
        // sticky piston reads as sticky from every side, not only from its face.
        Noise(c, 0, 0, T, 4, {Shade(p.face, 0.8f), p.face, Shade(p.face, 1.12f)}, seed + 9, 3.0f, 0.35f);
        // Noise has just repainted rows 0 to 3, including the wooden divider, so the line is drawn
        // again in the slime colour.
        c.FillRect(0, 3, T, 1, Shade(p.face, 0.62f));
        for (int x = 0; x < T; ++x) {
            const float drip = HashUnit(x, 2, seed);
            // Turns a column's hash into a drip length: 0.2 gives none, 0.5 one pixel, 0.75 two
            // and 0.95 three.
            const int length = drip < 0.3f ? 0 : drip < 0.7f ? 1 : drip < 0.9f ? 2 : 3;
            for (int k = 0; k < length; ++k) {
                // Drips start on row 4, so they belong to the crop used by the body mesh, not the
                // plate. The last pixel of a drip is darker: a length of 2 puts shade 0.9 on row 4
                // and 0.7 on row 5.
                c.Set(x, 4 + k, Shade(p.face, k + 1 == length ? 0.7f : 0.9f));
            }
        }
        c.Set(3, 1, Rgb(0xc4f4a8));
        c.Set(4, 1, Rgb(0xc4f4a8));
        c.Set(11, 1, Rgb(0xa8e88c));
    }
    return c;
}

// Paints the rear tile, which MakeDoublePistonBack also uses for its own rear face, so a change
// here shows on both meshes.
PixelCanvas PistonBack(PistonStyle style, std::uint32_t seed) {
    const PistonColors p = PistonPalette(style);
    PixelCanvas c(T, T, p.body);
    Noise(c, 0, 0, T, T, {Shade(p.body, 0.85f), Shade(p.body, 0.95f), p.body}, seed, 4.0f, 0.4f);
    Outline(c, 0, 0, T, T, p.frame);
    // Cross brace and bolt.
    for (int i = 2; i < T - 2; ++i) {
        c.Set(i, i, Shade(p.body, 0.7f));
        c.Set(T - 1 - i, i, Shade(p.body, 0.7f));
    }
    // Drawn after the brace because it covers the point where the two diagonals cross.
    c.FillRect(6, 6, 4, 4, p.frame);
    c.FillRect(7, 7, 2, 2, style == PistonStyle::Normal ? Rgb(0xa8aab0) : p.accent);
    return c;
}

// Paints the body's front, the face that meets the plate. The dark centre is 4 × 4 pixels, the
// same as the 0.25-unit cross-section built by MakePoleSegment, so the two should be resized
// together.
PixelCanvas PistonFrontInner(PistonStyle style) {
    const PistonColors p = PistonPalette(style);
    PixelCanvas c(T, T, Shade(p.body, 0.5f));
    Outline(c, 0, 0, T, T, p.frame);
    Outline(c, 1, 1, T - 2, T - 2, Shade(p.body, 0.65f));
    c.FillRect(6, 6, 4, 4, Rgb(0x141416));
    Outline(c, 5, 5, 6, 6, Shade(p.body, 0.35f));
    return c;
}

// The canvas starts without a colour, and both branches fill the whole tile before adding details.
// The border takes the plate colour, not the face colour, so it matches the plate's sides even on
// a slime face.
PixelCanvas PistonPlateFace(PistonStyle style, std::uint32_t seed) {
    const PistonColors p = PistonPalette(style);
    PixelCanvas c(T, T);
    if (style == PistonStyle::Sticky) {
        Noise(c, 0, 0, T, T, {Shade(p.face, 0.78f), Shade(p.face, 0.9f), p.face, Shade(p.face, 1.15f)}, seed,
              4.0f, 0.3f);
        // Glossy highlights.
        c.FillRect(3, 3, 3, 1, Rgb(0xc4f4a8));
        c.Set(3, 4, Rgb(0xc4f4a8));
        c.FillRect(10, 11, 2, 1, Rgb(0xa8e88c));
    } else {
        Planks(c, 0, 0, T, T, p.face, 4, seed);
        c.FillRect(6, 6, 4, 4, Rgb(0x8c8e96));
        Outline(c, 6, 6, 4, 4, Rgb(0x4a4c52));
    }
    Outline(c, 0, 0, T, T, Shade(p.plate, 0.5f));
    return c;
}

PixelCanvas PistonPlateBack(PistonStyle style, std::uint32_t seed) {
    const PistonColors p = PistonPalette(style);
    PixelCanvas c(T, T);
    Planks(c, 0, 0, T, T, Shade(p.plate, 0.8f), 4, seed);
    Outline(c, 0, 0, T, T, Shade(p.plate, 0.45f));
    // A dark mount with a lighter centre of 4 × 4 pixels, again the width of the pole that meets
    // it.
    c.FillRect(5, 5, 6, 6, Rgb(0x5a5c62));
    c.FillRect(6, 6, 4, 4, Rgb(0x8a8c92));
    return c;
}

PixelCanvas Pole() {
    PixelCanvas c(T, T);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            // Light, two middle tones, then dark, repeating every four pixels, so a
            // four-pixel-wide crop holds one full cycle and looks rounded.
            const int band = x % 4;
            const Rgba8 col = band == 0 ? Rgb(0xd2d4da) : band == 3 ? Rgb(0x84868e) : Rgb(0xaeb0b8);
            c.Set(x, y, y % 8 == 7 ? Shade(col, 0.8f) : col);
        }
    }
    return c;
}

// Fills the full 16 rows with body, unlike PistonSide, because the mesh that uses it is a whole
// cube with no plate.
PixelCanvas DoubleBackSide(std::uint32_t seed) {
    const PistonColors p = PistonPalette(PistonStyle::Double);
    PixelCanvas c(T, T, p.body);
    Noise(c, 0, 0, T, T, {Shade(p.body, 0.88f), p.body, Shade(p.body, 1.06f)}, seed, 4.0f, 0.4f);
    Outline(c, 0, 0, T, T, p.frame);
    c.FillRect(1, 7, T - 2, 2, p.accent);
    Rivet(c, 2, 2, Rgb(0xb4b6bc));
    Rivet(c, 12, 2, Rgb(0xb4b6bc));
    Rivet(c, 2, 12, Rgb(0xb4b6bc));
    Rivet(c, 12, 12, Rgb(0xb4b6bc));
    return c;
}

PixelCanvas DoubleBackFront() {
    const PistonColors p = PistonPalette(PistonStyle::Double);
    PixelCanvas c(T, T, Shade(p.body, 0.7f));
    Outline(c, 0, 0, T, T, p.frame);
    // Nested squares, largest first, as the smaller one has to cover the middle of the larger.
    c.FillRect(4, 4, 8, 8, p.accent);
    c.FillRect(6, 6, 4, 4, Shade(p.accent, 0.6f));
    return c;
}

// ---------------------------------------------------------------------------
// Shared mesh helpers

BoxUvs Faces(const UvRect& side, const UvRect& top, const UvRect& bottom) {
    // The side rectangle goes on all faces first and the top and bottom then replace two of them;
    // the other way round, All would wipe them out.
    BoxUvs uvs = BoxUvs::All(side);
    uvs.Set(BoxFace::PosY, top).Set(BoxFace::NegY, bottom);
    return uvs;
}

// Takes degrees. A positive angle turns +Z toward +X, so 90 moves a part from the front to the +X
// side.
glm::mat4 RotY(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

} // namespace

PixelCanvas PaintPistonAtlas(PistonStyle style) {
    // The step of 131 keeps the styles' seeds apart: the largest offset added further down is 9
    // for the slime plus 77 inside Noise, 86 in total.
    const auto seed = 0x9151u + static_cast<std::uint32_t>(style) * 131u;
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    const PixelCanvas side = PistonSide(style, seed);
    // One painted side is stored in four quarter turns, so the plate edge ends up at the top,
    // right, bottom and left in turn. The body and plate crops rely on that order.
    for (int r = 0; r < 4; ++r) {
        atlas.Blit(side.Rotated(r), r * T, 0);
    }
    atlas.Blit(PistonBack(style, seed + 1), 0, T);
    atlas.Blit(PistonFrontInner(style), T, T);
    atlas.Blit(PistonPlateFace(style, seed + 2), 2 * T, T);
    atlas.Blit(PistonPlateBack(style, seed + 3), 3 * T, T);
    atlas.Blit(Pole(), 0, 2 * T);
    // The double-back tiles are painted for each style, always in the Double palette, so the sheet
    // has the same layout whichever style is asked for.
    atlas.Blit(DoubleBackSide(seed + 4), T, 2 * T);
    atlas.Blit(DoubleBackFront(), 2 * T, 2 * T);
    return atlas;
}

Mesh MakePistonBody() {
    // Side tiles: (0,0) plate edge on top, (1,0) on the right, (2,0) at the
    // bottom, (3,0) on the left; each face takes the body's twelve pixels.
    BoxUvs uvs;
    // The crops leave out the plate's four pixels wherever the rotation put them: columns 0 to 11
    // of the tile turned right, columns 4 to 15 of the one turned left.
    uvs.Set(BoxFace::PosY, Tile(0, 0, 0, 4, T, 12))
        .Set(BoxFace::PosX, Tile(1, 0, 0, 0, 12, T))
        .Set(BoxFace::NegY, Tile(2, 0, 0, 0, T, 12))
        .Set(BoxFace::NegX, Tile(3, 0, 4, 0, 12, T))
        .Set(BoxFace::PosZ, Tile(1, 1))
        .Set(BoxFace::NegZ, Tile(0, 1));
    MeshBuilder b;
    // Twelve pixels at 16 per unit are 0.75 units, so the art is undistorted when kPistonBodyFront
    // is 0.25; another value stretches it.
    b.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, kPistonBodyFront}, uvs);
    return b.Build("PistonBody");
}

Mesh MakePistonPlate() {
    BoxUvs uvs;
    // Takes the four-pixel strips that MakePistonBody leaves out, such as columns 12 to 15 on +X
    // and rows 12 to 15 on the underside, so slime and planks meet the body's edge in the right
    // place.
    uvs.Set(BoxFace::PosY, Tile(0, 0, 0, 0, T, 4))
        .Set(BoxFace::PosX, Tile(1, 0, 12, 0, 4, T))
        .Set(BoxFace::NegY, Tile(2, 0, 0, 12, T, 4))
        .Set(BoxFace::NegX, Tile(3, 0, 0, 0, 4, T))
        .Set(BoxFace::PosZ, Tile(2, 1))
        .Set(BoxFace::NegZ, Tile(3, 1));
    MeshBuilder b;
    // Starts exactly where the body ends, so at rest the two boxes meet without gap or overlap and
    // together fill the cell.
    b.AddBox({-0.5f, -0.5f, kPistonBodyFront}, {0.5f, 0.5f, 0.5f}, uvs);
    return b.Build("PistonPlate");
}

Mesh MakePoleSegment(float length) {
    // Converts the length to texture pixels, at least 1 so that a very short pole still has a
    // non-empty crop. A length of 0.75 gives 12.
    const int px = std::max(1, static_cast<int>(std::lround(length * 16.0f)));
    // The crop stops at the tile's 16 pixels so it can't run into the neighbouring tile; a length
    // of 2 gives 32 pixels, is cut to 16 and so appears stretched.
    BoxUvs uvs = BoxUvs::All(Tile(0, 2, 0, 0, std::min(px, T), 4));
    uvs.Set(BoxFace::PosZ, Tile(0, 2, 0, 0, 4, 4)).Set(BoxFace::NegZ, Tile(0, 2, 0, 0, 4, 4));
    // The top and bottom faces run the pole's length along the tile's rows, whereas the X faces
    // run it along the columns, hence the swapped width and height.
    uvs.Set(BoxFace::PosY, Tile(0, 2, 0, 0, 4, std::min(px, T)))
        .Set(BoxFace::NegY, Tile(0, 2, 0, 0, 4, std::min(px, T)));
    MeshBuilder b;
    // The origin is the front end, and the pole extends backwards from it to -length.
    b.AddBox({-0.125f, -0.125f, -length}, {0.125f, 0.125f, 0.0f}, uvs);
    return b.Build("PistonPole");
}

Mesh MakeDoublePistonBack() {
    BoxUvs uvs = BoxUvs::All(Tile(1, 2));
    // Needs a sheet from PaintPistonAtlas: the front is the tile kept for double pistons, the rear
    // is the ordinary piston back.
    uvs.Set(BoxFace::PosZ, Tile(2, 2)).Set(BoxFace::NegZ, Tile(0, 1));
    MeshBuilder b;
    b.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), uvs);
    return b.Build("DoublePistonBack");
}

// ---------------------------------------------------------------------------
// Rotator

// Two arrows chasing each other round a ring, clockwise in the picture (its
// top is the cell's front, its right the cell's right, as seen from above), on
// a clear ground. 32 × 32, so the heads read at phone size.
constexpr int kArrowsSize = 2 * T;

PixelCanvas TurnArrows(Rgba8 fill) {
    const int n = kArrowsSize;
    PixelCanvas c(n, n, {0, 0, 0, 0});
    constexpr float kPi = 3.14159265f;
    const float centre = static_cast<float>(n) / 2.0f;
    // The widest part of a head reaches radius 10.5 + 5.5 = 16, exactly half the 32-pixel picture;
    // a larger ring or head would be cut off at the border.
    const float ring = 10.5f, shaft = 2.0f, headHalf = 5.5f;
    const auto inArrow = [&](int x, int y) {
        // Measures from the pixel's centre. The middle of the picture lies between pixels, so the
        // shape stays symmetric and dx and dy are never both zero.
        const float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Image rows run down, so a growing angle runs clockwise on the picture.
        const float a = std::atan2(dy, dx) * 180.0f / kPi;
        // The two starts are half a turn apart. An arrow spans 105 + 42 = 147 degrees, which
        // leaves a gap of 33 before the next one begins.
        for (const float start : {-160.0f, 20.0f}) {
            float along = a - start;
            // Brings the angle measured from the arrow's tail into 0 to 360: at a = -170 and start
            // = -160, the difference of -10 becomes 350, which lies outside the arrow.
            while (along < 0.0f) {
                along += 360.0f;
            }
            if (along < 105.0f && std::abs(r - ring) <= shaft) {
                return true; // the shaft
            }
            const float head = along - 105.0f;
            // The half-width shrinks evenly from 5.5 to nothing over 42 degrees, so halfway, at
            // 21, it is 2.75.
            if (head >= 0.0f && head < 42.0f && std::abs(r - ring) <= headHalf * (1.0f - head / 42.0f)) {
                return true; // the head, narrowing toward its tip
            }
        }
        return false;
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (inArrow(x, y)) {
                c.Set(x, y, fill);
            }
        }
    }
    // A dark edge keeps the arrows readable on the brass and on the stone.
    PixelCanvas edged = c;
    // Reads from c and writes to the copy. Testing the copy instead would let freshly drawn edge
    // pixels count as arrow and spread the outline across the picture.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (c.Get(x, y).a != 0) {
                continue;
            }
            bool near = false;
            for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // The bounds test comes first, so pixels outside the picture are not read.
                near = near || (c.Contains(x + ox, y + oy) && c.Get(x + ox, y + oy).a != 0);
            }
            if (near) {
                edged.Set(x, y, Rgb(0x1c1a18));
            }
        }
    }
    return edged;
}

PixelCanvas PaintRotatorAtlas(TurnArt turn) {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    const bool clockwise = turn == TurnArt::Clockwise;
    const Rgba8 stone = Rgb(0x5e6066), trim = clockwise ? Rgb(0xc27a3e) : Rgb(0x3a86c8), dark = Rgb(0x33343a);
    // (0,0) side; the base uses the bottom ten rows.
    PixelCanvas side(T, T);
    Noise(side, 0, 0, T, T, {Shade(stone, 0.85f), stone, Shade(stone, 1.1f)}, 0x70a1u, 3.0f, 0.5f);
    // The border encloses rows 6 to 15, the ten rows MakeRotatorBase uses for a base that is 0.625
    // units high.
    Outline(side, 0, 6, T, 10, dark);
    side.FillRect(0, 6, 3, 10, trim);
    side.FillRect(T - 3, 6, 3, 10, trim);
    side.FillRect(0, 6, T, 1, Shade(trim, 0.8f));
    atlas.Blit(side, 0, 0);
    // (1,0) front: the side with an arrow pointing out of the cell.
    PixelCanvas front = side;
    front.FillRect(5, 10, 6, 2, Rgb(0xf0d060));
    front.FillRect(6, 12, 4, 1, Rgb(0xf0d060));
    front.FillRect(7, 13, 2, 1, Rgb(0xf0d060));
    atlas.Blit(front, T, 0);
    // (2,0) top: a turntable ring, and a chevron on the front edge (top of the tile).
    PixelCanvas top(T, T);
    Noise(top, 0, 0, T, T, {Shade(stone, 0.85f), stone, Shade(stone, 1.1f)}, 0x70a2u, 3.0f, 0.5f);
    Outline(top, 0, 0, T, T, dark);
    Outline(top, 2, 2, T - 4, T - 4, trim);
    // A solid triangle 2, 4 and 6 pixels wide on rows 0 to 2. It is drawn after both outlines
    // because it crosses them.
    for (int i = 0; i < 3; ++i) {
        top.FillRect(7 - i, i, 2 + 2 * i, 1, Rgb(0xf0d060));
    }
    atlas.Blit(top, 2 * T, 0);
    // (3,0) bottom.
    PixelCanvas bottom(T, T, Shade(stone, 0.7f));
    Outline(bottom, 0, 0, T, T, dark);
    atlas.Blit(bottom, 3 * T, 0);
    // (0,1) cog faces: brass with a bright hub; (1,1) cog edges.
    PixelCanvas brass(T, T);
    Noise(brass, 0, 0, T, T, {Rgb(0xa8782c), Rgb(0xc08c34), Rgb(0xd4a244), Rgb(0xe6b858)}, 0x70a3u, 3.0f,
          0.4f);
    brass.FillRect(6, 6, 4, 4, Rgb(0x6a4818));
    brass.FillRect(7, 7, 2, 2, Rgb(0xf4d488));
    atlas.Blit(brass, 0, T);
    PixelCanvas edge(T, T);
    for (int y = 0; y < T; ++y) {
        // Along the rows the pattern is light, two middle tones, dark, which gives the cog edges a
        // bevelled look.
        for (int x = 0; x < T; ++x) {
            edge.Set(x, y, y % 4 == 0 ? Rgb(0xf0c870) : (y % 4 == 3 ? Rgb(0x8a6224) : Rgb(0xc08c34)));
        }
    }
    atlas.Blit(edge, T, T);
    // (2,1)..(3,2) the turn arrows; the anticlockwise ones are the mirror picture.
    const PixelCanvas arrows = TurnArrows(clockwise ? Rgb(0xffc030) : Rgb(0x58d8ff));
    // The sheet starts opaque black, so this 2 × 2 tile area is cleared first; that keeps the
    // ground between the arrows transparent.
    atlas.FillRect(2 * T, T, kArrowsSize, kArrowsSize, {0, 0, 0, 0});
    atlas.Blit(clockwise ? arrows : arrows.MirroredX(), 2 * T, T);
    return atlas;
}

Mesh MakeRotatorBase() {
    // The side crop skips the top six rows: 10 pixels match the height from -0.5 to 0.125.
    BoxUvs uvs = BoxUvs::All(Tile(0, 0, 0, 6, T, 10));
    uvs.Set(BoxFace::PosZ, Tile(1, 0, 0, 6, T, 10))
        .Set(BoxFace::PosY, Tile(2, 0))
        .Set(BoxFace::NegY, Tile(3, 0));
    MeshBuilder b;
    b.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.125f, 0.5f}, uvs);
    return b.Build("RotatorBase");
}

Mesh MakeRotatorCogs() {
    const BoxUvs uvs = Faces(Tile(1, 1, 0, 0, T, 2), Tile(0, 1), Tile(0, 1));
    const BoxUvs toothUvs = Faces(Tile(1, 1, 0, 0, 2, 2), Tile(0, 1, 0, 0, 2, 2), Tile(0, 1, 0, 0, 2, 2));
    MeshBuilder b;
    // Hub: two squares at 45 degrees make an octagon.
    b.AddBox({-0.25f, 0.125f, -0.25f}, {0.25f, 0.25f, 0.25f}, uvs);
    // Pulled in by 0.0001 at top and bottom, so its flat faces do not share a plane with the first
    // square's and flicker against them.
    b.AddBox({-0.25f, 0.1251f, -0.25f}, {0.25f, 0.2499f, 0.25f}, uvs, RotY(45.0f));
    for (int k = 0; k < 8; ++k) {
        // The squares' corners point at multiples of 45 degrees, so the 22.5 offset puts teeth in
        // the notches between them. A notch is about 0.27 from the axis and a tooth starts at
        // 0.22, so no gap shows.
        b.AddBox({-0.055f, 0.125f, 0.22f}, {0.055f, 0.25f, 0.36f}, toothUvs,
                 RotY(22.5f + 45.0f * static_cast<float>(k)));
    }
    // Axle cap.
    b.AddBox({-0.0625f, 0.25f, -0.0625f}, {0.0625f, 0.3125f, 0.0625f}, toothUvs);
    return b.Build("RotatorCogs");
}

Mesh MakeRotatorArrows() {
    MeshBuilder b;
    // Floats 0.01 above the axle cap, whose top is at 0.3125, so the cap does not poke through.
    // The half-size of 0.46 stays inside the cell.
    const float y = 0.3125f + 0.01f, h = 0.46f;
    // As the target marker: lies flat, the tile's top toward +Z.
    b.AddQuad({-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}, Tile(2, 1, 0, 0, kArrowsSize, kArrowsSize));
    return b.Build("RotatorArrows");
}

// ---------------------------------------------------------------------------
// Belt

PixelCanvas PaintBeltFrameAtlas() {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    PixelCanvas side(T, T);
    Noise(side, 0, 0, T, T, {Rgb(0x585a60), Rgb(0x64666c), Rgb(0x6e7076)}, 0xbe17u, 3.0f, 0.4f);
    // Dark squares on columns 1, 5, 9 and 13, each with one lit corner. They begin on row 1
    // because the outline takes row 0.
    for (int x = 1; x < T; x += 4) {
        side.FillRect(x, 1, 2, 2, Rgb(0x2a2b2f));
        side.Set(x, 1, Rgb(0x9a9ca2));
    }
    Outline(side, 0, 0, T, T, Rgb(0x303236));
    atlas.Blit(side, 0, 0);
    PixelCanvas rail(T, T, Rgb(0xd0a830));
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            // Points with the same x + y share a colour, which gives diagonal stripes three pixels
            // wide.
            if (((x + y) / 3) % 2 == 0) {
                rail.Set(x, y, Rgb(0x2c2c30));
            }
        }
    }
    atlas.Blit(rail, T, 0);
    return atlas;
}

// Returns a single tile, not a sheet, so its uv coordinates can run over the full 0 to 1 range and
// the picture can repeat along the belt.
PixelCanvas PaintBeltSurface() {
    PixelCanvas c(T, T);
    Noise(c, 0, 0, T, T, {Rgb(0x26272b), Rgb(0x2c2d32), Rgb(0x323338)}, 0xbe18u, 2.0f, 0.6f);
    // Two chevrons pointing to the top of the tile (+Z on the belt), tiling vertically.
    for (int k = 0; k < 2; ++k) {
        // The chevrons start on rows 2 and 10. That spacing is half the tile, so the distance
        // stays 8 across the seam when the tile repeats.
        const int y0 = 2 + 8 * k;
        for (int i = 0; i < 4; ++i) {
            c.Set(7 - i, y0 + i, Rgb(0xf2c838));
            c.Set(8 + i, y0 + i, Rgb(0xf2c838));
            c.Set(7 - i, y0 + i + 1, Rgb(0xb88e1c));
            c.Set(8 + i, y0 + i + 1, Rgb(0xb88e1c));
        }
    }
    for (int y = 0; y < T; ++y) {
        c.Set(0, y, Rgb(0x18181b));
        c.Set(T - 1, y, Rgb(0x18181b));
    }
    return c;
}

Mesh MakeBeltFrame() {
    const BoxUvs uvs = Faces(Tile(0, 0, 0, 0, T, 2), Tile(1, 0, 0, 0, 1, T), Tile(0, 0));
    MeshBuilder b;
    // A rail one pixel wide on either side, twice kFloorThickness high, so it stands above the
    // belt, which is one thickness high.
    b.AddBox({-0.5f, -0.5f, -0.5f}, {-0.4375f, -0.5f + 2.0f * kFloorThickness, 0.5f}, uvs);
    b.AddBox({0.4375f, -0.5f, -0.5f}, {0.5f, -0.5f + 2.0f * kFloorThickness, 0.5f}, uvs);
    return b.Build("BeltFrame");
}

Mesh MakeBeltSurface() {
    // Sizes are given relative to the 16-pixel belt texture; Tile would scale them for the atlas
    // and pick the wrong area. The thin sides use a single pixel row.
    BoxUvs uvs = BoxUvs::All(PixelRect(T, T, 0, 0, T, 1));
    uvs.Set(BoxFace::PosY, UvRect{{0.0f, 0.0f}, {1.0f, 1.0f}});
    MeshBuilder b;
    // Fills exactly the width between the inner faces of the two rails at ±0.4375.
    b.AddBox({-0.4375f, -0.5f, -0.5f}, {0.4375f, -0.5f + kFloorThickness, 0.5f}, uvs);
    return b.Build("BeltSurface");
}

// ---------------------------------------------------------------------------
// Hole

PixelCanvas PaintHoleAtlas() {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    PixelCanvas rim(T, T);
    Noise(rim, 0, 0, T, T, {Rgb(0x5a5650), Rgb(0x67625b), Rgb(0x736e66)}, 0x401eu, 3.0f, 0.5f);
    for (int x = 0; x < T; x += 4) {
        rim.FillRect(x, 0, 1, T, Rgb(0x3e3a35));
    }
    Outline(rim, 0, 0, T, T, Rgb(0x35322e));
    atlas.Blit(rim, 0, 0);
    PixelCanvas wall(T, T);
    for (int y = 0; y < T; ++y) {
        // Falls from 1 on the top row to 1/16 on the last. Squaring it below makes the colour
        // darken quickly: on row 8 the blend weight is already 0.25.
        const float f = 1.0f - static_cast<float>(y) / static_cast<float>(T);
        for (int x = 0; x < T; ++x) {
            const Rgba8 base = Mix(Rgb(0x050506), Rgb(0x2a2622), f * f);
            // Brick joints: a line every fourth row, and uprights every eight pixels that shift by
            // four from course to course. Rows 0 to 3 have them at x = 0 and 8, rows 4 to 7 at x =
            // 4 and 12.
            wall.Set(x, y, (y % 4 == 0 || (x + (y / 4) * 4) % 8 == 0) ? Shade(base, 0.6f) : base);
        }
    }
    atlas.Blit(wall, T, 0);
    return atlas;
}

Mesh MakeHoleRim() {
    const BoxUvs uvs = Faces(Tile(0, 0, 0, 0, T, 1), Tile(0, 0), Tile(0, 0));
    // The opening's half-width of 0.375 must equal the one in MakeHoleShaft, or the rim and the
    // shaft walls would not line up.
    const float top = -0.5f + kFloorThickness, inner = 0.375f;
    MeshBuilder b;
    // Two strips run the full width and the other two fit between them, so no boxes overlap at the
    // corners.
    b.AddBox({-0.5f, -0.5f, inner}, {0.5f, top, 0.5f}, uvs);
    b.AddBox({-0.5f, -0.5f, -0.5f}, {0.5f, top, -inner}, uvs);
    b.AddBox({-0.5f, -0.5f, -inner}, {-inner, top, inner}, uvs);
    b.AddBox({inner, -0.5f, -inner}, {0.5f, top, inner}, uvs);
    return b.Build("HoleRim");
}

Mesh MakeHoleShaft() {
    const BoxUvs uvs = BoxUvs::All(Tile(1, 0));
    MeshBuilder b;
    // Builds walls to be seen from within, from the cell's bottom down one unit. The top stays
    // open to look into, and the bottom is left out too, where the wall tile has faded almost to
    // black.
    b.AddInsideBox({-0.375f, -1.5f, -0.375f}, {0.375f, -0.5f, 0.375f}, uvs, glm::vec4(1.0f),
                   SkipFace(BoxFace::PosY) | SkipFace(BoxFace::NegY));
    return b.Build("HoleShaft");
}

// ---------------------------------------------------------------------------
// Elevator and pull-up

PixelCanvas PaintElevatorAtlas() {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    PixelCanvas frame(T, T);
    Planks(frame, 0, 0, T, T, Rgb(0x8a6a42), 4, 0xe1e7u);
    Outline(frame, 0, 0, T, T, Rgb(0x4a4c52));
    Outline(frame, 1, 1, T - 2, T - 2, Rgb(0x6e7076));
    atlas.Blit(frame, 0, 0);
    // (0,1) the front, toward the cell it lifts into: an arrow up over a
    // hazard band, so the facing reads from the side it works on.
    PixelCanvas front = frame;
    for (int i = 0; i < 4; ++i) {
        // The arrow head widens from 2 to 8 pixels over rows 2 to 5, and the four-pixel stem
        // continues from row 6 to row 10.
        front.FillRect(7 - i, 2 + i, 2 + 2 * i, 1, Rgb(0xf0d060));
    }
    front.FillRect(6, 6, 4, 5, Rgb(0xf0d060));
    for (int x = 1; x < T - 1; ++x) {
        // Stripes change every two columns on rows 12 to 14, staying clear of the outer frame line
        // on row 15.
        front.FillRect(x, 12, 1, 3, ((x / 2) % 2 == 0) ? Rgb(0xf0c030) : Rgb(0x26262a));
    }
    atlas.Blit(front, 0, T);
    PixelCanvas top(T, T, Rgb(0x3a3c42));
    for (int y = 1; y < T; y += 3) {
        top.FillRect(1, y, T - 2, 1, Rgb(0x7a7c84));
    }
    Outline(top, 0, 0, T, T, Rgb(0x4a4c52));
    atlas.Blit(top, T, 0);
    // (1,1) the top with a chevron toward the front edge (the tile's top).
    PixelCanvas topFront = top;
    for (int i = 0; i < 4; ++i) {
        // The strokes are two pixels wide and start together on columns 7 and 8; by the last step
        // they are at columns 4 to 5 and 10 to 11, so they stay symmetric.
        topFront.FillRect(7 - i, 2 + i, 2, 2, Rgb(0xf0d060));
        topFront.FillRect(7 + i, 2 + i, 2, 2, Rgb(0xf0d060));
    }
    atlas.Blit(topFront, T, T);
    PixelCanvas beam(T, T);
    Planks(beam, 0, 0, T, T, Rgb(0x6e5232), 4, 0xe1e8u);
    atlas.Blit(beam, 2 * T, 0);
    PixelCanvas rope(T, T);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            rope.Set(x, y, (x + y) % 3 == 0 ? Rgb(0x8c7450) : Rgb(0xb89c6c));
        }
    }
    atlas.Blit(rope, 3 * T, 0);
    return atlas;
}

Mesh MakeElevatorFrame() {
    BoxUvs uvs = Faces(Tile(0, 0), Tile(1, 1), Tile(1, 0));
    // The front replaces the plain side on +Z alone, the same direction in which MakeElevatorArm
    // reaches out.
    uvs.Set(BoxFace::PosZ, Tile(0, 1));
    MeshBuilder b;
    b.AddBox({-0.4375f, -0.5f, -0.4375f}, {0.4375f, 0.5f, 0.4375f}, uvs);
    return b.Build("ElevatorFrame");
}

Mesh MakeElevatorArm() {
    const BoxUvs beam = BoxUvs::All(Tile(2, 0, 0, 0, T, 2));
    const BoxUvs rope = BoxUvs::All(Tile(3, 0, 0, 0, 1, T));
    const BoxUvs wheel = Faces(Tile(1, 0, 0, 0, 4, 4), Tile(2, 0, 0, 0, 2, 2), Tile(2, 0, 0, 0, 2, 2));
    MeshBuilder b;
    // The beam starts at z = 0.3, inside the frame whose front is at 0.4375, so no gap shows, and
    // it reaches past the cell's edge at 0.5 to the middle of the next cell.
    b.AddBox({-0.09375f, 0.375f, 0.3f}, {0.09375f, 0.5f, 1.0f}, beam);
    b.AddBox({-0.0625f, 0.25f, 0.8125f}, {0.0625f, 0.375f, 0.9375f}, wheel);
    // Rope and wheel are both centred on z = 0.875, and the rope ends at y = 0.25, the wheel's
    // underside, so moving one means moving the other.
    b.AddBox({-0.02f, -0.5f, 0.855f}, {0.02f, 0.25f, 0.895f}, rope);
    return b.Build("ElevatorArm");
}

PixelCanvas PaintPullupAtlas() {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    PixelCanvas top(T, T);
    Planks(top, 0, 0, T, T, Rgb(0x9c7a4a), 4, 0x9011u);
    // One loop paints the same two-pixel stripes along all four edges of the tile.
    for (int i = 0; i < T; ++i) {
        const Rgba8 stripe = ((i / 2) % 2 == 0) ? Rgb(0xf0c030) : Rgb(0x26262a);
        top.Set(i, 0, stripe);
        top.Set(i, T - 1, stripe);
        top.Set(0, i, stripe);
        top.Set(T - 1, i, stripe);
    }
    atlas.Blit(top, 0, 0);
    PixelCanvas side(T, T);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            side.Set(x, y, ((x + y) / 2) % 2 == 0 ? Rgb(0xf0c030) : Rgb(0x26262a));
        }
    }
    atlas.Blit(side, T, 0);
    PixelCanvas chain(T, T);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            chain.Set(x, y, y % 4 < 2 ? Rgb(0xa8aab2) : Rgb(0x6a6c74));
        }
    }
    atlas.Blit(chain, 2 * T, 0);
    return atlas;
}

Mesh MakePullupPlatform() {
    const BoxUvs slab = Faces(Tile(1, 0, 0, 0, T, 1), Tile(0, 0), Tile(0, 0));
    const BoxUvs chain = BoxUvs::All(Tile(2, 0, 0, 0, 1, T));
    MeshBuilder b;
    b.AddBox({-0.4375f, -0.5f, -0.4375f}, {0.4375f, -0.5f + kFloorThickness, 0.4375f}, slab);
    // Four chains, set in from the slab's edge at 0.4375, run from the slab's upper surface to the
    // top of the cell.
    for (const float x : {-0.375f, 0.375f}) {
        for (const float z : {-0.375f, 0.375f}) {
            b.AddBox({x - 0.02f, -0.5f + kFloorThickness, z - 0.02f}, {x + 0.02f, 0.5f, z + 0.02f}, chain);
        }
    }
    return b.Build("PullupPlatform");
}

// ---------------------------------------------------------------------------
// Pot

PixelCanvas PaintPotAtlas() {
    PixelCanvas atlas(A, A, {0, 0, 0, 255});
    PixelCanvas side(T, T);
    Noise(side, 0, 0, T, T, {Rgb(0x9c4e2c), Rgb(0xac5a34), Rgb(0xb8643a), Rgb(0xc47044)}, 0x9077u, 3.0f,
          0.4f);
    // A dark band with a light zigzag, and a rim line.
    side.FillRect(0, 6, T, 4, Rgb(0x5a2c18));
    for (int x = 0; x < T; ++x) {
        // Steps between rows 7 and 8 every two columns, so a dark row of the band, 6 and 9,
        // remains above and below the zigzag.
        side.Set(x, 7 + (x % 4 < 2 ? 0 : 1), Rgb(0xe8b070));
    }
    side.FillRect(0, 1, T, 1, Rgb(0x7a3a20));
    side.FillRect(0, 14, T, 1, Rgb(0x7a3a20));
    atlas.Blit(side, 0, 0);
    PixelCanvas top(T, T, Rgb(0xb8643a));
    top.FillRect(3, 3, 10, 10, Rgb(0x3a2416));
    // The noise is one pixel smaller on each side than the dark square beneath it, which leaves a
    // shadow ring around the filling.
    Noise(top, 4, 4, 8, 8, {Rgb(0x2e1c10), Rgb(0x3e2818), Rgb(0x4e3420)}, 0x9078u, 2.0f, 0.6f);
    Outline(top, 0, 0, T, T, Rgb(0x7a3a20));
    atlas.Blit(top, T, 0);
    return atlas;
}

Mesh MakePotBody() {
    MeshBuilder b;
    // Stacked boxes, each taking its own rows of the side tile so the band
    // lines up around the pot.
    struct Ring {
        // Half-width and height range are in cell units, while row and rows select pixel rows of
        // the side tile.
        float half, y0, y1;
        int row, rows;
    };
    // Listed from the foot up, with each y1 equal to the next y0 so the pot has no gaps. Rows
    // follow height at 16 per unit: the belly is 0.4375 high and takes 7 rows, 6 to 12, which
    // include the whole zigzag band.
    const Ring rings[] = {
        {0.25f, -0.5f, -0.375f, 13, 2},    {0.3125f, -0.375f, 0.0625f, 6, 7}, {0.25f, 0.0625f, 0.1875f, 3, 2},
        {0.1875f, 0.1875f, 0.3125f, 1, 2}, {0.25f, 0.3125f, 0.375f, 0, 1},
    };
    for (const Ring& r : rings) {
        const BoxUvs uvs = Faces(Tile(0, 0, 0, r.row, T, r.rows), Tile(1, 0), Tile(0, 0, 0, 15, T, 1));
        b.AddBox({-r.half, r.y0, -r.half}, {r.half, r.y1, r.half}, uvs);
    }
    return b.Build("PotBody");
}

// ---------------------------------------------------------------------------
// Target

PixelCanvas PaintTargetAtlas() {
    // Starts transparent, unlike the other sheets here, because the marker needs clear space
    // between its rings.
    PixelCanvas atlas(A, A, {0, 0, 0, 0});
    // (0,0) marker: red and white square rings, clear between them.
    PixelCanvas marker(T, T, {0, 0, 0, 0});
    Outline(marker, 0, 0, T, T, Rgb(0xd8342c));
    Outline(marker, 1, 1, T - 2, T - 2, Rgb(0xe84a3a));
    Outline(marker, 4, 4, T - 8, T - 8, Rgb(0xf4f0e8));
    marker.FillRect(7, 7, 2, 2, Rgb(0xd8342c));
    // The four corner pixels are set after the outlines, which would otherwise paint them red.
    for (const int k : {0, T - 1}) {
        marker.Set(k, k, Rgb(0xf4f0e8));
        marker.Set(k, T - 1 - k, Rgb(0xf4f0e8));
    }
    atlas.Blit(marker, 0, 0);
    // (1,0) flag cloth.
    PixelCanvas cloth(T, T, Rgb(0xc8282a));
    Noise(cloth, 0, 0, T, T, {Rgb(0xb02022), Rgb(0xc8282a), Rgb(0xd83434)}, 0x7a66u, 4.0f, 0.2f);
    // A 4 × 6 and a 6 × 4 rectangle overlap into a disc with clipped corners, on rows 5 to 10,
    // inside the crop that MakeFlagCloth uses.
    cloth.FillRect(6, 5, 4, 6, Rgb(0xf4d040));
    cloth.FillRect(5, 6, 6, 4, Rgb(0xf4d040));
    cloth.FillRect(7, 7, 2, 2, Rgb(0xfff0a0));
    atlas.Blit(cloth, T, 0);
    // (2,0) pole.
    PixelCanvas pole(T, T);
    for (int y = 0; y < T; ++y) {
        for (int x = 0; x < T; ++x) {
            pole.Set(x, y, x % 2 == 0 ? Rgb(0xc8a470) : Rgb(0x9a7a48));
        }
    }
    atlas.Blit(pole, 2 * T, 0);
    // (3,0) pointer.
    PixelCanvas pointer(T, T, Rgb(0xffd43a));
    Outline(pointer, 0, 0, T, T, Rgb(0xe89a18));
    pointer.FillRect(2, 2, 3, 3, Rgb(0xfff4b0));
    atlas.Blit(pointer, 3 * T, 0);
    return atlas;
}

Mesh MakeTargetMarker() {
    MeshBuilder b;
    // Raised by 0.02 so the quad does not lie in the same plane as the cell's bottom.
    const float y = -0.5f + 0.02f;
    // Lies on the floor; seen from above, the tile's top toward +Z.
    b.AddQuad({-0.5f, y, -0.5f}, {-0.5f, y, 0.5f}, {0.5f, y, 0.5f}, {0.5f, y, -0.5f}, Tile(0, 0));
    return b.Build("TargetMarker");
}

Mesh MakeFlagPole() {
    MeshBuilder b;
    // Stands on its origin, from y = 0 to 1, instead of being centred on it.
    b.AddBox({-0.03125f, 0.0f, -0.03125f}, {0.03125f, 1.0f, 0.03125f}, BoxUvs::All(Tile(2, 0, 0, 0, 1, T)));
    return b.Build("FlagPole");
}

Mesh MakeFlagCloth() {
    BoxUvs uvs = BoxUvs::All(Tile(1, 0, 0, 0, T, 1));
    uvs.Set(BoxFace::NegZ, Tile(1, 0, 0, 2, T, 10)).Set(BoxFace::PosZ, Tile(1, 0, 0, 2, T, 10));
    MeshBuilder b;
    // The origin is on the pole's axis at the cloth's top edge. The cloth begins at x = 0.03125,
    // the pole's half-thickness, so the two touch, and it hangs down 0.3125 units.
    b.AddBox({0.03125f, -0.3125f, -0.015f}, {0.5f, 0.0f, 0.015f}, uvs);
    return b.Build("FlagCloth");
}

Mesh MakePointer() {
    const BoxUvs uvs = BoxUvs::All(Tile(3, 0, 1, 1, 8, 8));
    MeshBuilder b;
    const float d = 0.05f;
    // Four stacked boxes form an arrow pointing down: a stem, then steps 0.375, 0.25 and 0.125
    // wide, with the tip at y = 0. The origin is therefore the point being indicated.
    b.AddBox({-0.0625f, 0.24f, -d}, {0.0625f, 0.5f, d}, uvs);
    b.AddBox({-0.1875f, 0.16f, -d}, {0.1875f, 0.24f, d}, uvs);
    b.AddBox({-0.125f, 0.08f, -d}, {0.125f, 0.16f, d}, uvs);
    b.AddBox({-0.0625f, 0.0f, -d}, {0.0625f, 0.08f, d}, uvs);
    return b.Build("Pointer");
}

// ---------------------------------------------------------------------------
// Chest

PixelCanvas PaintChestAtlas(ChestArt art) {
    const bool golden = art == ChestArt::Golden;
    const Rgba8 wood = golden ? Rgb(0x7a3c2c) : Rgb(0x9a6a3a);
    const Rgba8 band = golden ? Rgb(0xe8b830) : Rgb(0x4a4a50);
    const Rgba8 bandLight = golden ? Rgb(0xfff080) : Rgb(0x8a8a92);
    const Rgba8 inside = Rgb(0x2a1a10);
    const std::uint32_t seed = golden ? 0xc4e5u : 0xc4e6u;
    PixelCanvas atlas(A, A, {0, 0, 0, 255});

    // Returns a fresh plank tile each time, so metalwork drawn on one face does not carry over to
    // another.
    auto woodTile = [&](std::uint32_t s) {
        PixelCanvas t(T, T);
        Planks(t, 0, 0, T, T, wood, 4, s);
        return t;
    };
    auto bandEdges = [&](PixelCanvas& t, int y0, int rows) {
        // Metal corners along the left and right edges of the used area.
        t.FillRect(1, y0, 2, rows, band);
        // Covers columns 13 and 14, the last two that the chest meshes sample, as their crops run
        // from column 1 to column 14.
        t.FillRect(T - 3, y0, 2, rows, band);
        t.FillRect(1, y0, 1, rows, bandLight);
        Outline(t, 1, y0, T - 2, rows, Shade(band, 0.7f));
    };
    // Body faces use rows 6..15 (ten pixels tall), columns 1..14.
    for (int k = 0; k < 3; ++k) {
        PixelCanvas t = woodTile(seed + static_cast<std::uint32_t>(k));
        bandEdges(t, 6, 10);
        if (golden) {
            // Painted before the lock plate, which covers the middle of this strip on the front.
            t.FillRect(1, 10, T - 2, 1, band);
        }
        if (k == 0) {
            // The front: a lock plate with its keyhole under the latch.
            t.FillRect(5, 8, 6, 5, bandLight);
            Outline(t, 5, 8, 6, 5, Shade(band, 0.6f));
            // A 2 × 2 hole, with one pixel two rows below its top as the keyhole's slot.
            t.FillRect(7, 9, 2, 2, Rgb(0x141416));
            t.Set(7, 11, Rgb(0x141416));
        } else if (k == 2) {
            // The back: two dark hinge straps down from the lid.
            for (const int x : {4, 10}) {
                t.FillRect(x, 6, 2, 5, Shade(band, 0.55f));
                t.Set(x, 9, bandLight);
            }
        }
        atlas.Blit(t, k * T, 0);
    }
    PixelCanvas bottom = woodTile(seed + 5);
    atlas.Blit(bottom, 3 * T, 0);
    // Lid top (14 × 14 used), lid front/sides/back (rows 0..3 used).
    PixelCanvas lidTop = woodTile(seed + 6);
    lidTop.FillRect(1, 4, T - 2, 2, band);
    lidTop.FillRect(1, 10, T - 2, 2, band);
    lidTop.FillRect(1, 4, T - 2, 1, bandLight);
    lidTop.FillRect(1, 10, T - 2, 1, bandLight);
    Outline(lidTop, 1, 1, T - 2, T - 2, Shade(band, 0.7f));
    atlas.Blit(lidTop, 0, T);
    // Tile 1 is the lid's front, and tile 2 serves both sides and the back. The bands cover four
    // rows, the lid's 0.25 units of height.
    for (int k = 1; k < 3; ++k) {
        PixelCanvas t = woodTile(seed + 6 + static_cast<std::uint32_t>(k));
        bandEdges(t, 0, 4);
        atlas.Blit(t, k * T, T);
    }
    atlas.Blit(PixelCanvas(T, T, inside), 3 * T, T);
    // Latch.
    PixelCanvas latch(T, T, golden ? Rgb(0xf4d040) : Rgb(0xb8bac0));
    Outline(latch, 0, 0, T, T, golden ? Rgb(0x9a7010) : Rgb(0x5a5c62));
    latch.FillRect(6, 6, 4, 5, Rgb(0x202024));
    atlas.Blit(latch, 0, 2 * T);
    return atlas;
}

Mesh MakeChestBody() {
    BoxUvs uvs;
    // Crops are 14 pixels wide and 10 high, matching a box of 0.875 by 0.625 units. The upward
    // face uses the dark interior tile, which shows once the lid is raised.
    uvs.Set(BoxFace::PosZ, Tile(0, 0, 1, 6, 14, 10))
        .Set(BoxFace::PosX, Tile(1, 0, 1, 6, 14, 10))
        .Set(BoxFace::NegX, Tile(1, 0, 1, 6, 14, 10))
        .Set(BoxFace::NegZ, Tile(2, 0, 1, 6, 14, 10))
        .Set(BoxFace::NegY, Tile(3, 0, 1, 1, 14, 14))
        .Set(BoxFace::PosY, Tile(3, 1, 1, 1, 14, 14));
    MeshBuilder b;
    b.AddBox({-0.4375f, -0.5f, -0.4375f}, {0.4375f, 0.125f, 0.4375f}, uvs);
    return b.Build("ChestBody");
}

Mesh MakeChestLid() {
    BoxUvs uvs;
    uvs.Set(BoxFace::PosY, Tile(0, 1, 1, 1, 14, 14))
        .Set(BoxFace::PosZ, Tile(1, 1, 1, 0, 14, 4))
        .Set(BoxFace::PosX, Tile(2, 1, 1, 0, 14, 4))
        .Set(BoxFace::NegX, Tile(2, 1, 1, 0, 14, 4))
        .Set(BoxFace::NegZ, Tile(2, 1, 1, 0, 14, 4))
        .Set(BoxFace::NegY, Tile(3, 1, 1, 1, 14, 14));
    MeshBuilder b;
    // The origin lies on the lid's lower back edge, so a rotation about local X swings it like a
    // hinge. Placed at (0, 0.125, -0.4375) in the body's space, it covers the body exactly, since
    // both are 0.875 deep.
    b.AddBox({-0.4375f, 0.0f, 0.0f}, {0.4375f, 0.25f, 0.875f}, uvs);
    // The latch hangs over the front of the body.
    b.AddBox({-0.0625f, -0.125f, 0.875f}, {0.0625f, 0.0625f, 0.9375f}, BoxUvs::All(Tile(0, 2, 4, 4, 8, 8)));
    return b.Build("ChestLid");
}

} // namespace Tolvane::Scripts::Presentation::Looks
