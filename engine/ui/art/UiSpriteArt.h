#pragma once

// Generated UI sprites in the game's pixel style: rounded panels and frames
// for 9-slicing, discs and rings, drawn on small canvases and scaled up with
// point filtering, so every art pixel becomes a crisp block on screen.

#include "engine/render/art/PixelCanvas.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <utility>
#include <vector>

namespace Tolvane::Engine::UI::Art {

// Canvas units per art pixel at the reference resolution (1080 wide): an
// art pixel is 6 units, so a 16-pixel icon is 96 units across.
inline constexpr float kUnitsPerArtPixel = 6.0f;
inline constexpr float kArtPixelsPerUnit = 100.0f / kUnitsPerArtPixel;

struct PanelStyle {
    Render::Rgba8 fill{255, 255, 255, 255};
    Render::Rgba8 outline{0, 0, 0, 0};   // alpha 0: none
    Render::Rgba8 highlight{0, 0, 0, 0}; // top rim, alpha 0: none
    Render::Rgba8 shade{0, 0, 0, 0};     // bottom rim (a drop edge), alpha 0: none
    int radius = 3;                      // art pixels of the rounded corner
    bool roundTop = true;                // round the upper corners
    bool roundBottom = true;             // round the lower corners
};

// A 9-sliceable rounded panel: corners of `radius` art pixels (stair-stepped
// like hand-drawn pixel art), optional outline, highlight and bottom shade.
Render::Art::PixelCanvas RoundedPanelCanvas(const PanelStyle& style);
SpritePtr RoundedPanel(const PanelStyle& style, const std::string& name);
// Only the outline of a rounded panel (frames, focus rings).
SpritePtr RoundedFrame(Render::Rgba8 color, int radius, int thickness, const std::string& name);
// A filled disc of `diameter` art pixels (badges, handles).
SpritePtr Disc(Render::Rgba8 color, int diameter, const std::string& name);
// One white pixel, for plain rectangles that still want a sprite.
SpritePtr WhitePixel();
// A sprite of a painted canvas (top row first), at the art scale.
SpritePtr SpriteFromCanvas(const Render::Art::PixelCanvas& canvas, const std::string& name,
                           Vector4 border = {});

} // namespace Tolvane::Engine::UI::Art

namespace Tolvane::Engine::UI::Art {

// Paints rows of characters (top row first) with a palette; characters not
// in the palette are transparent.
Render::Art::PixelCanvas CanvasFromRows(const std::vector<std::string>& rows,
                                        const std::vector<std::pair<char, Render::Rgba8>>& palette);

} // namespace Tolvane::Engine::UI::Art
