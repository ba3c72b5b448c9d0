// The authored shop table, built into the game from content/tables.
#pragma once

namespace Tolvane::Scripts::Configs::Shipped {

extern const char* const kRewardsConfigJson;
extern const char* const kRewardsConfigFile;

} // namespace Tolvane::Scripts::Configs::Shipped
