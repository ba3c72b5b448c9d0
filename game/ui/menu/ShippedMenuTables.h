// The authored menu table, built into the game from content/tables.
#pragma once

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kMenuConfigJson;
extern const char* const kMenuConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
