/*
 * Draws small pixel canvases by testing pixels against simple shapes, then wraps them as sprites.
 * Rounded panels and frames share one inside test, which asks how far each row is cut back at its
 * corners, and find their rims by probing neighbouring pixels with the same test. Sprites leave
 * through SpriteFromCanvas, which fixes the art scale and carries the 9-slice border. Canvas sizes
 * and borders are derived together, so a change to one has to keep rims and corners inside the
 * unscaled part.
 */
#include "engine/ui/art/UiSpriteArt.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI::Art {

using Render::Rgba8;
using Render::Art::PixelCanvas;

namespace {

// How many pixels a corner of radius r cuts from row `row` (0 = the edge row).
int CornerInset(int radius, int row) {
    // Rows at or past the radius are straight edge, which also covers radius 0.
    if (row >= radius) {
        return 0;
    }
    // Stair-stepped quarter circle, as pixel artists draw them: 3 → 2,1,0 style steps.
    const float r = static_cast<float>(radius);
    // Samples the circle at the middle of the pixel row, and the distance left over to the side is
    // the cut. Radius 6 gives 4, 2, 1, 1, 0, 0 for rows 0 to 5.
    const float y = r - static_cast<float>(row) - 0.5f;
    const float x = std::sqrt(std::max(0.0f, r * r - y * y));
    return std::clamp(static_cast<int>(std::lround(r - x)), 0, radius);
}

// Tells whether a pixel belongs to the rounded shape. Coordinates outside the canvas are allowed
// and count as outside, which the callers need when they probe neighbours across the border.
bool Inside(int w, int h, int radius, int x, int y, bool roundTop = true, bool roundBottom = true) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return false;
    }
    // With an odd height the middle row counts as the lower half.
    const bool topHalf = y < h - 1 - y;
    // A half with square corners fills its whole width, so the bounds check above is enough.
    if ((topHalf && !roundTop) || (!topHalf && !roundBottom)) {
        return true;
    }
    const int rowFromEdge = std::min(y, h - 1 - y);
    const int inset = CornerInset(radius, rowFromEdge);
    return x >= inset && x < w - inset;
}

} // namespace

PixelCanvas RoundedPanelCanvas(const PanelStyle& style) {
    const int r = std::max(0, style.radius);
    // The size is always even and leaves at least four straight rows and columns between the
    // corners. Radius 3 gives 10, and radius 0 to 2 gives the minimum of 8.
    const int size = std::max(2 * r + 4, 8);
    PixelCanvas canvas(size, size);
    const bool outline = style.outline.a > 0;
    const bool top = style.roundTop;
    const bool bottom = style.roundBottom;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!Inside(size, size, r, x, y, top, bottom)) {
                continue;
            }
            // Edge pixels: inside, with a 4-neighbour outside.
            const bool edge = !Inside(size, size, r, x - 1, y, top, bottom) ||
                              !Inside(size, size, r, x + 1, y, top, bottom) ||
                              !Inside(size, size, r, x, y - 1, top, bottom) ||
                              !Inside(size, size, r, x, y + 1, top, bottom);
            Rgba8 color = style.fill;
            if (edge && outline) {
                color = style.outline;
            } else {
                // An outline takes the outermost row, so highlight and shade move in by one pixel.
                // On a 10-pixel canvas with an outline the highlight is row 1 and the shade rows 7
                // and 8; without one they are row 0 and rows 8 and 9.
                const int inner = outline ? 1 : 0;
                if (style.highlight.a > 0 && y == inner) {
                    color = style.highlight;
                } else if (style.shade.a > 0 && (y == size - 1 - inner || y == size - 2 - inner)) {
                    color = style.shade;
                }
            }
            canvas.Set(x, y, color);
        }
    }
    return canvas;
}

// The border is given in art pixels of the canvas, and an all-zero one means no 9-slicing.
SpritePtr SpriteFromCanvas(const PixelCanvas& canvas, const std::string& name, Vector4 border) {
    auto texture = canvas.ToTexture(name);
    auto sprite = std::make_shared<Sprite>(texture, border, kArtPixelsPerUnit);
    sprite->SetName(name);
    return sprite;
}

