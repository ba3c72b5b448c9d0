#pragma once

// Log controller: formats the game's log lines.

#include "engine/core/MathTypes.h"
#include "game/frame/BaseController.h"

#include <string>

namespace Tolvane::Engine {
class SceneObject;
}

namespace Tolvane::Scripts::Controllers {

// Formats the game's log lines and writes them to the platform log.
class LogController : public BaseController {
    TOLVANE_BINDABLE(LogController)
public:
    void Log(const std::string& message, Engine::Color color,
             const Engine::SceneObject* context = nullptr) const;
    void Log(const std::string& message, const std::string& logClassType, Engine::Color color,
             const Engine::SceneObject* context = nullptr) const;
    void LogWarning(const std::string& message, const std::string& logClassType, Engine::Color color,
                    const Engine::SceneObject* context = nullptr) const;

    // "<b><color=#RRGGBBAA>" + message + "</color></b>"
    static std::string FormatUntagged(const std::string& message, Engine::Color color);
    // "<b><color=#RRGGBBAA>[" + tag + "]</color></b> " + message
    static std::string FormatTagged(const std::string& message, const std::string& logClassType,
                                    Engine::Color color);
    // Eight upper-case hex digits, red, green, blue, alpha; each channel × 255, truncated.
    static std::string ColorHex(Engine::Color color);
};

} // namespace Tolvane::Scripts::Controllers
