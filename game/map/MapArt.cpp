/*
 * Paints the map screens' sprites in code, from three sources: rows of letters coloured through
 * one palette, pixel loops on a canvas, and the engine's ready-made rounded panels, frames and
 * discs. Sprites that depend on a biome take their colours from one table and pass through a
 * name-keyed cache, so a biome's picture is painted on first request and shared afterwards. The
 * other sprites sit in function-local statics, painted on the first call and handed out again on
 * later ones. On the canvases painted here y grows downwards, so row 0 is the top.
 */
#include "game/map/MapArt.h"

#include "engine/render/art/PixelCanvas.h"
#include "engine/ui/art/UiSpriteArt.h"

#include <map>
#include <string>

namespace Tolvane::Scripts::Map::Art {

namespace EArt = Engine::UI::Art;
using Engine::Render::Rgba8;
using Engine::Render::Art::ArtRandom;
using Engine::Render::Art::PixelCanvas;
using Engine::UI::SpritePtr;
using Enums::BiomeType;

namespace {

// Each letter stands for one opaque colour, and a capital is the darker shade of its small letter,
// as R is to r. The blank used in the drawings has no entry. The vector is filled during static
// initialisation, so the sprite functions that read it must not be called from another file's
// static initialisers, which may run first.
const std::vector<std::pair<char, Rgba8>> kPalette = {
    {'k', Rgba8{26, 22, 30, 255}},   {'w', Rgba8{255, 255, 255, 255}}, {'g', Rgba8{160, 160, 170, 255}},
    {'d', Rgba8{96, 96, 108, 255}},  {'y', Rgba8{255, 214, 90, 255}},  {'o', Rgba8{201, 140, 30, 255}},
    {'r', Rgba8{214, 40, 36, 255}},  {'R', Rgba8{140, 20, 20, 255}},   {'b', Rgba8{120, 84, 52, 255}},
    {'B', Rgba8{82, 56, 34, 255}},   {'s', Rgba8{230, 184, 140, 255}}, {'c', Rgba8{64, 170, 220, 255}},
    {'C', Rgba8{36, 100, 170, 255}}, {'n', Rgba8{60, 130, 60, 255}},   {'p', Rgba8{170, 150, 110, 255}},
    {'P', Rgba8{120, 104, 74, 255}}, {'l', Rgba8{110, 110, 120, 255}}, {'L', Rgba8{70, 70, 80, 255}},
};

SpritePtr FromRows(const std::vector<std::string>& rows, const std::string& name) {
    return EArt::SpriteFromCanvas(EArt::CanvasFromRows(rows, kPalette), name);
}

// Blends each channel, alpha included, from a at t = 0 to b at t = 1. The fraction is cut off
// rather than rounded: 0 towards 255 at 0.25 gives 63.75, stored as 63. Keep t between 0 and 1,
// since a float outside the byte's range has no defined conversion.
Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// Sprites are made once per biome and kept for the run.
template <class Paint> SpritePtr Cached(const std::string& name, Paint paint) {
    // Every lambda has its own type, so each painter that calls this gets its own template
    // instance and with it its own map. The name only has to tell biomes apart within one painter.
    static std::map<std::string, SpritePtr> cache;
    auto found = cache.find(name);
    if (found != cache.end()) {
        return found->second;
    }
    // The picture is painted before anything is stored: if the painter throws, no entry is left
    // behind and the next call tries again.
    SpritePtr sprite = paint();
    cache.emplace(name, sprite);
    return sprite;
}

// Appends the enum's number, so MarkerSky with value 3 becomes MarkerSky3. The same text serves as
// the cache key and as the sprite's name.
std::string Key(const char* what, BiomeType biome) {
    return std::string(what) + std::to_string(static_cast<int>(biome));
}

// A disc mask of diameter d: whether the pixel lies inside.
bool InDisc(int x, int y, int d) {
    // Distances run from the pixel's centre, hence the added half. With d = 24 the radius is 12:
    // pixel (0, 11) gives 132.25 + 0.25 = 132.5 against 144 and lies inside, while the corner (0,
    // 0) gives 264.5 and lies outside.
    const float r = static_cast<float>(d) * 0.5f;
    const float dx = static_cast<float>(x) + 0.5f - r;
    const float dy = static_cast<float>(y) + 0.5f - r;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

// The colours are filled in by position, in the order BiomeColours declares its fields. Reordering
// those fields would still compile and silently swap colours here.
BiomeColours ColoursOf(BiomeType biome) {
    switch (biome) {
    case BiomeType::Plains:
        return {{120, 190, 250, 255}, {196, 232, 255, 255}, {98, 176, 66, 255}, {112, 78, 50, 255},
                {70, 112, 52, 255},   {150, 206, 104, 255}, {122, 214, 84, 255}};
    case BiomeType::Desert:
        return {{250, 196, 120, 255}, {255, 236, 186, 255}, {226, 196, 120, 255}, {176, 132, 76, 255},
                {146, 104, 58, 255},  {236, 200, 130, 255}, {250, 184, 64, 255}};
    // Here ground is the blue of the water and groundDark a pale sand, so groundDark is the deeper
    // layer and not necessarily the darker colour.
    case BiomeType::Ocean:
        return {{110, 180, 240, 255}, {200, 236, 250, 255}, {46, 130, 196, 255}, {230, 214, 160, 255},
                {34, 84, 130, 255},   {104, 184, 230, 255}, {80, 200, 240, 255}};
    case BiomeType::Snow:
        return {{150, 190, 230, 255}, {226, 238, 250, 255}, {238, 244, 250, 255}, {150, 170, 196, 255},
                {70, 96, 132, 255},   {196, 220, 244, 255}, {150, 220, 255, 255}};
    case BiomeType::Nether:
        return {{120, 30, 30, 255}, {220, 90, 40, 255}, {130, 40, 44, 255}, {70, 20, 24, 255},
                {96, 28, 30, 255},  {210, 90, 60, 255}, {255, 110, 50, 255}};
    case BiomeType::Caves:
        return {{40, 44, 60, 255}, {84, 90, 110, 255},   {80, 84, 96, 255},   {44, 46, 56, 255},
                {48, 52, 66, 255}, {120, 128, 150, 255}, {130, 220, 170, 255}};
    }
    // Reached only by a value outside the listed biomes. The call goes one level deep, because
    // Plains returns from the switch.
    return ColoursOf(BiomeType::Plains);
}

// Fills a disc row by row with a vertical blend and then sets specks in its upper part. Pixels
// outside the disc are never written, which gives the picture its round edge; its diameter of 24
// equals the hole in MarkerFrame.
SpritePtr MarkerSky(BiomeType biome) {
    return Cached(Key("MarkerSky", biome), [biome] {
        const BiomeColours c = ColoursOf(biome);
        constexpr int d = 24;
        PixelCanvas canvas(d, d);
        // The seed comes from the biome alone, so neither the time nor the order of calls enters
        // it. MarkerGround starts from another base number.
        ArtRandom random(7u + static_cast<unsigned>(biome));
        for (int y = 0; y < d; ++y) {
            // Dividing by d - 1 lets the blend reach both ends: row 0 is pure sky and row 23 pure
            // skyLow.
            const Rgba8 row = Mix(c.sky, c.skyLow, static_cast<float>(y) / (d - 1));
            for (int x = 0; x < d; ++x) {
                if (InDisc(x, y, d)) {
                    canvas.Set(x, y, row);
                }
            }
        }
        // A few specks: stars over the caves, embers in the nether, birds elsewhere.
        const Rgba8 speck = biome == BiomeType::Nether  ? Rgba8{255, 170, 60, 255}
                            : biome == BiomeType::Caves ? Rgba8{200, 230, 255, 255}
                                                        : Rgba8{255, 255, 255, 200};
        // Two draws may hit the same pixel, so fewer than five specks can show. The bounds 5 and
        // 18 lie equally far from the centre, and even (5, 4) is inside the disc, at 98.5 against
        // 144.
        for (int i = 0; i < 5; ++i) {
            const int x = random.Range(5, d - 6);
            const int y = random.Range(4, 10);
            if (InDisc(x, y, d)) {
                canvas.Set(x, y, speck);
            }
        }
        return EArt::SpriteFromCanvas(canvas, Key("MarkerSky", biome));
    });
}

// Paints the ground and the tower with the same disc size as MarkerSky, and leaves the pixels
// above them unwritten, so that the two pictures can be laid over each other.
SpritePtr MarkerGround(BiomeType biome) {
    return Cached(Key("MarkerGround", biome), [biome] {
        const BiomeColours c = ColoursOf(biome);
        constexpr int d = 24;
        PixelCanvas canvas(d, d);
        ArtRandom random(31u + static_cast<unsigned>(biome));
        // Rolling ground over the lower half of the disc, with a landmark block tower on it.
        for (int x = 0; x < d; ++x) {
            // The height steps every five columns, and columns 9 to 14 are raised by one pixel as
            // a mound for the tower. Columns 0 to 4 start at row 14, 5 to 8 at 15, 9 at 14, 10 to
            // 14 at 13, 15 to 19 at 15, and the rest at 14.
            const int top = 14 + (x / 5) % 2 - (x > 8 && x < 15 ? 1 : 0);
            for (int y = top; y < d; ++y) {
                if (!InDisc(x, y, d)) {
                    continue;
                }
                // The surface row has the full ground colour, the row below it an even blend, and
                // everything deeper groundDark. At column 12 these are row 13, row 14 and rows 15
                // onwards.
                Rgba8 colour =
                    y == top ? c.ground : (y < top + 2 ? Mix(c.ground, c.groundDark, 0.5f) : c.groundDark);
                // Drawn only for pixels inside the disc. Moving this above the disc test would use
                // up more random numbers and change the speckle of every biome.
                if (random.Chance(0.12f)) {
                    colour = Mix(colour, Rgba8{0, 0, 0, 255}, 0.15f);
                }
                canvas.Set(x, y, colour);
            }
        }
        // The tower is groundDark lightened by about a third, so it belongs to the biome yet
        // stands out from its ground.
        const Rgba8 tower = Mix(c.groundDark, Rgba8{230, 230, 230, 255}, 0.35f);
        // Covers rows 6 to 12 of columns 10 to 13 and so rests exactly on the mound, whose surface
        // there is row 13. A change to the ground height has to move the tower too.
        canvas.FillRect(10, 6, 4, 7, tower);
        // Painted after the tower because it overlaps the tower's top row, and one pixel wider on
        // both sides to form a ledge.
        canvas.FillRect(9, 5, 6, 2, Mix(tower, Rgba8{0, 0, 0, 255}, 0.2f));
        canvas.FillRect(11, 3, 2, 2, Rgba8{214, 40, 36, 255});
        canvas.FillRect(11, 9, 2, 3, Rgba8{40, 30, 30, 255});
        return EArt::SpriteFromCanvas(canvas, Key("MarkerGround", biome));
    });
}

// Derives the lighter and the darker shade from the panel colour, so a biome only has to supply
// that one. For Plains, (70, 112, 52) goes a quarter of the way to white and becomes (116, 147,
// 102).
SpritePtr PanelBackground(BiomeType biome) {
    return Cached(Key("PanelBackground", biome), [biome] {
        const BiomeColours c = ColoursOf(biome);
        return EArt::RoundedPanel({c.panel, Rgba8{16, 14, 18, 255},
                                   Mix(c.panel, Rgba8{255, 255, 255, 255}, 0.25f),
                                   Mix(c.panel, Rgba8{0, 0, 0, 255}, 0.35f), 4},
                                  Key("PanelBackground", biome));
    });
}

// Kept as a sprite of its own beside PanelBackground, so the rim colour comes from the table and
// not from the panel's shades.
SpritePtr PanelBorder(BiomeType biome) {
    return Cached(Key("PanelBorder", biome), [biome] {
        return EArt::RoundedFrame(ColoursOf(biome).panelRim, 4, 2, Key("PanelBorder", biome));
    });
}

// The first call paints both directions, whichever one is asked for, and later calls only choose
// between them.
SpritePtr Arrow(bool right) {
    static const SpritePtr left =
        FromRows({"                ", "      kk        ", "     kwk        ", "    kwwk        ",
                  "   kwwwkkkkkkk  ", "  kwwwwwwwwwwk  ", " kwwwwwwwwwwwk  ", "kwwwwwwwwwwwwk  ",
                  "kwwwwwwwwwwwwk  ", " kwwwwwwwwwwwk  ", "  kwwwwwwwwwwk  ", "   kwwwkkkkkkk  ",
                  "    kwwk        ", "     kwk        ", "      kk        ", "                "},
                 "ArrowLeft");
    // Written out as the mirror image of the left arrow, row by row. A change to one drawing needs
    // the mirrored change in the other.
    static const SpritePtr rightArrow = [] {
        auto canvas = EArt::CanvasFromRows(
            {"                ", "        kk      ", "        kwk     ", "        kwwk    ",
             "  kkkkkkkwwwk   ", "  kwwwwwwwwwwk  ", "  kwwwwwwwwwwwk ", "  kwwwwwwwwwwwwk",
             "  kwwwwwwwwwwwwk", "  kwwwwwwwwwwwk ", "  kwwwwwwwwwwk  ", "  kkkkkkkwwwk   ",
             "        kwwk    ", "        kwk     ", "        kk      ", "                "},
            kPalette);
        return EArt::SpriteFromCanvas(canvas, "ArrowRight");
    }();
    return right ? rightArrow : left;
}

// Builds a ring by subtracting smaller discs from a disc of 28. The hole measures 24, the diameter
// of the marker pictures it surrounds.
SpritePtr MarkerFrame() {
    static const SpritePtr sprite = [] {
        constexpr int d = 28;
        PixelCanvas canvas(d, d);
        for (int y = 0; y < d; ++y) {
            for (int x = 0; x < d; ++x) {
                // Moving the inner disc by 2 while taking 4 off its diameter keeps both centres
                // together. The ring is light in the upper half and darker below, as if lit from
                // above.
                if (InDisc(x, y, d) && !InDisc(x - 2, y - 2, d - 4)) {
                    canvas.Set(x, y, y < d / 2 ? Rgba8{250, 240, 214, 255} : Rgba8{200, 176, 130, 255});
                }
                // Runs second so that the outline replaces the outermost pixel of the ring. Along
                // row 14, column 0 is dark, column 1 light, and column 2 already belongs to the
                // hole.
                if (InDisc(x, y, d) && !InDisc(x - 1, y - 1, d - 2)) {
                    canvas.Set(x, y, Rgba8{26, 22, 30, 255});
                }
            }
        }
        return EArt::SpriteFromCanvas(canvas, "MarkerFrame");
    }();
    return sprite;
}

// The last two colours have zero alpha, where MarkerPlank passes a lighter and a darker wood tone.
SpritePtr ProgressTrack() {
    // Dark wood, so that the map's bars never read as the counters' slate.
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{62, 38, 20, 235}, Rgba8{52, 30, 14, 255}, Rgba8{0, 0, 0, 0}, Rgba8{0, 0, 0, 0}, 2},
        "ProgressTrack");
    return sprite;
}

// Its fill and dark tone are the palette's b and B written out as numbers, so editing the palette
// does not change the plank.
SpritePtr MarkerPlank() {
    static const SpritePtr sprite = EArt::RoundedPanel({Rgba8{120, 84, 52, 245}, Rgba8{52, 30, 14, 255},
                                                        Rgba8{160, 118, 76, 255}, Rgba8{82, 56, 34, 255}, 3},
                                                       "MarkerPlank");
    return sprite;
}

// The body turns from y to the darker o in its two lowest rows, which gives it a shaded bottom,
// and the k pixels in its middle form the keyhole.
SpritePtr LockIcon() {
    static const SpritePtr sprite =
        FromRows({"                ", "     kkkkkk     ", "    kggggggk    ", "   kgkkkkkkgk   ",
                  "   kgk    kgk   ", "   kgk    kgk   ", "  kkkkkkkkkkkk  ", "  kyyyyyyyyyyk  ",
                  "  kyyyyyyyyyyk  ", "  kyyyykkyyyyk  ", "  kyyyykkyyyyk  ", "  kooooooooook  ",
                  "  kooooooooook  ", "  kkkkkkkkkkkk  ", "                ", "                "},
                 "LockIcon");
    return sprite;
}

SpritePtr FlagIcon() {
    static const SpritePtr sprite =
        FromRows({"   kk           ", "   kwkkkkkkkk   ", "   kwrrrrrrrrk  ", "   kwrrrrrrrrrk ",
                  "   kwrrrrrrrrk  ", "   kwrrrrrrrk   ", "   kwkkkkkkk    ", "   kwk          ",
                  "   kwk          ", "   kwk          ", "   kwk          ", "   kwk          ",
                  "  kkwkk         ", " kgggggk        ", " kkkkkkk        ", "                "},
                 "FlagIcon");
    return sprite;
}

// The blade runs diagonally from the top right, with a w edge beside a g edge, and the guard in o
// crosses it at the lower left.
SpritePtr SwordIcon() {
    static const SpritePtr sprite =
        FromRows({"            kkk ", "           kwwk ", "          kwgk  ", "         kwgk   ",
                  "        kwgk    ", "       kwgk     ", "  kk  kwgk      ", "  kokkwgk       ",
                  "   kokgk        ", "    kokk        ", "   kbkok        ", "  kbk kok       ",
                  " kbk   kk       ", " kk             ", "                ", "                "},
                 "SwordIcon");
    return sprite;
}

// This drawing is 17 columns wide and not 16 like the other icons here, so new rows must have 17
// characters.
SpritePtr CheckIcon() {
    static const SpritePtr sprite =
        FromRows({"                 ", "             kk  ", "            kwwk ", "           kwwk  ",
                  "          kwwk   ", "  kk      kwwk   ", " kwwk    kwwk    ", "  kwwk  kwwk     ",
                  "   kwwkkwwk      ", "    kwwwwk       ", "     kwwk        ", "      kk         ",
                  "                 ", "                 ", "                 ", "                 "},
                 "CheckIcon");
    return sprite;
}

// Has no dark outline, unlike the icons: only the bottom row changes, to g, as the cloud's shaded
// underside.
SpritePtr Cloud() {
    static const SpritePtr sprite = FromRows(
        {"                ", "                ", "      wwww      ", "    wwwwwwww    ", "   wwwwwwwwww   ",
         "  wwwwwwwwwwwww ", " wwwwwwwwwwwwwww", " wwwwwwwwwwwwwww", "  ggggggggggggg ", "                "},
        "Cloud");
    return sprite;
}

// Drawn at 12 by 15 pixels. Minecart uses the same letters for its rider's hair, skin and shirt,
// so a palette change recolours both alike.
SpritePtr Figure() {
    static const SpritePtr sprite =
        FromRows({"   kkkkkk   ", "  kBBBBBBk  ", "  kssssssk  ", "  kskssksk  ", "  kssssssk  ",
                  "   kkkkkk   ", "  kcccccck  ", " kscccccccsk", " kscccccccsk", " ksCCCCCCCsk",
                  "  kCCCCCCk  ", "  kCCkkCCk  ", "  kCCk kCCk ", "  kLLk kLLk ", "  kkkk kkkk "},
                 "Figure");
    return sprite;
}

// Shares its width of 16 with PistonHead, and the dark block in its middle covers columns 6 to 9,
// the same columns as the head's rod. Moving one without the other would break that alignment.
SpritePtr PistonBody() {
    static const SpritePtr sprite = FromRows(
        {"kkkkkkkkkkkkkkkk", "kggggggggggggggk", "kgllllllllllllgk", "kkkkkkkkkkkkkkkk", "kllllllllllllllk",
         "klLLLLLLLLLLLLlk", "klLLLLkkkkLLLLlk", "klLLLLkddkLLLLlk", "klLLLLkddkLLLLlk", "klLLLLkkkkLLLLlk",
         "klLLLLLLLLLLLLlk", "klLLLLLLLLLLLLlk", "kllllllllllllllk", "kkkkkkkkkkkkkkkk"},
        "PistonBody");
    return sprite;
}

// The two lowest rows hold the rod alone, in columns 6 to 9 below the plate.
SpritePtr PistonHead() {
    static const SpritePtr sprite = FromRows({"kkkkkkkkkkkkkkkk", "kppppppppppppppk", "kpPPPPPPPPPPPPpk",
                                              "kkkkkkkkkkkkkkkk", "      kBBk      ", "      kBBk      "},
                                             "PistonHead");
    return sprite;
}

// Keep the fill pure white: a colour multiplied into white comes out unchanged, while a grey fill
// would darken it.
SpritePtr RedstoneDust() {
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{255, 255, 255, 255}, Rgba8{0, 0, 0, 120}, Rgba8{0, 0, 0, 0}, Rgba8{0, 0, 0, 0}, 1},
        "RedstoneDust");
    return sprite;
}

