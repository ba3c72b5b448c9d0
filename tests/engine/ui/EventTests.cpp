/*
 * Drives the UI event system with simulated taps, presses, holds and releases, and checks who
 * receives them. The boolean results of the pointer calls tell whether the UI took the pointer or
 * left it to the world behind it. The first group covers buttons, stacking, masks, canvases and a
 * slider, with click counters attached to the buttons. The second builds one horizontal scroll
 * view in its constructor and drags it frame by frame. There the number of frames in a drag sets
 * its speed.
 */
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class EventTest : public UiFixture {
protected:
    // Returns an index into `counters`, to be passed to `Clicks`. The subscribed callback holds
    // its own share of the counter, so it stays valid when the vector grows or goes away before
    // the button.
    int Count(Button& button) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        button.onClick.Subscribe([counter] { ++*counter; });
        return static_cast<int>(counters.size()) - 1;
    }
    int Clicks(int id) const { return *counters[static_cast<std::size_t>(id)]; }
    std::vector<std::shared_ptr<int>> counters;
};

// A click needs both ends of the gesture on the same button. Who owns the pointer is a separate
// matter: a release elsewhere still reports true, since the press was taken by the UI.
TEST_F(EventTest, ClickIsPressAndReleaseOverTheSameButton) {
    Button& button = ButtonAt("button", {300, 300}, {200, 100});
    const int clicks = Count(button);
    EXPECT_TRUE(Tap({300, 300}));
    EXPECT_EQ(Clicks(clicks), 1);

    // Pressed on it, released elsewhere: no click, but the UI still had the pointer.
    Press({300, 300});
    EXPECT_TRUE(Release({800, 1500}));
    EXPECT_EQ(Clicks(clicks), 1);

    // Pressed elsewhere, released on it: no click either.
    Press({800, 1500});
    Release({300, 300});
    EXPECT_EQ(Clicks(clicks), 1);
}

TEST_F(EventTest, TheTopmostElementTakesThePointer) {
    Button& below = ButtonAt("below", {300, 300}, {200, 200});
    Button& above = ButtonAt("above", {350, 300}, {200, 200});
    const int belowClicks = Count(below);
    const int aboveClicks = Count(above);
    Tap({300, 300}); // both cover it; the later sibling draws on top
    EXPECT_EQ(Clicks(aboveClicks), 1);
    EXPECT_EQ(Clicks(belowClicks), 0);

    // Index 0 makes this the first sibling to be drawn, so the other button now lies on top at the
    // same point.
    above.GetTransform().SetSiblingIndex(0);
    Tap({300, 300});
    EXPECT_EQ(Clicks(belowClicks), 1);
}

// A disabled button still takes the hit: the tap counts as handled, and the larger button behind
// it must not be clicked through it.
TEST_F(EventTest, DisabledButtonsBlockWithoutClicking) {
    Button& back = ButtonAt("back", {540, 960}, {1080, 1920});
    Button& front = ButtonAt("front", {540, 960}, {300, 300});
    const int backClicks = Count(back);
    const int frontClicks = Count(front);
    front.SetInteractable(false);
    EXPECT_TRUE(Tap({540, 960}));
    EXPECT_EQ(Clicks(frontClicks), 0);
    EXPECT_EQ(Clicks(backClicks), 0);
    EXPECT_EQ(front.TargetGraphic()->Tint(), front.disabledColor);
}

TEST_F(EventTest, PointerOverNothingIsLeftToTheWorld) {
    ButtonAt("button", {100, 100}, {100, 100});
    // A label that does not take hits does not block them either.
    SceneObject& label = Element("label");
    // The label is stretched over its whole parent, so it covers the tapped point as well; the tap
    // is still left to the world.
    Build::Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Build::AddText(label, "hello", 40, TextAnchor::MiddleCenter);
    EXPECT_FALSE(Tap({700, 700}));
    EXPECT_FALSE(system->IsPointerOverUI({700, 700}));
    EXPECT_TRUE(system->IsPointerOverUI({100, 100}));
}

// The press decides who owns the pointer, and that holds until the release wherever the pointer
// moves meanwhile. Without this, dragging off a button would suddenly act on the world.
TEST_F(EventTest, APressOnTheUiKeepsThePointerUntilReleased) {
    ButtonAt("button", {100, 100}, {100, 100});
    Press({100, 100});
    EXPECT_TRUE(system->PointerConsumed());
    Hold({600, 900}); // dragged off the button, over the world
    EXPECT_TRUE(system->PointerConsumed());
    EXPECT_TRUE(Release({600, 900}));
    // A press that began in the world stays the world's while held...
    Press({600, 900});
    EXPECT_FALSE(system->PointerConsumed());
    // ...but a release over the UI is not a world tap.
    EXPECT_TRUE(Release({100, 100}));
}

TEST_F(EventTest, HiddenGroupsMasksAndCanvasesStopHits) {
    Button& button = ButtonAt("button", {200, 200}, {100, 100});
    const int clicks = Count(button);

    // The two switches differ in what happens to the pointer. Without `BlocksRaycasts` the button
    // is passed over and the tap goes to the world; without `Interactable` it still takes the tap
    // but doesn't click.
    auto& group = button.GetObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_FALSE(Tap({200, 200}));
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    EXPECT_TRUE(Tap({200, 200}));
    EXPECT_EQ(Clicks(clicks), 0);
    group.SetInteractable(true);

    // Inside a mask, only the part within the mask's rectangle takes hits.
    SceneObject& viewport = Element("viewport");
    Build::Place(viewport, {0, 0}, {0, 0}, {0, 0}, {500, 500}, {100, 100});
    viewport.AddComponent<RectMask>();
    Button& inside = ButtonAt("clipped", {50, 50}, {300, 300}, &viewport);
    const int insideClicks = Count(inside);
    // The mask spans 500 to 600 on both axes and the button in it 400 to 700. So 550 lies in both,
    // while 650 lies on the button but outside the mask.
    Tap({550, 550});
    Tap({650, 650}); // drawn there, but masked
    EXPECT_EQ(Clicks(insideClicks), 1);

    button.GetObject().SetActive(false);
    EXPECT_FALSE(Tap({200, 200}));
}

