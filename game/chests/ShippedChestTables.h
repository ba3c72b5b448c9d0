// The authored chest tables, built into the game from content/tables.
#pragma once

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kChestsConfigJson;
extern const char* const kChestsConfigFile;
extern const char* const kRarityColorsConfigJson;
extern const char* const kRarityColorsConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
