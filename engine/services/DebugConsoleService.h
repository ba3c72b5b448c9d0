// The in-game debug console as a service the game starts at boot.
#pragma once

namespace Tolvane::Engine {

// The runner provides it where a console can be shown (the desktop window);
// the game's boot starts it when its config asks for the console.
class DebugConsoleService {
public:
    virtual ~DebugConsoleService() = default;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
};

} // namespace Tolvane::Engine