SpritePtr RoundedPanel(const PanelStyle& style, const std::string& name) {
    // For a 10-pixel canvas the border below is 4, so only columns and rows 4 and 5 stretch.
    // Corners, outline, highlight and both shade rows all lie within the fixed part.
    const PixelCanvas canvas = RoundedPanelCanvas(style);
    // Everything but the middle two columns and rows stays unscaled.
    const float b = static_cast<float>(canvas.Width() / 2 - 1);
    return SpriteFromCanvas(canvas, name, {b, b, b, b});
}

SpritePtr RoundedFrame(Rgba8 color, int radius, int thickness, const std::string& name) {
    const int r = std::max(0, radius);
    const int t = std::max(1, thickness);
    // Taking the larger of radius and thickness keeps a clear opening of at least four pixels even
    // for a thick frame with small corners.
    const int size = std::max(2 * std::max(r, t) + 4, 8);
    PixelCanvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!Inside(size, size, r, x, y)) {
                continue;
            }
            bool ring = false;
            // A pixel is part of the ring when a step of 1 to t pixels left, right, up or down
            // leaves the shape. With thickness 2 on a straight side, columns 0 and 1 are painted
            // and column 2 is not.
            for (int d = 1; d <= t && !ring; ++d) {
                ring = !Inside(size, size, r, x - d, y) || !Inside(size, size, r, x + d, y) ||
                       !Inside(size, size, r, x, y - d) || !Inside(size, size, r, x, y + d) || x < d ||
                       y < d || x >= size - d || y >= size - d;
            }
            if (ring) {
                canvas.Set(x, y, color);
            }
        }
    }
    const float b = static_cast<float>(size / 2 - 1);
    return SpriteFromCanvas(canvas, name, {b, b, b, b});
}

SpritePtr Disc(Rgba8 color, int diameter, const std::string& name) {
    const int d = std::max(2, diameter);
    PixelCanvas canvas(d, d);
    const float c = static_cast<float>(d) * 0.5f;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            // Measures from pixel centres, which keeps the disc symmetric for odd and even
            // diameters. At diameter 4 a corner pixel has 1.5² + 1.5² = 4.5, more than 2² = 4, so
            // the four corners stay empty.
            const float dx = static_cast<float>(x) + 0.5f - c;
            const float dy = static_cast<float>(y) + 0.5f - c;
            if (dx * dx + dy * dy <= c * c) {
                canvas.Set(x, y, color);
            }
        }
    }
    return SpriteFromCanvas(canvas, name);
}

SpritePtr WhitePixel() {
    // Built on the first call and then shared, so a change made through one returned pointer shows
    // for every user of it.
    static const SpritePtr sprite = [] {
        PixelCanvas canvas(1, 1, Rgba8{255, 255, 255, 255});
        return SpriteFromCanvas(canvas, "WhitePixel");
    }();
    return sprite;
}

} // namespace Tolvane::Engine::UI::Art

namespace Tolvane::Engine::UI::Art {

// The widest row sets the width, and shorter rows leave their right end unpainted. Each byte of a
// row is one pixel, so palette keys must be single-byte characters.
PixelCanvas CanvasFromRows(const std::vector<std::string>& rows,
                           const std::vector<std::pair<char, Rgba8>>& palette) {
    int width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, static_cast<int>(row.size()));
    }
    // Empty input still yields a 1 by 1 canvas rather than one without pixels.
    PixelCanvas canvas(std::max(1, width), std::max(1, static_cast<int>(rows.size())));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const std::string& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            for (const auto& [key, color] : palette) {
                if (key == row[static_cast<std::size_t>(x)]) {
                    canvas.Set(x, y, color);
                    // The first palette entry wins when a character is listed twice.
                    break;
                }
            }
        }
    }
    return canvas;
}

} // namespace Tolvane::Engine::UI::Art
