/*
 * Checks the layout components by building small element trees, running a layout pass and
 * comparing the resulting rectangles with sums worked out by hand. Components and their fields are
 * set up first, then `UpdateLayout` or a forced rebuild computes the positions, and the assertions
 * read them last. The first tests cover rows, columns, grids and content fitting. The later ones
 * cover the screen's safe area and the scaling of windows and card grids to a room of limited
 * size. World y grows upwards, so the first row of a group has the largest y.
 */
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class LayoutTest : public UiFixture {
protected:
    // A group rectangle at the screen's lower-left corner.
    SceneObject& Group(Vector2 size) {
        // With anchors, pivot and position at zero, the group's corner is the origin, so world
        // rectangles below can be read as positions within the group.
        SceneObject& o = Element("group");
        Build::Place(o, {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
        return o;
    }
    RectTransform& Item(SceneObject& group, const std::string& name, Vector2 size) {
        // Items are anchored to the middle of their parent. An item that no layout component moves
        // therefore stays centred there.
        return Placed(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, &group);
    }
};

TEST_F(LayoutTest, RowPlacesFixedChildrenWithPaddingSpacingAndAlignment) {
    SceneObject& group = Group({500, 100});
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.padding = {10, 10, 5, 5};
    row.spacing = 20;
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    row.childAlignment = TextAnchor::MiddleCenter;
    // Vertically each child is centred by itself in the inner height of 90: a stands at 5 + (90 -
    // 40) / 2 = 30 and b at 5 + (90 - 80) / 2 = 10.
    RectTransform& a = Item(group, "a", {100, 40});
    RectTransform& b = Item(group, "b", {60, 80});
    system->UpdateLayout();
    // Content 100 + 20 + 60 = 180 wide, centred in 500 - 20 of inner width.
    ExpectRectNear(a.WorldRect(), {160, 30, 100, 40});
    ExpectRectNear(b.WorldRect(), {280, 10, 60, 80});

    row.childAlignment = TextAnchor::UpperLeft;
    system->UpdateLayout();
    // Aligned to the top, each child hangs 5 below the upper edge: 100 - 5 - 40 = 55 and 100 - 5 -
    // 80 = 15. b follows a at 10 + 100 + 20 = 130.
    ExpectRectNear(a.WorldRect(), {10, 55, 100, 40});
    ExpectRectNear(b.WorldRect(), {130, 15, 60, 80});
}

TEST_F(LayoutTest, ColumnSharesSpareSpaceByFlexibleWeight) {
    SceneObject& group = Group({200, 400});
    auto& column = group.AddComponent<VerticalLayoutGroup>();
    // With forced expansion off, the header, which has no flexible weight, gets none of the spare
    // height and keeps its 90.
    column.childForceExpandHeight = false;
    column.spacing = 10;
    RectTransform& header = Item(group, "header", {0, 0});
    auto& headerLayout = header.GetObject().AddComponent<LayoutElement>();
    headerLayout.preferredHeight = 90;
    RectTransform& body = Item(group, "body", {0, 0});
    auto& bodyLayout = body.GetObject().AddComponent<LayoutElement>();
    bodyLayout.preferredHeight = 100;
    bodyLayout.flexibleHeight = 3;
    RectTransform& footer = Item(group, "footer", {0, 0});
    auto& footerLayout = footer.GetObject().AddComponent<LayoutElement>();
    footerLayout.preferredHeight = 50;
    footerLayout.flexibleHeight = 1;
    system->UpdateLayout();
    // 400 - 20 spacing - 240 preferred = 140 spare: 105 to the body, 35 to the footer.
    ExpectRectNear(header.WorldRect(), {0, 310, 200, 90});
    // Placed from the top down: the header's bottom is at 310, minus 10 of spacing and the body's
    // 205 gives 95. The footer takes the remaining 85 after another 10.
    ExpectRectNear(body.WorldRect(), {0, 95, 200, 205});
    ExpectRectNear(footer.WorldRect(), {0, 0, 200, 85});
    // The preferred height counts the preferred sizes and the spacing, 240 + 20, and leaves out
    // the spare space handed out by weight.
    EXPECT_FLOAT_EQ(column.PreferredSize(Axis::Vertical, {}), 260);
}

TEST_F(LayoutTest, SqueezedChildrenShrinkFromPreferredTowardsMinimum) {
    SceneObject& group = Group({300, 50});
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.childForceExpandWidth = false;
    RectTransform* items[2];
    for (int i = 0; i < 2; ++i) {
        items[i] = &Item(group, "i" + std::to_string(i), {0, 0});
        auto& e = items[i]->GetObject().AddComponent<LayoutElement>();
        e.minWidth = 100;
        e.preferredWidth = 200;
    }
    // The 300 of room is 200 + 0.5 * (400 - 200), so each item gets 100 + 0.5 * (200 - 100) = 150.
    system->UpdateLayout();
    // Halfway between the minimum (200) and the preferred (400) total.
    EXPECT_NEAR(items[0]->GetRect().width, 150, 1e-3);
    EXPECT_NEAR(items[1]->WorldRect().x, 150, 1e-3);
}

// b must directly follow a at 100, as if the two between them did not exist. The floating one
// keeps its own centred place at (600 - 100) / 2 = 250.
TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoSpace) {
    SceneObject& group = Group({600, 100});
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.childControlWidth = row.childForceExpandWidth = false;
    RectTransform& a = Item(group, "a", {100, 100});
    RectTransform& hidden = Item(group, "hidden", {100, 100});
    RectTransform& floating = Item(group, "floating", {100, 100});
    RectTransform& b = Item(group, "b", {100, 100});
    hidden.GetObject().SetActive(false);
    floating.GetObject().AddComponent<LayoutElement>().ignoreLayout = true;
    system->UpdateLayout();
    EXPECT_NEAR(a.WorldRect().x, 0, 1e-3);
    EXPECT_NEAR(b.WorldRect().x, 100, 1e-3);
    ExpectRectNear(floating.WorldRect(), {250, 0, 100, 100}); // left where its own anchors put it
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    SceneObject& group = Group({400, 400});
    auto& grid = group.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 80};
    grid.spacing = {10, 20};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        // The items are made 1 x 1 so that their final size can only come from the grid's cell
        // size.
        cells.push_back(&Item(group, "c" + std::to_string(i), {1, 1}));
    }
    system->UpdateLayout();
    // The first row lies at 400 - 80 = 320. Columns are 100 + 10 apart, so the third stands at
    // 220. The fourth item wraps to the next row, 80 + 20 lower, at 220.
    ExpectRectNear(cells[0]->WorldRect(), {0, 320, 100, 80});
    ExpectRectNear(cells[2]->WorldRect(), {220, 320, 100, 80});
    ExpectRectNear(cells[3]->WorldRect(), {0, 220, 100, 80});
    // Five items in three columns need two rows: 2 * 80 + 20 = 180.
    EXPECT_FLOAT_EQ(grid.PreferredSize(Axis::Vertical, {}), 180);
}

