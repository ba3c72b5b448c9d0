/*
 * Builds coloured log lines and writes them to the scene's logger, or to stderr when there is no
 * logger service. The public methods choose a level and a format, the format helpers get their
 * colour code from ColorHex, and the file-local Write does the output.
 */
#include "game/frame/LogController.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdio>

namespace Tolvane::Scripts::Controllers {

namespace {

// Clamping first keeps the result within 0 to 255, so it fits two hex digits; unclamped, 1.5 would
// give 382, which is 17E and one digit too many.
int Channel(float value) {
    // Truncation, not rounding: 0.5 × 255 = 127.5 gives 7F.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    return static_cast<int>(scaled);
}

// The stderr fallback prints the line alone; level and context reach only the logger.
void Write(const LogController& self, Engine::LogLevel level, const std::string& line,
           const Engine::SceneObject* context) {
    if (auto* logger = self.GetScene().TryService<Engine::Logger>()) {
        logger->Write(level, line, context);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace

std::string LogController::ColorHex(Engine::Color color) {
    // Four channels of two digits plus the terminating zero make nine. StateController's colour
    // (0.55, 0.85, 1, 1) becomes 8CD8FFFF.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", Channel(color.r), Channel(color.g),
                  Channel(color.b), Channel(color.a));
    return buffer;
}

std::string LogController::FormatUntagged(const std::string& message, Engine::Color color) {
    return "<b><color=#" + ColorHex(color) + ">" + message + "</color></b>";
}

std::string LogController::FormatTagged(const std::string& message, const std::string& logClassType,
                                        Engine::Color color) {
    // Only the bracketed tag is bold and coloured here, whereas FormatUntagged wraps the whole
    // message.
    return "<b><color=#" + ColorHex(color) + ">[" + logClassType + "]</color></b> " + message;
}

void LogController::Log(const std::string& message, Engine::Color color,
                        const Engine::SceneObject* context) const {
    Write(*this, Engine::LogLevel::Info, FormatUntagged(message, color), context);
}

void LogController::Log(const std::string& message, const std::string& logClassType, Engine::Color color,
                        const Engine::SceneObject* context) const {
    Write(*this, Engine::LogLevel::Info, FormatTagged(message, logClassType, color), context);
}

void LogController::LogWarning(const std::string& message, const std::string& logClassType,
                               Engine::Color color, const Engine::SceneObject* context) const {
    Write(*this, Engine::LogLevel::Warning, FormatTagged(message, logClassType, color), context);
}

} // namespace Tolvane::Scripts::Controllers
