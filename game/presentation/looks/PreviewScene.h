#pragma once

// A small sample level built from the art library: layers of ground blocks
// with every mechanism standing on top. Used by the screenshot tests, the
// benchmarks and to look at the art.

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/presentation/looks/ArtLibrary.h"

namespace Tolvane::Scripts::Presentation::Looks {

using namespace Engine::Render;
using namespace Engine::Render::Art;

// Adds a level of `size` × `size` cells and `layers` layers of ground (the
// top layer grass, then dirt and stone, with a few other kinds mixed in), plus
// one of each mechanism on the top layer, centred on the origin with the top
// of the ground at y = 0.
void BuildPreviewLevel(ArtLibrary& art, DrawList& out, int size = 6, int layers = 3);

// One of every plain block kind, five to a row with gaps between them, in
// the order of AllBlockArts() from the back left, centred on the origin.
void BuildBlockGallery(ArtLibrary& art, DrawList& out);

// The game camera's usual view of a level: from the front (-Z) and above,
// 40 degree field of view.
Camera PreviewCamera(glm::ivec2 screenSize, float distance = 11.0f);

// Daylight: sun from the front-left, blue sky ambient.
RenderSettings PreviewSettings();

} // namespace Tolvane::Scripts::Presentation::Looks
