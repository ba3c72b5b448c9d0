#pragma once

// UI layout: layout elements, groups and rebuilds.

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Tolvane::Engine::UI {

using LayoutContext = PopulateContext;

// Sizes a UI element asks for in a layout. Negative values mean "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal(const LayoutContext&) {}
    virtual void CalculateLayoutInputVertical(const LayoutContext&) {}
    virtual float MinSize(Axis axis, const LayoutContext& context) const = 0;
    virtual float PreferredSize(Axis axis, const LayoutContext& context) const = 0;
    virtual float FlexibleSize(Axis axis) const = 0;
    // Higher priority wins when several components of an object give a value.
    virtual int LayoutPriority() const { return 0; }
};

// Components that place rectangles: layout groups (their children) and
// fitters (their own rectangle). Horizontal first, then vertical, because a
// text's height depends on its width.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal(const LayoutContext& context) = 0;
    virtual void SetLayoutVertical(const LayoutContext& context) = 0;
    // Fitters size themselves before groups place their children.
    virtual bool IsSelfController() const { return false; }
};

// Overrides the sizes of its object in a layout, or takes it out of it.
class LayoutElement : public Component, public ILayoutElement {
public:
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    bool ignoreLayout = false;
    int layoutPriority = 1;

    float MinSize(Axis axis, const LayoutContext&) const override {
        return axis == Axis::Horizontal ? minWidth : minHeight;
    }
    float PreferredSize(Axis axis, const LayoutContext&) const override {
        return axis == Axis::Horizontal ? preferredWidth : preferredHeight;
    }
    float FlexibleSize(Axis axis) const override {
        return axis == Axis::Horizontal ? flexibleWidth : flexibleHeight;
    }
    int LayoutPriority() const override { return layoutPriority; }
};

// What the layout of one object asks for, from all its layout components.
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, Axis axis, const LayoutContext& context);
    static float GetPreferredSize(const RectTransform& rect, Axis axis, const LayoutContext& context);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis, const LayoutContext& context);
};

// Base of the layout groups: padding, where children sit when they do not
// fill the group, and the sizes the group asks for (computed from its children).
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinSize(Axis axis, const LayoutContext&) const override {
        return m_totalMin[static_cast<int>(axis)];
    }
    float PreferredSize(Axis axis, const LayoutContext&) const override {
        return m_totalPreferred[static_cast<int>(axis)];
    }
    float FlexibleSize(Axis axis) const override { return m_totalFlexible[static_cast<int>(axis)]; }

    // The children that take part: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> RectChildren() const;

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis);
    // Offset of content of `requiredSpace` (without padding) along an axis,
    // measured from the left (x) or the top (y).
    float StartOffset(Axis axis, float requiredSpace) const;
    // Alignment along an axis: 0 start (left / top), 0.5 middle, 1 end.
    float AlignmentOnAxis(Axis axis) const;
    // Pins a child to the group's top-left and places it along one axis
    // (pos from the left or the top); with a size, sizes it too.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size = -1.0f);

    RectTransform& Rect() const;

private:
    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
    float m_totalFlexible[2] = {0, 0};
};

// Lays its children out in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void CalculateLayoutInputHorizontal(const LayoutContext& context) override {
        CalcAlongAxis(Axis::Horizontal, context);
    }
    void CalculateLayoutInputVertical(const LayoutContext& context) override {
        CalcAlongAxis(Axis::Vertical, context);
    }
    void SetLayoutHorizontal(const LayoutContext& context) override {
        SetChildrenAlongAxis(Axis::Horizontal, context);
    }
    void SetLayoutVertical(const LayoutContext& context) override {
        SetChildrenAlongAxis(Axis::Vertical, context);
    }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    void CalcAlongAxis(Axis axis, const LayoutContext& context);
    void SetChildrenAlongAxis(Axis axis, const LayoutContext& context);
    void ChildSizes(const RectTransform& child, Axis axis, const LayoutContext& context, float& min,
                    float& preferred, float& flexible) const;

    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal(const LayoutContext& context) override;
    void CalculateLayoutInputVertical(const LayoutContext& context) override;
    void SetLayoutHorizontal(const LayoutContext& context) override { Place(context); }
    void SetLayoutVertical(const LayoutContext& context) override { Place(context); }

private:
    void Place(const LayoutContext& context);
};

// Sizes its own rectangle to what its content asks for.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal(const LayoutContext& context) override { Fit(Axis::Horizontal, context); }
    void SetLayoutVertical(const LayoutContext& context) override { Fit(Axis::Vertical, context); }
    bool IsSelfController() const override { return true; }

private:
    void Fit(Axis axis, const LayoutContext& context);
};

// Scales its object uniformly, never up, so that its rectangle at its own
// size fits inside its parent's: a screen authored at a fixed size stays
// whole where the room for it is shorter or narrower. Place and size stay
// the rectangle's own; the scale is about its pivot.
class ScaleToFitParent : public Component, public ILayoutController {
public:
    void SetLayoutHorizontal(const LayoutContext&) override {}
    void SetLayoutVertical(const LayoutContext&) override { Fit(); }
    bool IsSelfController() const override { return true; }

    // The scale for a rectangle of `size` in a room of `room`: 1 where it fits,
    // else the larger shrink of the two axes (an empty room gives 0).
    static float ScaleFor(Vector2 size, Vector2 room);

private:
    void Fit();
};

// Beside a GridLayoutGroup: picks its column count, sizes its rectangle to
// the cells and scales it, never up, to fit inside its parent. The count is
// the one at which the cells stand largest there (the fewest columns among
// equals): side by side in a wide room, stacked in a tall one.
class ScaleGridToFitParent : public Component, public ILayoutController {
public:
    void SetLayoutHorizontal(const LayoutContext&) override { Fit(); }
    void SetLayoutVertical(const LayoutContext&) override { Fit(); }
    bool IsSelfController() const override { return true; }

    // The grid's size (padding included) with `columns` columns of `count` cells.
    static Vector2 GridSize(int count, int columns, Vector2 cell, Vector2 spacing, const Padding& padding);
    // The best column count for `count` cells in a room of `room` (1 for no cells).
    static int ColumnsFor(int count, Vector2 cell, Vector2 spacing, const Padding& padding, Vector2 room);

private:
    void Fit();
};

struct LayoutRebuilder {
    // Runs every layout group and fitter in the subtree now: sizes bottom-up,
    // then placement top-down, horizontal before vertical. `context` gives
    // the canvas scale texts measure at (found from the canvas when omitted).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void Rebuild(RectTransform& root, const LayoutContext& context);
};

} // namespace Tolvane::Engine::UI
