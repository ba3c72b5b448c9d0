#pragma once

// Text layout: glyphs placed in a box with wrapping and alignment.

#include "engine/ui/UITypes.h"
#include "engine/ui/font/GlyphAtlas.h"
#include "engine/ui/font/RichText.h"

#include <optional>
#include <vector>

namespace Tolvane::Engine::UI {

struct TextSettings {
    float fontSize = 36.0f; // em size in canvas units
    FontStyle style = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// A glyph placed in pixels relative to the lower-left corner of the text box.
// Positions are whole pixels, so at the raster scale each texel lands on one
// screen pixel.
struct LaidOutGlyph {
    int page = -1;
    Vector4 uv{0.0f};
    Rect rect;
    std::optional<Color> color;
    int charIndex = 0; // position among the visible characters (tags removed)
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    Vector2 size{0.0f}; // pixels: widest line, total height
    int lineCount = 0;
};

// Lays the characters out at `pixelsPerUnit` screen pixels per canvas unit in
// a box of `boxSize` pixels: word wrapping at blanks (when asked and the box
// has a width), explicit line breaks, kerning, monospaced runs (glyphs centred
// in their cell), raised baselines and alignment in the box. Glyphs come from
// (and are added to) the atlas at whole-pixel sizes.
TextLayoutResult LayoutText(const std::vector<StyledChar>& chars, const TextSettings& settings,
                            const FontLibrary& fonts, GlyphAtlas& atlas, float pixelsPerUnit,
                            Vector2 boxSize);

// Whole-pixel em size of a character of a label.
int PixelSizeOf(const StyledChar& c, float fontSize, float pixelsPerUnit);

} // namespace Tolvane::Engine::UI
