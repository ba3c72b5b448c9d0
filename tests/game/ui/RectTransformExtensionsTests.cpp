/*
 * Checks the side setters, the world-space overlap test and the layout rebuild on rects placed
 * under the fixture's canvas. Tweens and the rebuild callback advance as the tests step frames, so
 * a value read right after a call differs from the one read after Step.
 */
#include "engine/ui/Layout.h"
#include "game/ui/RectTransformExtensions.h"
#include "tests/game/ui/GameUiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Utils {
namespace {

namespace B = Engine::UI::Build;
using Engine::Vector2;
using Ext = RectTransformExtensions;

class RectTransformExtensionsTest : public UI::Testing::GameUiFixture {
protected:
    Engine::UI::RectTransform& Stretched() {
        // Anchors at opposite corners with zero position and size leave both offsets at zero, so
        // what the test reads later comes from the setters alone.
        return B::Place(B::Child(*canvasObject, "strip"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
};

TEST_F(RectTransformExtensionsTest, SidesTakeNegatedInsets) {
    auto& rect = Stretched();
    bool done = false;
    // The left inset is negated on its way in, so -400 ends as OffsetMin().x = 400, while
    // SetBottom further down stores its 33 unchanged.
    Ext::SetLeft(rect, -400, 0.5f, Engine::Tweening::Ease::Linear, [&] { done = true; });
    Ext::SetRight(rect, 600, 0.5f, Engine::Tweening::Ease::Linear);
    // Three frames cover at most 0.3 s of the 0.5 s tween, so the value must lie strictly between
    // 0 and 400; five more frames pass the end.
    Step(3, 0.1f);
    // Applied on every update, not only at the end.
    EXPECT_GT(rect.OffsetMin().x, 0.0f);
    EXPECT_LT(rect.OffsetMin().x, 400.0f);
    Step(5, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(rect.OffsetMin().x, 400);
    EXPECT_FLOAT_EQ(rect.OffsetMax().x, -600);

    Ext::SetTop(rect, 92);
    Ext::SetBottom(rect, 33);
    // The calls without a duration take effect at once and touch y only, so the x values left by
    // the tweens must survive.
    EXPECT_EQ(rect.OffsetMax(), Vector2(-600, -92));
    EXPECT_EQ(rect.OffsetMin(), Vector2(400, 33));
}

TEST_F(RectTransformExtensionsTest, WorldRectsOverlapOnlyWhenTheyShareArea) {
    auto& a = B::Place(B::Child(*canvasObject, "a"), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    auto& b = B::Place(B::Child(*canvasObject, "b"), {0, 0}, {0, 0}, {0, 0}, {300, 100}, {50, 50});
    ui.UpdateLayout();
    const Engine::UI::Rect r = Ext::WorldRect(a);
    EXPECT_EQ(r, Engine::UI::Rect(100, 100, 200, 100));
    // Rect a spans x from 100 to 300 and b begins at 300, so they share an edge but no area;
    // moving b to 299 gives a strip one unit wide.
    EXPECT_FALSE(Ext::Overlaps(a, b)); // touching at x = 300
    b.SetAnchoredPosition({299, 100});
    EXPECT_TRUE(Ext::Overlaps(a, b));
}

TEST_F(RectTransformExtensionsTest, RebuildLayoutCallsBackAtTheEndOfTheFrameWithTheLayoutDone) {
    Engine::SceneObject& rowObject = B::Child(*canvasObject, "row");
    auto& row = B::Place(rowObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 100});
    auto& group = rowObject.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    group.childControlWidth = group.childForceExpandWidth = false;
    auto& first = B::Place(B::Child(rowObject, "first"), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    Step();
    // Added after the frame above, so the row has not yet been laid out with it. The callback must
    // see it at x = 100, right behind the 100 wide first child.
    auto& second = B::Place(B::Child(rowObject, "second"), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    float secondX = -1;
    Ext::RebuildLayout(row, *log, [&] { secondX = second.WorldRect().x; });
    EXPECT_LT(secondX, 0.0f); // not during the call
    Step();
    EXPECT_FLOAT_EQ(secondX, 100.0f);
    EXPECT_FLOAT_EQ(first.WorldRect().x, 0.0f);
}

} // namespace
} // namespace Tolvane::Scripts::Utils
