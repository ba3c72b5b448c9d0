// A JSON-lines record of what a run did: states, panels, pop-ups, saves, rewards.
#pragma once

#include "game/main/GameRuntime.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace Tolvane::Scripts::Main {

// One line per event, each with the game time "t" (seconds) and "event":
//   state    {from, to}                    the graph entered a state
//   panel    {class, shown}                a panel was shown or taken down
//   popup    {type | text}                 a pop-up appeared
//   save     {bytes}                       the save file was written
//   resource {type, amount, visual}        a resource counter changed
//   chest    {type, amount, visual}        a chest counter changed
// Names and fields stay stable: checks outside the game read them.
class GameTrace {
public:
    GameTrace(GameRuntime& runtime, std::ostream& out);
    ~GameTrace();
    GameTrace(const GameTrace&) = delete;
    GameTrace& operator=(const GameTrace&) = delete;

    // Writes one event line now (other parts of the runner add their own).
    void Write(const std::string& event, nlohmann::ordered_json fields);

private:
    GameRuntime& m_runtime;
    std::ostream& m_out;
    std::function<void()> m_unsubscribe;
};

} // namespace Tolvane::Scripts::Main