TEST_F(EventTest, ACanvasOnTopTakesThePointerFirst) {
    SceneObject& overlayObject = scene.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    overlay.SetSortingOrder(10);
    Button& under = ButtonAt("under", {540, 960}, {400, 400});
    SceneObject& cover = Build::Child(overlayObject, "cover");
    Build::Fill(cover);
    // The cover is a half-transparent image without a button. That is enough to take the pointer,
    // so nothing reaches the button on the canvas below until the overlay is disabled.
    Build::AddImage(cover, nullptr, {0, 0, 0, 0.5f});
    const int clicks = Count(under);
    EXPECT_TRUE(Tap({540, 960}));
    EXPECT_EQ(Clicks(clicks), 0);
    overlay.SetEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(Clicks(clicks), 1);
}

TEST_F(EventTest, SliderFollowsThePointerInWholeNumbers) {
    SceneObject& o = Element("slider");
    Build::Place(o, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 60});
    // This image is the only graphic the test gives the slider; the fill area and the fill are
    // bare rectangles.
    Build::AddImage(o, nullptr);
    Slider& slider = o.AddComponent<Slider>();
    SceneObject& area = Element("fill area", &o);
    Build::Fill(area);
    SceneObject& fill = Element("fill", &area);
    Build::Fill(fill);
    slider.SetFillRect(fill.GetComponent<RectTransform>());
    slider.SetMinValue(0);
    slider.SetMaxValue(20);
    slider.SetWholeNumbers(true);
    std::vector<float> changes;
    slider.onValueChanged.Subscribe([&changes](float v) { changes.push_back(v); });

    Press({200, 130}); // a quarter along
    EXPECT_FLOAT_EQ(slider.Value(), 5);
    // The slider starts at x = 100 and is 400 wide, so 300 is halfway and gives 10. The release at
    // the same spot as the last hold changes nothing and must not add a fourth notification.
    Hold({300, 130});
    Hold({330, 130}); // 11.5 → 12
    Release({330, 130});
    EXPECT_FLOAT_EQ(slider.Value(), 12);
    EXPECT_EQ(changes, (std::vector<float>{5, 10, 12}));
    // The fill shows the value through its right anchor: 12 of 20 is 0.6.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->AnchorMax().x, 0.6f);

    // Setting the value silently still keeps it in range, so 30 becomes 20 while the list of
    // changes stays at three.
    slider.SetValueWithoutNotify(30);
    EXPECT_FLOAT_EQ(slider.Value(), 20);
    EXPECT_EQ(changes.size(), 3u);
}

// The content is 1200 wide in a 400 view, which leaves 800 of travel. Its anchored x runs from 0
// at the start to -800 at the end, and the normalized position is that distance divided by 800.
class ScrollTest : public UiFixture {
protected:
    ScrollTest() {
        SceneObject& view = Element("scroll");
        Build::Place(view, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
        Build::AddImage(view, nullptr);
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = &Placed("content", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1200, 400}, &view);
        scroll->content = content;
        button = &ButtonAt("page0 button", {200, 200}, {200, 200}, &content->GetObject());
        button->onClick.Subscribe([this] { ++clicks; });
        Frame();
    }
    // Moves in equal parts, one per frame, and the last hold is already at `to`. Fewer steps over
    // the same distance mean a faster drag: 300 to 200 in 2 steps holds at 250 and 200.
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

// The press lands on the button inside the content, yet the drag takes the gesture over and no
// click follows. The content moved 100 of its 800, which is 0.125. No frame runs after the
// release, so later movement can't blur the numbers.
TEST_F(ScrollTest, DraggingScrollsAndCancelsTheClickUnderTheFinger) {
    Drag({200, 200}, {100, 200}, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->AnchoredPosition().x, -100, 1e-3);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.125f, 1e-3);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The pointer travels 290 to the right, but the content is already at its start and stays at
    // 0.
    Drag({100, 200}, {390, 200}, 5); // dragging right past the start
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);
    Drag({390, 200}, {-1500, 200}, 10); // far past the end
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
    // With inertia off, the frames after the release show the spring alone.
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
    // Both drags cover 100, a quarter of a page, so the nearest page is 0 each time. This one
    // moves 5 per frame; the later one moves 50 per frame and counts as a swipe to the next page.
    Drag({300, 200}, {200, 200}, 20); // a slow, short drag: back to page 0
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 0.5f);

    Drag({300, 200}, {200, 200}, 2); // the same distance, fast: on to page 1
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_NEAR(content->AnchoredPosition().x, -400, 0.5f);
    // Settling back on page 0 was no change and sent nothing, so the swipe's page 1 is the only
    // entry.
    EXPECT_EQ(pages, (std::vector<int>{1}));

    // The jump is made at once: the content stands at -800 without a frame in between.
    scroll->GoToPage(2, true);
    EXPECT_NEAR(content->AnchoredPosition().x, -800, 0.5f);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
