#pragma once

// Touch input: the primary touch (the mouse on the desktop) and its axes.

#include "engine/core/MathTypes.h"

namespace Tolvane::Engine {

// The primary touch (the mouse on the desktop), as the game reads it: whether
// it is down, went down or came up this frame, and where it is. Screen space
// is pixels with the origin at the bottom left and y up.
struct PointerState {
    Vector2 position{0.0f};
    bool held = false;
    bool pressed = false;
    bool released = false;
    // A mouse pointer over the screen with its button up: it can point at
    // things without touching them. A finger never hovers.
    bool hovering = false;
};

// Scene service fed by the platform once per frame, at the Input stage.
class TouchInput {
public:
    // The platform reports the raw pointer for the new frame.
    void Feed(Vector2 position, bool down);
    // Same position as before, new button state (for injected taps).
    void Feed(bool down) { Feed(m_state.position, down); }
    // Whether the pointer is a mouse that hovers (set by the platform with each feed).
    void SetHovering(bool hovering) { m_state.hovering = hovering; }

    const PointerState& State() const { return m_state; }
    bool GetMouseButton() const { return m_state.held; }
    bool GetMouseButtonDown() const { return m_state.pressed; }
    bool GetMouseButtonUp() const { return m_state.released; }
    Vector2 MousePosition() const { return m_state.position; }
    // Per-frame pointer movement axes "Mouse X" and "Mouse Y", in pixels × kAxisScale.
    float GetAxis(const char* name) const;

    // Mouse-wheel notches of this frame (up positive); none on a touch screen.
    void FeedScroll(float notches) { m_scroll = notches; }
    float MouseScrollDelta() const { return m_scroll; }

    Vector2 ScreenSize() const { return m_screenSize; }
    void SetScreenSize(Vector2 size) { m_screenSize = size; }

    // Movement in pixels is scaled down so a full-screen drag is a few dozen units.
    static constexpr float kAxisScale = 0.1f;

private:
    PointerState m_state;
    Vector2 m_delta{0.0f};
    float m_scroll = 0.0f;
    Vector2 m_screenSize{540.0f, 960.0f};
};

} // namespace Tolvane::Engine
