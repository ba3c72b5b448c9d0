// The authored economy tables, built into the game from content/tables.
#pragma once

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kResourceInfoConfigJson;
extern const char* const kResourceInfoConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
