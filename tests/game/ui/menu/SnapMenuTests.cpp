/*
 * Exercises the page snapping of SnapMenu on a pager built in code, with one page, one dot button
 * and one share of the scrollbar's 0 to 1 range per page. Frames are advanced by calling Step
 * directly with a time and two input flags, so no real pointer or clock is involved. A page is
 * reached either by GoToPage or by releasing a drag, and the scrollbar then eases towards it.
 */
#include "engine/ui/UIBuilder.h"
#include "game/ui/menu/SnapMenu.h"
#include "tests/game/ui/GameUiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

namespace B = Engine::UI::Build;

class SnapMenuTest : public GameUiFixture {
protected:
    SnapMenu& Make(int pages) {
        Engine::SceneObject& root = B::Child(*canvasObject, "Pager");
        B::Fill(root);
        Engine::SceneObject& barObject = B::Child(root, "Scrollbar");
        auto& bar = barObject.AddComponent<Engine::UI::Scrollbar>();
        auto& snap = root.AddComponent<SnapMenu>();
        snap.m_scrollbar = &bar;
        std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> pageRects;
        std::vector<Engine::ObjectRef<Engine::UI::Button>> buttons;
        for (int i = 0; i < pages; ++i) {
            pageRects.emplace_back(&B::Fill(B::Child(root, "Page" + std::to_string(i))));
            Engine::SceneObject& dot = B::Child(root, "Dot" + std::to_string(i));
            buttons.emplace_back(&B::AddButton(dot, &B::AddImage(dot, nullptr)));
        }
        // The scrollbar is assigned and both lists are filled in page order before Initialize
        // receives them.
        snap.Initialize(pageRects, buttons);
        return snap;
    }
};

TEST_F(SnapMenuTest, APagerButtonSlidesToItsPageAndReportsTheSwipe) {
    SnapMenu& snap = Make(3);
    // Three pages rest at 0, 0.5 and 1, so neighbours are 1 / (3 - 1) apart.
    EXPECT_FLOAT_EQ(snap.Distance(), 0.5f);
    std::vector<std::pair<int, int>> swipes;
    snap.OnSwipeCompleted.Subscribe([&](int from, int to) { swipes.emplace_back(from, to); });
    snap.GoToPage(2);
    for (int i = 0; i < 120; ++i) {
        snap.Step(1.0f / 60.0f, false, false);
    }
    EXPECT_EQ(snap.CurrentPageNumber(), 2);
    EXPECT_NEAR(snap.Scrollbar()->Value(), 1.0f, 0.05f);
    ASSERT_EQ(swipes.size(), 1u);
    // Going from page 0 to page 2 is reported as one swipe with both ends, not as one for each
    // page passed.
    EXPECT_EQ(swipes[0], std::make_pair(0, 2));
    EXPECT_EQ(snap.GetCurrentPage()->GetObject().Name(), "Page2");
}

TEST_F(SnapMenuTest, ADragSettlesOnTheNearestPage) {
    SnapMenu& snap = Make(4);
    snap.Step(0.016f, true, true);
    // The value 0.40 is about 0.07 from page 1 but about 0.27 from page 2.
    snap.Scrollbar()->SetValue(0.40f); // nearest page: 1 of 0, 1/3, 2/3, 1
    snap.Step(0.016f, false, true);
    for (int i = 0; i < 200; ++i) {
        snap.Step(1.0f / 60.0f, false, false);
    }
    EXPECT_EQ(snap.CurrentPageNumber(), 1);
    EXPECT_NEAR(snap.Scrollbar()->Value(), 1.0f / 3.0f, 0.02f);
}

TEST_F(SnapMenuTest, OnePageHasNothingToScrollAndNoDivisionByZero) {
    SnapMenu& snap = Make(1);
    // With one page the spacing 1 / (pages - 1) would divide by zero, and an infinity or NaN would
    // then spread into the scrollbar value.
    EXPECT_TRUE(std::isfinite(snap.Distance()));
    for (int i = 0; i < 30; ++i) {
        snap.Step(1.0f / 60.0f, false, false);
    }
    EXPECT_TRUE(std::isfinite(snap.Scrollbar()->Value()));
    EXPECT_EQ(snap.CurrentPageNumber(), 0);
    EXPECT_NE(snap.GetCurrentPage(), nullptr);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
