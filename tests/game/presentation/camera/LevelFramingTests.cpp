// The level camera's fit: every point of a level in its four turned views
// lands in the free part of the screen, as near as that allows.

#include "game/presentation/camera/LevelFraming.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Tolvane::Scripts::Camera;

namespace {

// A level of `layers` stacked 5 × 5 layers, its cells' block corners.
std::vector<glm::vec3> SquareLevel(int layers) {
    std::vector<glm::vec3> points;
    for (int layer = 0; layer < layers; ++layer) {
        for (float x : {0.0f, 5.0f}) {
            for (float z : {0.0f, 5.0f}) {
                for (float y : {-0.5f, 0.5f}) {
                    points.push_back({x, y - static_cast<float>(layer), z});
                }
            }
        }
    }
    return points;
}

// A long level off its turning centre: its turns reach far from where it lies.
std::vector<glm::vec3> LongLevel() {
    std::vector<glm::vec3> points;
    for (float x : {0.0f, 5.0f}) {
        for (float z : {2.0f, 3.0f}) {
            for (float y : {-0.5f, 0.5f}) {
                points.push_back({x, y, z});
            }
        }
    }
    return points;
}

FramingRequest Request(std::vector<glm::vec3> level, glm::vec2 screen) {
    FramingRequest request;
    request.level = std::move(level);
    request.pivot = {2.5f, 0.0f, 2.5f};
    request.forward = glm::vec3(2.5f, 0.0f, 2.5f) - glm::vec3(-5.0f, 6.0f, -5.0f);
    request.fieldOfView = 46.0f;
    request.area = LevelScreenArea(screen, std::sqrt(screen.x / 1080.0f * screen.y / 1920.0f));
    return request;
}

} // namespace

// On every shape, every level point in every view fits from the fitted place,
// and a step nearer does not: the fit uses the space there is.
TEST(LevelFraming, FitsEveryTurnedViewAsNearAsTheFreeAreaAllows) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> level;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {"one layer, tall phone", SquareLevel(1), {540, 960}},
        {"four layers, taller phone", SquareLevel(4), {450, 1000}},
        {"four layers, landscape", SquareLevel(4), {1280, 720}},
        {"off-centre strip, landscape", LongLevel(), {1280, 720}},
    };
    for (const Case& c : cases) {
        const FramingRequest request = Request(c.level, c.screen);
        const auto framing = FitLevel(request);
        ASSERT_TRUE(framing.has_value()) << c.name;
        const std::vector<glm::vec3> points = TurnedPoints(request.level, request.pivot);
        const glm::vec3 position = request.pivot + framing->offset;
        EXPECT_TRUE(PointsInside(points, position, request.forward, request.fieldOfView, request.area))
            << c.name;
        const glm::vec3 nearer = position + glm::normalize(request.forward) * 0.3f;
        EXPECT_FALSE(PointsInside(points, nearer, request.forward, request.fieldOfView, request.area))
            << c.name;
        // Each quarter turn of the camera about the pivot sees the level's turned points alike.
        for (int turn = 1; turn < 4; ++turn) {
            const glm::quat spin = glm::angleAxis(glm::radians(90.0f * turn), glm::vec3(0.0f, 1.0f, 0.0f));
            EXPECT_TRUE(PointsInside(points, request.pivot + spin * framing->offset, spin * request.forward,
                                     request.fieldOfView, request.area))
                << c.name << " turn " << turn;
        }
        // The follow's room keeps the fit.
        EXPECT_LE(framing->followDown, 0.0f);
        EXPECT_GE(framing->followUp, 0.0f);
        for (const float dy : {framing->followDown, framing->followUp}) {
            EXPECT_TRUE(PointsInside(points, position + glm::vec3(0.0f, dy * 0.99f, 0.0f), request.forward,
                                     request.fieldOfView, request.area))
                << c.name;
        }
    }
}

// The panels are kept clear: a panel box across the free area's middle
// leaves the level to one side of it, or no fit at all.
TEST(LevelFraming, KeepsThePanelsClearAndRefusesWhenThereIsNoRoom) {
    FramingRequest request = Request(SquareLevel(2), {540, 960});
    const auto plain = FitLevel(request);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(request.area.panels.size() == LevelPanelPlaces().size());

    // A wide band over the lower half: the level goes above it.
    request.area.panels.push_back({{0.0f, 0.0f}, {540.0f, 480.0f}});
    const auto above = FitLevel(request);
    ASSERT_TRUE(above.has_value());
    const std::vector<glm::vec3> points = TurnedPoints(request.level, request.pivot);
    EXPECT_TRUE(PointsInside(points, request.pivot + above->offset, request.forward, request.fieldOfView,
                             request.area));
    EXPECT_FALSE(PointsInside(points, request.pivot + plain->offset, request.forward, request.fieldOfView,
                              request.area));

    // A panel over all of the screen leaves no room.
    request.area.panels.push_back({{-10.0f, -10.0f}, {600.0f, 1000.0f}});
    EXPECT_FALSE(FitLevel(request).has_value());
    // Nor is there a fit for no level.
    EXPECT_FALSE(FitLevel(Request({}, {540, 960})).has_value());
}

// The free area follows the canvas scale and the safe area.
TEST(LevelFraming, TheFreeAreaShrinksWithTheSafeAreaInsets) {
    const ScreenArea plain = LevelScreenArea({540, 960}, 0.5f);
    const ScreenArea notched = LevelScreenArea({540, 960}, 0.5f, {0.0f, 20.0f, 0.0f, 60.0f});
    EXPECT_FLOAT_EQ(plain.freeMax.y - notched.freeMax.y, 60.0f);
    EXPECT_FLOAT_EQ(notched.freeMin.y - plain.freeMin.y, 20.0f);
    // The timer hangs from the safe area's top.
    ASSERT_EQ(plain.panels.size(), notched.panels.size());
    EXPECT_FLOAT_EQ(plain.panels[1].max.y - notched.panels[1].max.y, 60.0f);
    // Panels are in screen pixels: the timer is centred at the top, 280 × 2 canvas units wide plus margins.
    EXPECT_NEAR(plain.panels[1].min.x + plain.panels[1].max.x, 540.0f, 1e-3f);
    EXPECT_NEAR(plain.panels[1].max.x - plain.panels[1].min.x, (560.0f + 2.0f * kFramingMargin) * 0.5f,
                1e-3f);
}
