/*
 * Turns the primary pointer's press and release into at most one OnSwipe event per touch: Update
 * remembers where the press began and hands both ends to the stateless Classify on release.
 */
#include "game/input/InputController.h"

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"

#include <cmath>

namespace Tolvane::Scripts::Controllers {

std::optional<Enums::SwipeDirection> InputController::Classify(Engine::Vector2 start, Engine::Vector2 end,
                                                               Engine::Vector2 screenSize, float threshold) {
    const float dx = start.x - end.x;
    const float dy = start.y - end.y;
    if (dx == 0.0f && dy == 0.0f) {
        return std::nullopt;
    }
    // Passing on either axis is enough: with a threshold of 3, a 1080-wide screen needs more than
    // 360 of sideways travel.
    if (!(std::fabs(dx) > screenSize.x / threshold || std::fabs(dy) > screenSize.y / threshold)) {
        return std::nullopt;
    }
    if (std::fabs(dx) > std::fabs(dy)) {
        return end.x >= start.x ? Enums::SwipeDirection::Right : Enums::SwipeDirection::Left;
    }
    // Screen y grows upward: ending below the start is a downward swipe.
    return end.y < start.y ? Enums::SwipeDirection::Down : Enums::SwipeDirection::Up;
}

void InputController::Update() {
    auto* input = GetScene().TryService<Engine::TouchInput>();
    if (input == nullptr) {
        return;
    }
    const Engine::PointerState& pointer = input->State();
    // A press and release in the same update share one position, so they classify as no swipe.
    if (pointer.pressed) {
        m_initialPos = pointer.position;
    }
    if (pointer.released) {
        if (const auto direction =
                Classify(m_initialPos, pointer.position, input->ScreenSize(), m_swipeTreeshold)) {
            OnSwipe.Invoke(*direction);
        }
    }
}

} // namespace Tolvane::Scripts::Controllers
