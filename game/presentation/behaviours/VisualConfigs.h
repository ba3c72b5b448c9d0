#pragma once

// Config assets of the small visual behaviours: a colour palette and a list
// of textures that several components share.

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "game/frame/ConfigAsset.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts::Configs {

class ColorPalette : public ConfigAsset {
    TOLVANE_BINDABLE(ColorPalette)
public:
    std::vector<Engine::Color> Colors;
};

class TextureListConfig : public ConfigAsset {
    TOLVANE_BINDABLE(TextureListConfig)
public:
    std::vector<std::shared_ptr<const Engine::Render::Texture>> TextureList;
};

} // namespace Tolvane::Scripts::Configs
