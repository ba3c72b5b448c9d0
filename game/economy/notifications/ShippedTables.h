#pragma once

// The authored notification tables, built into the game from content/tables.

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kPopUpConfigJson;
extern const char* const kPopUpConfigFile;
extern const char* const kNotificationsConfigJson;
extern const char* const kNotificationsConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
