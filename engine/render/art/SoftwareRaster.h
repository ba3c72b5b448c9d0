// Software rasterizer: draws a draw list into a CPU image, for art made at build time.
#pragma once

// Build-time art (the desktop icons) must come out of a build machine with no
// GPU and no display, so this draws a draw list on the CPU instead: the lit
// shader's model (texture × vertex colour × "_Color", hemisphere ambient plus
// the sun, plus emission), a depth buffer, point-sampled textures, and
// supersampling so edges are smooth at any size. Opaque and cutout items are
// drawn first, transparent and additive ones after them in list order.
// Shadows, fog, point lights, lines and particles are left out.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

namespace Tolvane::Engine::Render::Art {

struct RasterOptions {
    // Size of the image in pixels (at least 1 × 1).
    glm::ivec2 size{64, 64};
    // Samples per pixel along each axis (1 to 8): 4 gives 16 samples a pixel.
    int supersample = 4;
};

// An RGBA image, rows top to bottom. Pixels no item covers keep the camera's
// clear colour (with its alpha), so a clear colour with alpha 0 gives a
// transparent background; covered pixels are opaque unless a transparent
// item is all that covers them. Items on layers outside the camera's culling
// mask are skipped. Throws std::invalid_argument on a size or supersample out
// of range.
Image RasterizeDrawList(const DrawList& list, const Camera& camera, const RenderSettings& settings,
                        const RasterOptions& options = {});

} // namespace Tolvane::Engine::Render::Art
