#pragma once

// The groups of templates loaded at start-up.

#include "engine/core/EnumInfo.h"

namespace Tolvane::Scripts::Assets {

// The groups of templates loaded at start-up; each member's name is the asset
// label its templates carry.
enum class AssetGroup : int { UIPanels = 0, Particles = 1 };

} // namespace Tolvane::Scripts::Assets

TOLVANE_ENUM_TRAITS(Tolvane::Scripts::Assets::AssetGroup,
                    {Tolvane::Scripts::Assets::AssetGroup::UIPanels, "UIPanels"},
                    {Tolvane::Scripts::Assets::AssetGroup::Particles, "Particles"})
