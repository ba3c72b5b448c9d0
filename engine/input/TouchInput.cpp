/*
 * Turns each raw pointer sample into press and release edges and a movement delta by comparing it
 * with the stored previous one.
 */
#include "engine/input/TouchInput.h"

#include <cstring>

namespace Tolvane::Engine {

void TouchInput::Feed(Vector2 position, bool down) {
    // Must be read before held is overwritten; both edges depend on it.
    const bool wasDown = m_state.held;
    m_delta = position - m_state.position;
    m_state.position = position;
    m_state.held = down;
    m_state.pressed = down && !wasDown;
    m_state.released = !down && wasDown;
}

float TouchInput::GetAxis(const char* name) const {
    if (std::strcmp(name, "Mouse X") == 0) {
        return m_delta.x * kAxisScale;
    }
    if (std::strcmp(name, "Mouse Y") == 0) {
        return m_delta.y * kAxisScale;
    }
    return 0.0f;
}

} // namespace Tolvane::Engine
