/*
 * Turns styled characters into glyph rectangles inside a box, in pixels with y up. LayoutText
 * first measures each character into an Item, then breaks the items into lines, takes each line's
 * width and height, and places the glyphs from the top line down. The order matters: kerning
 * changes the advances that line breaking sums up, and alignment needs the total height. Glyphs
 * come from GlyphAtlas::Get, which may add to the atlas; calling Commit is left to the caller.
 */
#include "engine/ui/font/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

int PixelSizeOf(const StyledChar& c, float fontSize, float pixelsPerUnit) {
    // An absolute size wins over the scale. With size 36, scale 0.8 and 1.5 pixels per unit, 43.2
    // rounds to 43; the lower limit of 1 covers tiny and zero sizes.
    const float units = c.absoluteSize > 0.0f ? c.absoluteSize : fontSize * c.sizeScale;
    return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

namespace {

// One entry per character, at the same index as in chars. The glyph stays null for line feeds and
// carriage returns, which are never placed.
struct Item {
    const Font* font = nullptr;
    const CachedGlyph* glyph = nullptr;
    int pixelSize = 1;
    float advance = 0.0f;
    float glyphShift = 0.0f; // centring inside a monospaced cell
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
    float voffset = 0.0f;
    bool space = false;
    bool newline = false;
};

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0; // exclusive
    float width = 0.0f;
};

// U+3000 is the ideographic space. A no-break space is not listed, so lines do not break at it.
bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

} // namespace

