/*
 * Builds the interface's panel and button skins from colour styles and its 16 × 16 icons from rows
 * of characters. The skins go through Panel and the icons through Icon, which adds the shared
 * palette. Each public function keeps its sprite in a local static, so the first call paints it
 * and later calls return the same pointer. The sprites do not depend on each other, so they can be
 * asked for in any order.
 */
#include "game/ui/art/UiArt.h"

namespace Tolvane::Scripts::UI::Art {

using Engine::Render::Rgba8;
using Engine::UI::SpritePtr;
namespace EArt = Engine::UI::Art;

namespace {

// One palette for all the icons here, so a new colour value changes each icon that uses the
// letter. 'y' matches Palette::Gold: 0.80 × 255 = 204 and 0.26 × 255 = 66.3. The vector is filled
// during start-up, so no icon may be asked for from another file's static initialiser, which could
// run first.
const std::vector<std::pair<char, Rgba8>> kIconPalette = {
    {'o', Rgba8{26, 23, 31, 255}},    // outline
    {'w', Rgba8{255, 255, 255, 255}}, // face
    {'g', Rgba8{190, 196, 206, 255}}, // shade
    {'y', Rgba8{255, 204, 66, 255}},  // gold
    {'d', Rgba8{201, 140, 30, 255}},  // dark gold
};

// Rows may use the five palette letters, and '.' for the empty pixels, which has no entry. Paints
// anew on each call; the once-only behaviour comes from the callers' statics.
SpritePtr Icon(const std::vector<std::string>& rows, const char* name) {
    return EArt::SpriteFromCanvas(EArt::CanvasFromRows(rows, kIconPalette), name);
}

// Styles are passed by position. The first four values are all colours, so reordering those fields
// in PanelStyle would still compile but would swap colours in each skin below.
SpritePtr Panel(const EArt::PanelStyle& style, const char* name) {
    return EArt::RoundedPanel(style, name);
}

} // namespace

SpritePtr StonePanel() {
    static const SpritePtr sprite = Panel(
        {Rgba8{54, 57, 70, 236}, Rgba8{20, 20, 26, 255}, Rgba8{92, 97, 116, 255}, Rgba8{38, 40, 50, 255}, 3},
        "StonePanel");
    return sprite;
}

// Gives no values for the two flags that end the joined blocks' styles, so PanelStyle's defaults
// apply.
SpritePtr TimeBlockRound() {
    static const SpritePtr sprite =
        Panel({Rgba8{34, 36, 46, 220}, Rgba8{14, 14, 18, 255}, Rgba8{70, 74, 92, 255}, Rgba8{0, 0, 0, 0}, 3},
              "TimeBlockRound");
    return sprite;
}

// Same colours and size value as TimeBlockRound; only the two flags at the end are added. Change
// the colours in both places, or the block will change its look when one skin replaces the other.
SpritePtr TimeBlockTop() {
    static const SpritePtr sprite = Panel({Rgba8{34, 36, 46, 220}, Rgba8{14, 14, 18, 255},
                                           Rgba8{70, 74, 92, 255}, Rgba8{0, 0, 0, 0}, 3, true, false},
                                          "TimeBlockTop");
    return sprite;
}

// Takes the opposite flags to TimeBlockTop, a darker first colour (24, 25, 32 against 34, 36, 46)
// and a fully transparent third colour. The first colour's alpha stays at 220 in both, so the
// halves let the same amount of background through.
SpritePtr TimeBlockBottom() {
    static const SpritePtr sprite = Panel({Rgba8{24, 25, 32, 220}, Rgba8{14, 14, 18, 255}, Rgba8{0, 0, 0, 0},
                                           Rgba8{0, 0, 0, 0}, 3, false, true},
                                          "TimeBlockBottom");
    return sprite;
}

SpritePtr GreenButton() {
    static const SpritePtr sprite = Panel({Rgba8{94, 168, 62, 255}, Rgba8{24, 38, 18, 255},
                                           Rgba8{150, 214, 104, 255}, Rgba8{56, 108, 38, 255}, 3},
                                          "GreenButton");
    return sprite;
}

SpritePtr WoodButton() {
    static const SpritePtr sprite = Panel({Rgba8{164, 116, 66, 255}, Rgba8{46, 30, 16, 255},
                                           Rgba8{206, 160, 102, 255}, Rgba8{112, 76, 40, 255}, 3},
                                          "WoodButton");
    return sprite;
}

SpritePtr ResetIcon() {
    // A ring open at the upper right, its upper end an arrow head pointing clockwise.
    static const SpritePtr sprite = Icon(
        {
            "........oo......",
            "......oowwo.....",
            "....oowwwwwo....",
            "...owwwwwwwwo...",
            "..owwwwowwwwwo..",
            "..owwooowwwwo...",
            ".owwwo.owwwo....",
            ".owwo..owwo.oo..",
            ".owwo...oo.owwo.",
            ".owwwo....owwwo.",
            "..owwoo..oowwo..",
            "..owwwwoowwwwo..",
            "...owwwwwwwwo...",
            "....oowwwwoo....",
            "......oooo......",
            "................",
        },
        "ResetIcon");
    return sprite;
}

// The yellow pixels are a glint at the upper left of the bulb; the two grey rows, split by a solid
// outline row, form its base.
SpritePtr HintIcon() {
    static const SpritePtr sprite = Icon(
        {
            "................",
            "......oooo......",
            "....oowwwwoo....",
            "...owwwwwwwwo...",
            "..owwyywwwwwwo..",
            "..owywwwwwwwwo..",
            "..owwwwwwwwwwo..",
            "...owwwwwwwwo...",
            "....owwwwwwo....",
            ".....owwwwo.....",
            ".....oggggo.....",
            ".....oooooo.....",
            ".....oggggo.....",
            "......oooo......",
            "................",
            "................",
        },
        "HintIcon");
    return sprite;
}

// The arrow is symmetrical about row 7, counting from 0: rows 6 and 8 are equal, and so on out to
// rows 2 and 12. Edit rows in pairs to keep it even.
SpritePtr BackIcon() {
    static const SpritePtr sprite = Icon(
        {
            "................",
            "................",
            "......oo........",
            ".....owo........",
            "....owwo........",
            "...owwwoooooooo.",
            "..owwwwwwwwwwwo.",
            ".owwwwwwwwwwwwo.",
            "..owwwwwwwwwwwo.",
            "...owwwoooooooo.",
            "....owwo........",
            ".....owo........",
            "......oo........",
            "................",
            "................",
            "................",
        },
        "BackIcon");
    return sprite;
}

// Mostly gold rather than white: 'y' is the lit metal, 'd' shades the right side, and two 'w'
// pixels make the highlight.
SpritePtr TrophyIcon() {
    static const SpritePtr sprite = Icon(
        {
            "................",
            "..oooooooooooo..",
            ".oyoyyyyyyyyoyo.",
            ".oyoyyywyyyyoyo.",
            ".oyoyyywyyyyoyo.",
            "..ooyyyyyyydoo..",
            "....oyyyyydo....",
            ".....oyyydo.....",
            "......oydo......",
            "......oydo......",
            ".....oyyddo.....",
            "....oooooooo....",
            "....oyyyyddo....",
            "....oooooooo....",
            "................",
            "................",
        },
        "TrophyIcon");
    return sprite;
}

// The hands are drawn with the outline letter. Counting from 0, one runs down column 7 from row 3
// to row 7 and the other along row 7 to column 10, so the clock shows three.
SpritePtr ClockIcon() {
    static const SpritePtr sprite = Icon(
        {
            "................",
            ".....oooooo.....",
            "...oowwwwwwoo...",
            "..owwwwowwwwwo..",
            "..owwwwowwwwwo..",
            ".owwwwwowwwwwwo.",
            ".owwwwwowwwwwwo.",
            ".owwwwwoooowwwo.",
            ".owwwwwwwwwwwwo.",
            ".owwwwwwwwwwwwo.",
            "..owwwwwwwwwwo..",
            "..ogwwwwwwwwgo..",
            "...oogggggggo...",
            ".....oooooo.....",
            "................",
            "................",
        },
        "ClockIcon");
    return sprite;
}

} // namespace Tolvane::Scripts::UI::Art