TEST_F(LayoutTest, FitterSizesAGroupToItsContentThroughNesting) {
    // The authored size of 10 x 10 is far from the expected result, so the fitter has to overwrite
    // it.
    SceneObject& outer = Group({10, 10});
    auto& column = outer.AddComponent<VerticalLayoutGroup>();
    column.padding = {20, 20, 20, 20};
    column.spacing = 10;
    column.childControlWidth = column.childControlHeight = true;
    column.childForceExpandWidth = column.childForceExpandHeight = false;
    auto& fitter = outer.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The inner row has no size set by hand. The column must ask it for its preferred size, 160 x
    // 40, before the fitter can size the outer group, so measuring has to go from the children up.
    SceneObject& inner = Element("row", &outer);
    auto& row = inner.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 5;
    row.childControlWidth = row.childControlHeight = false;
    for (int i = 0; i < 3; ++i) {
        Item(inner, "icon" + std::to_string(i), {50, 40});
    }
    Element("spacer", &outer).AddComponent<LayoutElement>().preferredHeight = 30;
    system->UpdateLayout();
    // Width: 3 × 50 + 2 × 5 + 40 padding; height: 40 + 10 + 30 + 40 padding.
    EXPECT_NEAR(outer.GetComponent<RectTransform>()->GetRect().width, 200, 1e-3);
    EXPECT_NEAR(outer.GetComponent<RectTransform>()->GetRect().height, 120, 1e-3);
}

