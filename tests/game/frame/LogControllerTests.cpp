/*
 * Pins the rich-text markup and hex colours of the log lines, without a scene.
 */
#include "engine/core/MathTypes.h"
#include "game/frame/LogController.h"

#include <gtest/gtest.h>

using namespace Tolvane;
using Tolvane::Scripts::Controllers::LogController;

TEST(LogController, LineFormats) {
    EXPECT_EQ(LogController::FormatTagged("Initialization", "MapController", Engine::Color::White()),
              "<b><color=#FFFFFFFF>[MapController]</color></b> Initialization");
    EXPECT_EQ(LogController::FormatUntagged("Level Completed!", Engine::Color::Green()),
              "<b><color=#00FF00FF>Level Completed!</color></b>");
    EXPECT_EQ(LogController::ColorHex({0.5f, 0.0f, 1.0f, 0.5f}), "7F00FF7F")
        << "channels are truncated, not rounded";
    // Exact channel values survive the truncation: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or
    // 33, 66 and 99 in hex.
    EXPECT_EQ(LogController::ColorHex({0.2f, 0.4f, 0.6f, 1.0f}), "336699FF");
}
