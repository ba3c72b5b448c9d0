/*
 * Drives a scene frame by frame with a fixed frame length and pointer input taken from a queue.
 * The Inject calls append events, and a hook on the scene's input stage takes at most one per
 * frame, so nothing injected is felt until frames are stepped. The longer Step calls all go
 * through StepFrame.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace Tolvane::Engine {

namespace {
TouchInput& EnsureInput(Scene& scene) {
    if (auto* input = scene.TryService<TouchInput>()) {
        return *input;
    }
    return scene.AddService(std::make_unique<TouchInput>());
}
} // namespace

HeadlessPlatform::HeadlessPlatform(Scene& scene, Vector2 screenSize)
    : m_scene(scene), m_input(EnsureInput(scene)) {
    m_input.SetScreenSize(screenSize);
    // One injected pointer event is consumed per frame, at the input step.
    m_scene.AddStageHook(FrameStage::Input, [this] {
        // Feeding the last state again keeps a held press held while the queue is empty.
        if (m_events.empty()) {
            m_input.Feed(m_input.MousePosition(), m_input.GetMouseButton());
            return;
        }
        const Event e = m_events.front();
        m_events.pop_front();
        m_input.Feed(e.position, e.down);
        m_input.SetHovering(e.hover && !e.down);
    });
}

float HeadlessPlatform::FrameSeconds() const {
    const int fps = m_scene.Time().TargetFrameRate();
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

void HeadlessPlatform::StepFrame() {
    m_scene.RunFrame(FrameSeconds());
}

void HeadlessPlatform::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        StepFrame();
    }
}

void HeadlessPlatform::StepSeconds(double seconds) {
    // The nanosecond of slack keeps rounding in the summed frame times from costing an extra
    // frame.
    const double end = m_scene.Time().UnscaledNow() + seconds - 1e-9;
    while (m_scene.Time().UnscaledNow() < end) {
        StepFrame();
    }
}

bool HeadlessPlatform::StepUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = m_scene.Time().UnscaledNow() + maxSeconds;
    // Tested before the clock, so a condition that already holds runs no frame, and one met on the
    // last frame still counts.
    while (!predicate()) {
        if (m_scene.Time().UnscaledNow() >= end) {
            return false;
        }
        StepFrame();
    }
    return true;
}

void HeadlessPlatform::InjectTap(Vector2 screenPoint) {
    m_events.push_back({screenPoint, true});
    m_events.push_back({screenPoint, false});
}

void HeadlessPlatform::InjectPointer(Vector2 screenPoint, bool down) {
    m_events.push_back({screenPoint, down});
}

void HeadlessPlatform::InjectHover(Vector2 screenPoint) {
    m_events.push_back({screenPoint, false, true});
}

} // namespace Tolvane::Engine
