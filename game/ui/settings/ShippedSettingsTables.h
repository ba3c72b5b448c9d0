// The authored share table, built into the game from content/tables.
#pragma once

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kShareConfigJson;
extern const char* const kShareConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
