#pragma once

#include "game/levels/decoration/DecorationsConfig.h"

namespace Tolvane::Scripts::Levels {

// The authored decorations: per biome, the small plants and stones a finished
// level's ground sprouts, with their weights (an empty entry is the chance of
// growing nothing).
void FillDecorations(Configs::DecorationsConfig& config);

} // namespace Tolvane::Scripts::Levels
