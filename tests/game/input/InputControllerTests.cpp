/*
 * Passes start and end points of a drag to the static swipe classifier and compares the direction,
 * or the lack of one, without creating a controller.
 */
#include "game/input/InputController.h"

#include <gtest/gtest.h>

using Tolvane::Scripts::Controllers::InputController;
using Tolvane::Scripts::Enums::SwipeDirection;

TEST(InputController, SwipeClassification) {
    const Tolvane::Engine::Vector2 screen{600, 900}; // a third is 200 × 300
    struct Case {
        Tolvane::Engine::Vector2 start, end;
        std::optional<SwipeDirection> expected;
        const char* why;
    };
    // A swipe must go beyond the screen size divided by 3.0: from x = 300, ending at 500 covers
    // exactly 200 and gives nothing, while 501 gives Right.
    const Case cases[] = {
        {{300, 450}, {300, 450}, std::nullopt, "no movement"},
        {{300, 450}, {500, 450}, std::nullopt, "exactly a third is not enough"},
        {{300, 450}, {501, 450}, SwipeDirection::Right, "ending right of the start"},
        {{300, 450}, {99, 460}, SwipeDirection::Left, "ending left of the start"},
        {{300, 450}, {300, 100}, SwipeDirection::Down, "y grows upward: ending lower is down"},
        {{300, 450}, {300, 800}, SwipeDirection::Up, ""},
        {{300, 450}, {650, 800}, SwipeDirection::Up, "equal |dx| and |dy| is vertical"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputController::Classify(c.start, c.end, screen, 3.0f), c.expected) << c.why;
    }
}
