// Uploading a texture's pixels to the bound GL texture, shared by the GL backends.
#pragma once

#include "engine/render/Texture.h"

namespace Tolvane::Engine::Render {

// Uploads the texture's pixels into the texture bound to GL_TEXTURE_2D: RGBA8
// as they are, coverage as a one-channel GL_R8 texture swizzled to read as
// white with the coverage in alpha, so shaders sample both kinds alike.
void UploadTexturePixels(const Texture& texture);

} // namespace Tolvane::Engine::Render