TEST_F(LayoutTest, ImmediateRebuildAppliesWithoutAFrame) {
    SceneObject& group = Group({300, 100});
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.childControlWidth = row.childForceExpandWidth = false;
    RectTransform& a = Item(group, "a", {100, 100});
    system->UpdateLayout();
    // This item joins after the layout pass and `UpdateLayout` isn't called again. The forced
    // rebuild alone has to give it the slot after a, which keeps its place at 0.
    RectTransform& b = Item(group, "b", {100, 100});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group.GetComponent<RectTransform>());
    EXPECT_NEAR(a.WorldRect().x, 0, 1e-3);
    EXPECT_NEAR(b.WorldRect().x, 100, 1e-3);
}

TEST_F(LayoutTest, SafeAreaFitterKeepsContentInsideTheSafeRectangle) {
    system->SetSafeArea({0, 68, 1080, 1792});
    SceneObject& safe = Element("safe");
    safe.AddComponent<SafeAreaFitter>();
    system->UpdateLayout();
    ExpectRectNear(safe.GetComponent<RectTransform>()->WorldRect(), {0, 68, 1080, 1792});
    // The fitter also reports the rectangle it applied.
    EXPECT_EQ(safe.GetComponent<SafeAreaFitter>()->LastSafeArea().y, 68);
}

// The scale is the smallest of 1, width / 400 and height / 500. For a room of 300 x 250 that is
// the smallest of 1, 0.75 and 0.5. The cap of 1 is what keeps the window from doubling in the 800
// x 1000 room.
TEST_F(LayoutTest, AWindowTooLargeForItsRoomShrinksWholeAboutItsMiddleAndNeverGrows) {
    struct Case {
        Vector2 room;
        float scale;
    };
    const Case cases[] = {
        {{800, 1000}, 1.0f}, // room to spare: its own size
        {{400, 500}, 1.0f},  // exactly its size
        {{800, 250}, 0.5f},  // a short room (a landscape window) shrinks it by the height
        {{200, 1000}, 0.5f}, // a narrow one by the width
        {{300, 250}, 0.5f},  // both short: the larger shrink wins
        {{0, 500}, 0.0f},    // no room at all
    };
    for (const Case& c : cases) {
        SceneObject& room = Group(c.room);
        RectTransform& window = Item(room, "window", {400, 500});
        window.GetObject().AddComponent<ScaleToFitParent>();
        system->UpdateLayout();
        EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().x, c.scale) << c.room.x << "x" << c.room.y;
        EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().y, c.scale) << c.room.x << "x" << c.room.y;
        if (c.scale > 0.0f) {
            // Centred in its room at its scaled size; its own rectangle stays as authored.
            ExpectRectNear(window.WorldRect(),
                           {(c.room.x - 400 * c.scale) / 2, (c.room.y - 500 * c.scale) / 2, 400 * c.scale,
                            500 * c.scale});
            // Only the transform's scale changes. The size stays 400 x 500, so what is inside the
            // window keeps its layout.
            EXPECT_EQ(window.Size(), Vector2(400, 500));
        }
        // The room is removed and the removal carried out at once, so the next case's layout pass
        // doesn't meet it again.
        scene.Destroy(room);
        scene.FlushDestroyed();
    }
}