SpritePtr PageDot() {
    static const SpritePtr sprite = EArt::Disc(Rgba8{255, 255, 255, 255}, 8, "PageDot");
    return sprite;
}

SpritePtr Minecart() {
    static const SpritePtr sprite = FromRows(
        {"        kkkk        ", "       kBBBBk       ", "       kssssk       ", "       kskskk       ",
         "       kssssk       ", "      kkcccckk      ", "     kscccccccsk    ", " kkkkkkkkkkkkkkkkkk ",
         " kllllllllllllllllk ", " kldddddddddddddd lk", " kldLLLLLLLLLLLLdlk ", " kldLLLLLLLLLLLLdlk ",
         " kldddddddddddddd lk", " kllllllllllllllllk ", "  kkkkkkkkkkkkkkkk  ", "   kLLk      kLLk   ",
         "  kLggLk    kLggLk  ", "   kLLk      kLLk   ", "    kk        kk    "},
        "Minecart");
    return sprite;
}

// Painted with rectangles: a light top edge two pixels high, a darker line under it, then the
// sleepers in the remaining three rows.
SpritePtr Rail() {
    static const SpritePtr sprite = [] {
        PixelCanvas canvas(16, 6);
        canvas.FillRect(0, 0, 16, 2, Rgba8{170, 170, 180, 255});
        canvas.FillRect(0, 2, 16, 1, Rgba8{90, 90, 100, 255});
        // Gives sleepers at columns 1, 6 and 11, each three wide. The next step would be 16, just
        // past the canvas.
        for (int x = 1; x < 16; x += 5) {
            canvas.FillRect(x, 3, 3, 3, Rgba8{120, 84, 52, 255});
        }
        return EArt::SpriteFromCanvas(canvas, "Rail");
    }();
    return sprite;
}

