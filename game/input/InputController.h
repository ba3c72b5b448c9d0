#pragma once

// Input controller: swipes of the primary touch.

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

#include <optional>

namespace Tolvane::Scripts::Controllers {

// Recognises swipes of the primary touch and raises OnSwipe with their direction.
class InputController : public BaseController {
    TOLVANE_BINDABLE(InputController)
public:
    // A swipe must travel more than the screen size divided by this.
    float m_swipeTreeshold = 3.0f;
    Engine::Event<Enums::SwipeDirection> OnSwipe;

    // The direction of a finished touch from start to end, if it is a swipe.
    static std::optional<Enums::SwipeDirection> Classify(Engine::Vector2 start, Engine::Vector2 end,
                                                         Engine::Vector2 screenSize, float threshold);

protected:
    void Update() override;

private:
    Engine::Vector2 m_initialPos{0.0f};
};

} // namespace Tolvane::Scripts::Controllers
