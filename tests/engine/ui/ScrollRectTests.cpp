// Scroll views under the finger: drags, clamping, elastic ends and paging.

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

// A 400-unit view over 1200-unit content leaves 800 units of travel, so the content's x runs from
// 0 at the start to -800 at the end.
class ScrollTest : public UiFixture {
protected:
    ScrollTest() {
        SceneObject& view = Element("scroll");
        Build::Place(view, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
        Build::AddImage(view, nullptr);
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->vertical = false;
        // Anchors and pivot share the view's upper-left corner, which makes the anchored x the
        // scroll distance itself, negative once scrolled.
        content = &Placed("content", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1200, 400}, &view);
        scroll->content = content;
        button = &ButtonAt("page0 button", {200, 200}, {200, 200}, &content->GetObject());
        button->onClick.Subscribe([this] { ++clicks; });
        Frame();
    }
    // Moves the finger in equal parts with one Frame after each, so fewer steps over the same
    // distance mean a faster drag. The last part lands exactly on the target. No Frame follows
    // Release here, so tests that wait for settling run their own.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            Hold(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Release(to);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DraggingScrollsAndCancelsTheClickUnderTheFinger) {
    // The press lands on the button, yet the drag must take the touch away from it. The content
    // follows the finger one to one, and 100 of 800 units is 0.125.
    Drag({200, 200}, {100, 200}, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->AnchoredPosition().x, -100, 1e-3);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.125f, 1e-3);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({100, 200}, {390, 200}, 5); // dragging right past the start
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);
    Drag({390, 200}, {-1500, 200}, 10); // far past the end
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
    // Without inertia, the spring alone has to bring the content back after the release.
    scroll->inertia = false;
    Drag({100, 200}, {300, 200}, 5);
    EXPECT_GT(content->AnchoredPosition().x, 0); // pulled past the start, resisting
    EXPECT_LT(content->AnchoredPosition().x, 200);
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);
}

TEST_F(ScrollTest, PagingSettlesOnTheNearestPageOrTheNextOnASwipe) {
    scroll->pageCount = 3; // 1200 wide over a 400 view: pages at 0, 0.5, 1
    scroll->inertia = false;
    std::vector<int> pages;
    scroll->onPageChanged.Subscribe([&pages](int p) { pages.push_back(p); });
    // At 5 pixels a frame the release counts as slow, so the nearest page wins: 0.125 lies closer
    // to 0 than to 0.5.
    Drag({300, 200}, {200, 200}, 20); // a slow, short drag: back to page 0
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 0.5f);

    // Now 50 pixels a frame, and speed outweighs the distance, which by itself would still mean
    // page 0.
    Drag({300, 200}, {200, 200}, 2); // the same distance, fast: on to page 1
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_NEAR(content->AnchoredPosition().x, -400, 0.5f);
    // Falling back to page 0 reported nothing, since the page had not changed. This is checked
    // before GoToPage moves on.
    EXPECT_EQ(pages, (std::vector<int>{1}));

    // No Frame runs before the check, so with true the content must be at two views of 400 at
    // once.
    scroll->GoToPage(2, true);
    EXPECT_NEAR(content->AnchoredPosition().x, -800, 0.5f);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