// An alpha of 60 out of 255 lets about three quarters of what lies behind show through.
SpritePtr Shadow() {
    static const SpritePtr sprite = EArt::Disc(Rgba8{0, 0, 0, 60}, 16, "Shadow");
    return sprite;
}

// The horizontal arm fills rows 5 to 8, just like the bar of MinusIcon on a canvas of the same
// size, so the two line up when used side by side.
SpritePtr PlusIcon() {
    static const SpritePtr sprite = FromRows(
        {"                ", "      kkkk      ", "      kwwk      ", "      kwwk      ", "      kwwk      ",
         " kkkkkkwwkkkkkk ", " kwwwwwwwwwwwwk ", " kwwwwwwwwwwwwk ", " kkkkkkwwkkkkkk ", "      kwwk      ",
         "      kwwk      ", "      kwwk      ", "      kkkk      ", "                "},
        "PlusIcon");
    return sprite;
}

SpritePtr MinusIcon() {
    static const SpritePtr sprite = FromRows(
        {"                ", "                ", "                ", "                ", "                ",
         " kkkkkkkkkkkkkk ", " kwwwwwwwwwwwwk ", " kwwwwwwwwwwwwk ", " kkkkkkkkkkkkkk ", "                ",
         "                ", "                ", "                ", "                "},
        "MinusIcon");
    return sprite;
}

// The fill, the dark colour and the last tone repeat the palette's y, k and o as plain numbers, so
// a palette edit has to be made here as well.
SpritePtr SliderKnob() {
    static const SpritePtr sprite =
        EArt::RoundedPanel({Rgba8{255, 214, 90, 255}, Rgba8{26, 22, 30, 255}, Rgba8{255, 240, 170, 255},
                            Rgba8{201, 140, 30, 255}, 2},
                           "SliderKnob");
    return sprite;
}

// An odd 15 rows leave row 7 as the single crossing row, with the strokes mirrored above and below
// it.
SpritePtr CloseIcon() {
    static const SpritePtr sprite = FromRows(
        {"                ", " kkk        kkk ", " kwwk      kwwk ", "  kwwk    kwwk  ", "   kwwk  kwwk   ",
         "    kwwkkwwk    ", "     kwwwwk     ", "      kwwk      ", "     kwwwwk     ", "    kwwkkwwk    ",
         "   kwwk  kwwk   ", "  kwwk    kwwk  ", " kwwk      kwwk ", " kkk        kkk ", "                "},
        "CloseIcon");
    return sprite;
}

} // namespace Tolvane::Scripts::Map::Art
