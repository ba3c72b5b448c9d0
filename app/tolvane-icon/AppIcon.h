// The game's desktop icon: a small floating level drawn from the game's own models.
#pragma once

#include "engine/render/Image.h"

#include <filesystem>
#include <span>

namespace Tolvane::App {

// The square sizes the icon is made in for the desktop's icon theme.
std::span<const int> AppIconSizes();

// The icon at size × size pixels, RGBA with a transparent background: a
// three by three island of grass over dirt, seen from above the front left,
// where a piston stands ready to push a golden chest onto its target. The
// island is fitted into the square with a small margin, so it reads the same
// at every size. Throws std::invalid_argument on a size below 8 or above 1024.
Engine::Render::Image PaintAppIcon(int size);

// Writes the icon in every size of AppIconSizes() into an icon theme folder:
// `<themeFolder>/<N>x<N>/apps/<name>.png`. Throws std::runtime_error when a
// file cannot be written.
void WriteAppIcons(const std::filesystem::path& themeFolder, const std::string& name);

} // namespace Tolvane::App