TextLayoutResult LayoutText(const std::vector<StyledChar>& chars, const TextSettings& settings,
                            const FontLibrary& fonts, GlyphAtlas& atlas, float pixelsPerUnit,
                            Vector2 boxSize) {
    TextLayoutResult result;
    if (chars.empty()) {
        return result;
    }
    const float basePx = std::max(1.0f, std::round(settings.fontSize * pixelsPerUnit));

    std::vector<Item> items(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        Item& item = items[i];
        const FontStyle style = (c.style == FontStyle::Bold || settings.style == FontStyle::Bold)
                                    ? FontStyle::Bold
                                    : FontStyle::Regular;
        item.font = &fonts.Get(style);
        item.pixelSize = PixelSizeOf(c, settings.fontSize, pixelsPerUnit);
        const float px = static_cast<float>(item.pixelSize);
        item.ascent = item.font->Ascent(px);
        item.descent = item.font->Descent(px);
        item.lineHeight = item.font->LineHeight(px);
        item.voffset = c.voffsetEm * basePx;
        if (c.codepoint == U'\n') {
            item.newline = true;
            continue;
        }
        if (c.codepoint == U'\r') {
            continue;
        }
        item.space = IsBlank(c.codepoint);
        const char32_t cp = c.codepoint == U'\t' ? U' ' : c.codepoint;
        item.glyph = &atlas.Get(*item.font, item.font->GlyphIndex(cp), item.pixelSize);
        item.advance = item.glyph->advance;
        if (c.monospaceEm > 0.0f) {
            // At 0.6em and 40 pixels the cell is 24 wide, so a glyph advancing 18 shifts right by
            // 3. One wider than its cell gets a negative shift.
            const float cell = c.monospaceEm * px;
            item.glyphShift = (cell - item.advance) * 0.5f;
            item.advance = cell;
        } else if (i > 0 && chars[i - 1].monospaceEm <= 0.0f && items[i - 1].glyph != nullptr &&
                   items[i - 1].font == item.font && items[i - 1].pixelSize == item.pixelSize) {
            // Kerning belongs to a pair, so it goes onto the previous advance, and only between
            // glyphs of one font and size, neither of them monospaced.
            const int previous = item.font->GlyphIndex(chars[i - 1].codepoint);
            items[i - 1].advance += item.font->Kerning(previous, item.font->GlyphIndex(cp), px);
        }
    }

    // Line breaking.
    const bool wrap = settings.wrap && boxSize.x > 0.0f;
    std::vector<Line> lines;
    Line line;
    float width = 0.0f;
    std::size_t lastBlank = SIZE_MAX;
    auto trimmedWidth = [&items](std::size_t begin, std::size_t end) {
        float w = 0.0f;
        float trailing = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            w += items[k].advance;
            // A non-blank resets the sum, so only blanks at the end of the range are taken off the
            // width.
            trailing = items[k].space ? trailing + items[k].advance : 0.0f;
        }
        return w - trailing;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.newline) {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.0f};
            width = 0.0f;
            lastBlank = SIZE_MAX;
            continue;
        }
        // Blanks never trigger a break, and a line keeps at least one character however narrow the
        // box is. The 0.01 absorbs float error in the summed widths.
        if (wrap && !item.space && i > line.begin && width + item.advance > boxSize.x + 0.01f) {
            // Take a box of 100 and five characters of 30, the third a blank: at the fourth, 90 +
            // 30 is too wide, so the first line keeps two characters and the next starts at the
            // fourth. The blank belongs to neither. Without a blank, the word is cut before
            // character i.
            if (lastBlank != SIZE_MAX && lastBlank >= line.begin) {
                line.end = lastBlank;
                lines.push_back(line);
                line = Line{lastBlank + 1, lastBlank + 1, 0.0f};
            } else {
                line.end = i;
                lines.push_back(line);
                line = Line{i, i, 0.0f};
            }
            width = 0.0f;
            for (std::size_t k = line.begin; k < i; ++k) {
                width += items[k].advance;
            }
            lastBlank = SIZE_MAX;
        }
        if (item.space) {
            lastBlank = i;
        }
        width += item.advance;
    }
    // The last line is pushed even when empty, so text ending in a line feed counts one more line.
    line.end = items.size();
    lines.push_back(line);

    // Vertical metrics per line.
    struct Metrics {
        float ascent;
        float height;
    };
    std::vector<Metrics> metrics;
    float totalHeight = 0.0f;
    const Font& baseFont = fonts.Get(settings.style);
    for (Line& l : lines) {
        l.width = trimmedWidth(l.begin, l.end);
        float ascent = 0.0f;
        float height = 0.0f;
        bool any = false;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            if (items[k].glyph == nullptr) {
                continue;
            }
            ascent = std::max(ascent, items[k].ascent);
            height = std::max(height, items[k].lineHeight);
            any = true;
        }
        // A line without glyphs, such as one between two line feeds, takes its height from the
        // label's own font and size.
        if (!any) {
            ascent = baseFont.Ascent(basePx);
            height = baseFont.LineHeight(basePx);
        }
        height *= settings.lineSpacing;
        metrics.push_back({ascent, height});
        totalHeight += height;
        result.size.x = std::max(result.size.x, l.width);
    }
    result.size.y = totalHeight;
    result.lineCount = static_cast<int>(lines.size());

    // Placement.
    const float hFrac = AnchorFraction(settings.alignment, Axis::Horizontal);
    const float vFrac = AnchorFraction(settings.alignment, Axis::Vertical);
    // A total of 80 in a box of 200 at fraction 0.5 gives 140, so the text spans 60 to 140.
    // Fraction 0 puts it on the bottom edge.
    const float top = totalHeight + (boxSize.y - totalHeight) * vFrac;
    float lineTop = top;
    int visibleIndex = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float baseline = std::round(lineTop - metrics[li].ascent);
        float pen = (boxSize.x - l.width) * hFrac;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const Item& item = items[k];
            if (item.glyph == nullptr) {
                continue;
            }
            const CachedGlyph& g = *item.glyph;
            if (g.page >= 0) {
                LaidOutGlyph out;
                out.page = g.page;
                out.uv = g.uv;
                // Only the result is rounded; pen keeps its fraction, so rounding errors do not
                // add up along the line.
                const float left = std::round(pen + item.glyphShift) + static_cast<float>(g.left);
                const float glyphTop = baseline + std::round(item.voffset) + static_cast<float>(g.top);
                out.rect = {left, glyphTop - static_cast<float>(g.height), static_cast<float>(g.width),
                            static_cast<float>(g.height)};
                out.color = chars[k].color;
                out.charIndex = visibleIndex;
                result.glyphs.push_back(out);
            }
            // Counted even when no bitmap is drawn for the character, so the index does not depend
            // on what the atlas could hold.
            if (!item.space) {
                ++visibleIndex;
            }
            pen += item.advance;
        }
        lineTop -= metrics[li].height;
    }
    return result;
}

} // namespace Tolvane::Engine::UI