TEST_F(LayoutTest, AGridOfCardsTakesTheColumnCountAtWhichItsCardsStandLargestInItsRoom) {
    // Three cards of 300 x 100 with 20 between them and 10 of padding all round.
    struct Case {
        const char* shape;
        Vector2 room;
        int columns;
        float scale;
    };
    // Padding included, the grid measures 320 x 360 in one column, 640 x 240 in two and 960 x 120
    // in three. In the 650 x 130 room these would be scaled by about 0.36, 0.54 and 0.68, so three
    // columns win. With no room, each count gives 0 and the result is one column.
    const Case cases[] = {
        {"tall: stacked at full size", {400, 500}, 1, 1.0f},
        {"wide and short: a row, shrunk by the width", {650, 130}, 3, 650.0f / 960.0f},
        {"wide, a little short: a row at full size", {1000, 120}, 3, 1.0f},
        {"middling: two columns beat a stack and a row", {640, 250}, 2, 1.0f},
        {"small and square: stacked, shrunk by the height", {170, 170}, 1, 170.0f / 360.0f},
        {"no room", {0, 300}, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SceneObject& room = Group(c.room);
        RectTransform& cards = Item(room, "cards", {50, 50});
        auto& grid = cards.GetObject().AddComponent<GridLayoutGroup>();
        grid.cellSize = {300, 100};
        grid.spacing = {20, 20};
        grid.padding = {10, 10, 10, 10};
        cards.GetObject().AddComponent<ScaleGridToFitParent>();
        std::vector<RectTransform*> card;
        for (int i = 0; i < 3; ++i) {
            card.push_back(&Item(cards.GetObject(), "card" + std::to_string(i), {10, 10}));
        }
        system->UpdateLayout();
        // Division rounded up: three cards in two columns make (3 + 1) / 2 = 2 rows, the second
        // one only partly filled.
        const int rows = (3 + c.columns - 1) / c.columns;
        // Padding of 10 on both sides plus the cells and the gaps between them, before scaling.
        // The scale component must set exactly this size and replace the authored 50 x 50.
        const Vector2 size{20.0f + 300.0f * c.columns + 20.0f * (c.columns - 1),
                           20.0f + 100.0f * rows + 20.0f * (rows - 1)};
        EXPECT_EQ(grid.constraintCount, c.columns) << c.shape;
        EXPECT_NEAR(cards.GetTransform().LocalScale().x, c.scale, 1e-4f) << c.shape;
        EXPECT_EQ(cards.Size(), size) << c.shape;
        if (c.scale > 0.0f) {
            // The grid stands centred and whole in its room, each card in its cell.
            const float s = c.scale;
            const Rect whole = cards.WorldRect();
            ExpectRectNear(
                whole, {(c.room.x - size.x * s) / 2, (c.room.y - size.y * s) / 2, size.x * s, size.y * s});
            EXPECT_GE(whole.x, -0.01f) << c.shape;
            EXPECT_LE(whole.XMax(), c.room.x + 0.01f) << c.shape;
            EXPECT_LE(whole.YMax(), c.room.y + 0.01f) << c.shape;
            for (int i = 0; i < 3; ++i) {
                // Cards fill row by row. One column is 300 + 20 wide and one row 100 + 20 high.
                // Rows are counted from the top edge while a rectangle's y is its lower edge,
                // hence the extra 100: in two columns the third card's bottom lies 10 + 120 + 100
                // = 230 below the top.
                const int column = i % c.columns;
                const int row = i / c.columns;
                ExpectRectNear(card[static_cast<std::size_t>(i)]->WorldRect(),
                               {whole.x + (10.0f + 320.0f * column) * s,
                                whole.YMax() - (10.0f + 120.0f * row + 100.0f) * s, 300.0f * s, 100.0f * s});
            }
        }
        scene.Destroy(room);
        scene.FlushDestroyed();
    }
}

// Without cards there are no cells or gaps to count, so the size is 10 + 10 each way. The column
// count is still 1, not 0, and the scale stays 1 although the room is five times larger.
TEST_F(LayoutTest, AnEmptyGridFitsAsItsPaddingAlone) {
    SceneObject& room = Group({100, 100});
    RectTransform& cards = Item(room, "cards", {50, 50});
    auto& grid = cards.GetObject().AddComponent<GridLayoutGroup>();
    grid.padding = {10, 10, 10, 10};
    cards.GetObject().AddComponent<ScaleGridToFitParent>();
    system->UpdateLayout();
    EXPECT_EQ(grid.constraintCount, 1);
    EXPECT_EQ(cards.Size(), Vector2(20, 20));
    EXPECT_FLOAT_EQ(cards.GetTransform().LocalScale().x, 1.0f);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
