/*
 * Checks how anchors, pivot, position and size turn into a rectangle in screen pixels, with y
 * growing upward from the lower-left corner. A test places an element in a live UI scene, changes
 * it through a setter or its Transform, usually runs UpdateLayout, and compares the resulting
 * rectangle. On the default 1080 × 1920 screen one canvas unit is one pixel. ScaledCanvasTest
 * halves the window to bring the canvas scale into the sums, and the last test asks the scale
 * formula directly about other screens.
 */
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class RectTransformTest : public UiFixture {};

// The cases fill these fields by position, so a reordered field would silently swap two vectors of
// the same type.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // screen pixels at 1080 × 1920
};

// Where anchors, pivot, position and size put an element on the reference screen.
TEST_F(RectTransformTest, PlacementsLandWhereTheirAnchorsSay) {
    // An element's size is its anchored area plus the size given, and its pivot sits at the
    // matching point of that area plus the position. In "stretch with insets" the area is the full
    // screen, so the size is 1080 - 100 by 1920 - 200, or 980 × 1720. The pivot is at (540 + 10,
    // 960), which puts the lower-left corner at (550 - 490, 960 - 860) = (60, 100).
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {150, 150}, {40, 1710, 150, 150}},
        {"bottom-right, pivot at corner", {1, 0}, {1, 0}, {1, 0}, {-48, 72}, {180, 180}, {852, 72, 180, 180}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-100, -200}, {60, 100, 980, 1720}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 300}, {20, 1600, 1040, 300}},
        {"half width from the left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = Placed(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        system->UpdateLayout();
        ExpectRectNear(rect.WorldRect(), c.expected);
    }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersSeenFromTheAnchors) {
    // The pivot is off centre on both axes, so an offset setter that gave the pivot the wrong
    // share of a size change would miss the expected corners.
    RectTransform& rect = Placed("stretched", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    rect.SetOffsetMin({30, 40});
    rect.SetOffsetMax({-10, -20});
    EXPECT_EQ(rect.OffsetMin(), Vector2(30, 40));
    EXPECT_EQ(rect.OffsetMax(), Vector2(-10, -20));
    // sizeDelta is how much bigger than the anchored area: (-40, -60).
    EXPECT_EQ(rect.SizeDelta(), Vector2(-40, -60));
    // Read straight after the setters with no UpdateLayout between. The width is 1080 - 30 - 10 =
    // 1040 and the height 1920 - 40 - 20 = 1860.
    ExpectRectNear(rect.WorldRect(), {30, 40, 1040, 1860});

    // Moving the lower-left corner leaves the upper-right where it is.
    rect.SetOffsetMin({0, 100});
    EXPECT_EQ(rect.OffsetMax(), Vector2(-10, -20));
    ExpectRectNear(rect.WorldRect(), {0, 100, 1070, 1800});
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform& parent = Placed("parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // The parent spans (340, 860) to (740, 1060). The child hangs from the upper-right corner by
    // its own upper-right corner, 10 in on each axis, so it starts at 740 - 10 - 50 = 680 and 1060
    // - 10 - 50 = 1000.
    RectTransform& child = Placed("child", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, &parent.GetObject());
    RectTransform& fill =
        Placed("fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, &parent.GetObject());
    system->UpdateLayout();
    ExpectRectNear(child.WorldRect(), {680, 1000, 50, 50});
    ExpectRectNear(fill.WorldRect(), {350, 870, 380, 180});

    // Growing the parent about its centre moves its upper-right corner to (840, 1160). The child
    // keeps its size and follows that corner, while the fill keeps its 10-unit margins and grows
    // with the parent.
    parent.SetSizeDelta({600, 400});
    system->UpdateLayout();
    ExpectRectNear(child.WorldRect(), {780, 1100, 50, 50});
    ExpectRectNear(fill.WorldRect(), {250, 770, 580, 380});
}

TEST_F(RectTransformTest, ScaleAndRotationActAroundThePivot) {
    // With the pivot at the lower-left corner, that corner stays at (540, 960) while scaling
    // doubles the box up and to the right.
    RectTransform& rect = Placed("box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
    rect.GetTransform().SetLocalScale({2, 2, 1});
    system->UpdateLayout();
    ExpectRectNear(rect.WorldRect(), {540, 960, 200, 100});

    rect.GetTransform().SetLocalScale({1, 1, 1});
    rect.GetTransform().SetLocalEulerAngles({0, 0, 90});
    system->UpdateLayout();
    // A quarter turn counter-clockwise makes the box cover x 490 to 540 and y 960 to 1060.
    EXPECT_TRUE(rect.ContainsScreenPoint({520, 1000})); // turned up and to the left
    EXPECT_FALSE(rect.ContainsScreenPoint({560, 970})); // where it was before turning
}

TEST_F(RectTransformTest, WritingTheTransformMovesTheAnchoredPosition) {
    RectTransform& rect = Placed("marker", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 40});
    system->UpdateLayout();
    // A world position is a screen point under a screen canvas.
    rect.GetTransform().SetPosition({300, 500, 0});
    EXPECT_NEAR(rect.AnchoredPosition().x, 300, 1e-3);
    EXPECT_NEAR(rect.AnchoredPosition().y, 500, 1e-3);
    // Another layout pass must keep the written position. Placing the marker from its old (100,
    // 100) would bring the rectangle back to (80, 80).
    system->UpdateLayout();
    ExpectRectNear(rect.WorldRect(), {280, 480, 40, 40});
}

TEST_F(RectTransformTest, SizingKeepsOrSetsTheAnchors) {
    RectTransform& rect = Placed("bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
    // The anchors stay stretched over 1080, so a width of 300 has to be stored as a size delta of
    // -780.
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 0));
    EXPECT_NEAR(rect.GetRect().width, 300, 1e-3);
    EXPECT_NEAR(rect.SizeDelta().x, 300 - 1080, 1e-3);

    // The inset is measured down from the top of the screen, so the bar ends up between y 1740 and
    // 1820.
    rect.SetInsetAndSizeFromParentEdge(Edge::Top, 100, 80);
    system->UpdateLayout();
    const Rect r = rect.WorldRect();
    EXPECT_NEAR(r.YMax(), 1920 - 100, 1e-3);
    EXPECT_NEAR(r.height, 80, 1e-3);
}

class ScaledCanvasTest : public UiFixture {
protected:
    ScaledCanvasTest() : UiFixture({540, 960}) {}
};

TEST_F(ScaledCanvasTest, CanvasUnitsScaleToTheWindow) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(canvas->Size().x, 1080, 1e-3);
    // In canvas units the lower-left corner is at (1080 - 40 - 200, 1920 - 40 - 100) = (840,
    // 1780), and the 0.5 scale then halves position and size alike.
    RectTransform& rect = Placed("corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    system->UpdateLayout();
    ExpectRectNear(rect.WorldRect(), {420, 890, 100, 50});
}

struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST(CanvasScaler, BlendsWidthAndHeightMatching) {
    // The blend is geometric: the width ratio to the power 1 - match, times the height ratio to
    // the power match. For 1170 × 2532 the ratios are 1.0833 and 1.3188, and the root of their
    // product is 1.1953. A plain average would give 1.2010, outside the tolerance. It would also
    // miss 1.0 for 1920 × 1080 at 0.5, where 16/9 and 9/16 cancel.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},    {{540, 960}, 0.5f, 0.5f},           {{720, 1280}, 0.0f, 2.0f / 3.0f},
        {{1920, 1080}, 0.5f, 1.0f},    {{1920, 1080}, 0.0f, 16.0f / 9.0f}, {{1920, 1080}, 1.0f, 0.5625f},
        {{1170, 2532}, 0.5f, 1.1953f}, // a tall phone: between its width and height ratios
    };
    Scene scene;
    UISystem::Install(scene, {1080, 1920});
    Canvas& canvas = scene.CreateObject("c").AddComponent<Canvas>();
    // One canvas serves all the cases because ScaleFactorFor takes the screen as an argument,
    // apart from the size given to Install.
    for (const auto& c : cases) {
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.expected, 1e-3) << c.screen.x << "x" << c.screen.y;
    }
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
