#pragma once

// Headless platform: the scene on a simulated clock with injected input.

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"

#include <deque>

namespace Tolvane::Engine {

// Runs the scene without a window on a simulated clock: every frame lasts
// exactly 1 / frame rate seconds, frames run as fast as the CPU allows, and
// input comes from injected pointer events. Same inputs, same result.
class HeadlessPlatform {
public:
    explicit HeadlessPlatform(Scene& scene, Vector2 screenSize = {540.0f, 960.0f});

    // Frame length follows the scene's target frame rate (60 when unset).
    float FrameSeconds() const;
    void StepFrame();
    void StepFrames(int count);
    // Runs whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds);
    // Runs frames until the predicate holds or `maxSeconds` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, double maxSeconds);

    // Queues a press at the point on the next frame and a release on the frame after.
    void InjectTap(Vector2 screenPoint);
    void InjectPointer(Vector2 screenPoint, bool down);
    // Queues a mouse moving to the point with its button up (it hovers there
    // until the next injected press or tap).
    void InjectHover(Vector2 screenPoint);

    TouchInput& Input() { return m_input; }

private:
    struct Event {
        Vector2 position;
        bool down;
        bool hover = false;
    };
    Scene& m_scene;
    TouchInput& m_input;
    std::deque<Event> m_events;
};

} // namespace Tolvane::Engine
