// Pointer events through the UI system: clicks, the topmost element, blocking, sliders.

#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class EventTest : public UiFixture {
protected:
    int Count(Button& button) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        button.onClick.Subscribe([counter] { ++*counter; });
        return static_cast<int>(counters.size()) - 1;
    }
    int Clicks(int id) const { return *counters[static_cast<std::size_t>(id)]; }
    std::vector<std::shared_ptr<int>> counters;
};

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

    above.GetTransform().SetSiblingIndex(0);
    Tap({300, 300});
    EXPECT_EQ(Clicks(belowClicks), 1);
}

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
    Build::Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Build::AddText(label, "hello", 40, TextAnchor::MiddleCenter);
    EXPECT_FALSE(Tap({700, 700}));
    EXPECT_FALSE(system->IsPointerOverUI({700, 700}));
    EXPECT_TRUE(system->IsPointerOverUI({100, 100}));
}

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
    Hold({300, 130});
    Hold({330, 130}); // 11.5 → 12
    Release({330, 130});
    EXPECT_FLOAT_EQ(slider.Value(), 12);
    EXPECT_EQ(changes, (std::vector<float>{5, 10, 12}));
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->AnchorMax().x, 0.6f);

    slider.SetValueWithoutNotify(30);
    EXPECT_FLOAT_EQ(slider.Value(), 20);
    EXPECT_EQ(changes.size(), 3u);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
