#pragma once

// The game's debug console commands.

#include <functional>

namespace Tolvane::Engine::UI {
class DebugConsole;
}
namespace Tolvane::Scripts::Controllers::Data {
class DataController;
}

namespace Tolvane::Scripts::UI {

// What the game's console commands act on. Whoever builds the game fills it:
// the level jump needs the state machine and the level play controller.
struct DebugCommandTargets {
    Controllers::Data::DataController* data = nullptr;
    // Enters a level (zero-based chapter and level), as the level start does.
    std::function<void(int chapter, int level)> jumpToLevel;
};

// The game's commands for the debug console:
//   level <chapter> <level>       play a level (numbers from 0)
//   add <resource> <amount>       add to a resource (gold, emerald, ... fish, worms)
//   chest <basic|golden> <count>  add chests
//   resources                     list the counts
//   reset-save                    start the save afresh (same chapters and levels)
// and shortcut buttons for the common ones.
void RegisterDebugCommands(Engine::UI::DebugConsole& console, DebugCommandTargets targets);

} // namespace Tolvane::Scripts::UI
