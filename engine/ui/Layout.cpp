/*
 * Sizes and places UI rectangles that arrange their children or fit themselves. A rebuild gathers
 * the active tree; then, for one axis at a time, the elements work out their sizes from the leaves
 * up and the controllers apply them from the root down. Width is finished before height starts,
 * because heights can depend on it. Groups read their children's sizes through LayoutUtility,
 * which weighs layout components and graphics by priority. The scaling components shrink an object
 * through its transform until it fits its parent.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

namespace {

enum class Property { Min, Preferred, Flexible };

// The value of a layout property of an object: from the highest-priority
// component that has one (the largest among equal priorities).
float Query(const RectTransform& rect, Axis axis, Property property, const LayoutContext& context,
            float fallback) {
    // A higher priority replaces the value even with a smaller one. A negative value means none
    // and leaves the priority untouched: an element of priority 1 with a preferred size of 50
    // beats an image's 200 at priority 0, but with -1 it lets the 200 through.
    float best = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    auto consider = [&](float value, int priority) {
        if (value < 0.0f) {
            return;
        }
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    };
    const UiNode& node = rect.Node();
    for (const auto& entry : node.layoutElements) {
        if (!entry.component->Enabled()) {
            continue;
        }
        const ILayoutElement& element = *entry.item;
        switch (property) {
        case Property::Min:
            consider(element.MinSize(axis, context), element.LayoutPriority());
            break;
        case Property::Preferred:
            consider(element.PreferredSize(axis, context), element.LayoutPriority());
            break;
        case Property::Flexible:
            consider(element.FlexibleSize(axis), element.LayoutPriority());
            break;
        }
    }
    // Images and texts: no minimum, their natural size as preferred.
    for (Graphic* graphic : node.graphics) {
        if (!graphic->Enabled()) {
            continue;
        }
        // This 0 still outranks elements of negative priority. For the flexible size graphics
        // offer nothing.
        if (property == Property::Min) {
            consider(0.0f, 0);
        } else if (property == Property::Preferred) {
            consider(axis == Axis::Horizontal ? graphic->PreferredWidth(context)
                                              : graphic->PreferredHeight(context),
                     0);
        }
    }
    return best;
}

bool IgnoresLayout(const RectTransform& rect) {
    const LayoutElement* element = rect.Node().layoutElement;
    return element != nullptr && element->Enabled() && element->ignoreLayout;
}

LayoutContext ContextFor(const RectTransform& rect) {
    LayoutContext context;
    context.system = rect.GetScene().TryService<UISystem>();
    if (const Canvas* canvas = UISystem::RootCanvasOf(rect.GetObject())) {
        context.pixelsPerUnit = canvas->ScaleFactor();
    }
    return context;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis, const LayoutContext& context) {
    return Query(rect, axis, Property::Min, context, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis, const LayoutContext& context) {
    // Never below the minimum, whichever component each came from: a minimum of 100 and a
    // preferred size of 60 give 100. The groups rely on this when they interpolate between the
    // two.
    return std::max(GetMinSize(rect, axis, context), Query(rect, axis, Property::Preferred, context, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis, const LayoutContext& context) {
    return Query(rect, axis, Property::Flexible, context, 0.0f);
}

// ---- LayoutGroup

RectTransform& LayoutGroup::Rect() const {
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &GetObject().AddComponent<RectTransform>();
    }
    return *rect;
}

// The children that take part, in the order they are placed. ScaleGridToFitParent counts with this
// too, so its columns are chosen for the same children that the grid arranges.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> children;
    for (RectTransform* rect : Rect().ChildRects()) {
        const SceneObject& object = rect->GetObject();
        if (object.ActiveSelf() && !object.IsDestroyed() && !IgnoresLayout(*rect)) {
            children.push_back(rect);
        }
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis) {
    const int i = static_cast<int>(axis);
    m_totalMin[i] = min;
    m_totalPreferred[i] = preferred;
    m_totalFlexible[i] = flexible;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    // The alignment is read as a cell of a 3 by 3 table, row by row: value 5 is column 2 of row 1,
    // which gives 1 across and 0.5 down. Zero means left or top.
    const int a = static_cast<int>(childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. A width of 300 with padding 10 on both sides
// and content of 200 leaves a surplus of 80, so centred content starts at 10 + 40 = 50. Content
// that is too large makes the surplus negative and, unless aligned left or top, starts before the
// padding ends.
float LayoutGroup::StartOffset(Axis axis, float requiredSpace) const {
    const bool horizontal = axis == Axis::Horizontal;
    const float required = requiredSpace + (horizontal ? padding.Horizontal() : padding.Vertical());
    const float available = Rect().GetRect().Size()[static_cast<int>(axis)];
    const float surplus = available - required;
    return (horizontal ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Places a child on one axis only, with `pos` measured from the parent's left or top edge. A
// negative `size` keeps the child's own size.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 currentSize = child.GetRect().Size();
    Vector2 sizeDelta = child.SizeDelta();
    if (child.AnchorMin() != Vector2(0, 1) || child.AnchorMax() != Vector2(0, 1)) {
        // Pinning to the top-left keeps the child's current size.
        sizeDelta = currentSize;
    }
    if (size >= 0.0f) {
        sizeDelta[i] = size;
    }
    Vector2 position = child.AnchoredPosition();
    const float s = sizeDelta[i];
    // The position is that of the pivot, and y grows upwards while `pos` runs down. With pivot
    // 0.5, a pos of 10 and a size of 40 give x = 30, or y = -30 on the vertical axis.
    position[i] = i == 0 ? pos + s * child.Pivot().x : -pos - s * (1.0f - child.Pivot().y);
    child.Place({0, 1}, {0, 1}, child.Pivot(), position, sizeDelta);
}

// ---- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, Axis axis,
                                                 const LayoutContext& context, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = child.GetRect().Size()[static_cast<int>(axis)];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis, context);
        preferred = LayoutUtility::GetPreferredSize(child, axis, context);
        flexible = LayoutUtility::GetFlexibleSize(child, axis, context);
    }
    // This reaches children that the group does not control as well: their cell grows, and they
    // are aligned inside it at their own size.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis, const LayoutContext& context) {
    const float combinedPadding = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True on the axis across the stacking direction, such as the width of a vertical group. There
    // the largest child decides; along the stack the children add up.
    const bool alongOtherAxis = m_vertical ^ (axis == Axis::Vertical);
    const auto children = RectChildren();
    for (const RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        ChildSizes(*child, axis, context, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, but n children have n - 1 gaps. Children of 50 and 70 with
    // spacing 10 and a total padding of 20 come to 20 + 60 + 80 - 10 = 150.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis, const LayoutContext& context) {
    const int i = static_cast<int>(axis);
    const float size = Rect().GetRect().Size()[i];
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = m_vertical ^ (axis == Axis::Vertical);
    const float combinedPadding = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
    const auto children = RectChildren();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min = 0;
            float preferred = 0;
            float flexible = 0;
            ChildSizes(*child, axis, context, min, preferred, flexible);
            // A flexible child fills the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With an inner size of 180, minimum 50 and preferred
            // 100 the result is 100, or 180 when flexible. Both upper bounds include the minimum
            // because std::clamp requires the upper bound not to be below the lower.
            const float required =
                std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->GetRect().Size()[i]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == Axis::Horizontal ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float totalPreferred = PreferredSize(axis, context);
    const float totalMin = MinSize(axis, context);
    const float totalFlexible = FlexibleSize(axis);
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible children the surplus stays empty and the stack is aligned in it as a
        // whole. The padding is taken off because StartOffset adds it again.
        if (totalFlexible == 0) {
            pos = StartOffset(axis, totalPreferred - combinedPadding);
        } else if (totalFlexible > 0) {
            // Growth per unit of flexibility: a surplus of 90 over a total of 3 is 30, so a child
            // with flexible 2 grows by 60.
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Between the totals all children shrink by the same fraction: with totals of 100 and 200 and
    // a size of 150 the factor is 0.5, so a child with minimum 20 and preferred 60 gets 40. Below
    // the total minimum children stay at their minimums and run over the edge. Equal totals are
    // left out because they would divide by zero.
    if (totalMin != totalPreferred) {
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        ChildSizes(*child, axis, context, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->GetRect().Size()[i]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // The step is the cell and not the child's own size, so an uncontrolled child that does
        // not match its cell leaves those after it in place.
        pos += childSize + spacing;
    }
}

// ---- GridLayoutGroup

void GridLayoutGroup::CalculateLayoutInputHorizontal(const LayoutContext&) {
    const int count = static_cast<int>(RectChildren().size());
    // With 3 fixed rows, 7 children need 3 columns. Without a fixed count the grid accepts a
    // single column but prefers to be about square: 10 children ask for 4.
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount))));
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float h = padding.Horizontal();
    // The last column has no gap after it, hence the spacing taken off: 3 columns of 100 with
    // spacing 10 need 320 plus padding. The flexible size of -1 means none, since Query ignores
    // negative values.
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          h + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1.0f, Axis::Horizontal);
}

void GridLayoutGroup::CalculateLayoutInputVertical(const LayoutContext&) {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount))));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        // Reads the width that the horizontal pass has applied. One spacing is added because n
        // columns have n - 1 gaps, and 0.001 absorbs rounding: a width of 320 without padding,
        // cells of 100 and spacing 10 give 330 / 110 = 3 columns, which a tiny error could
        // otherwise turn into 2.
        const float width = Rect().GetRect().width;
        const int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    const float space =
        padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, Axis::Vertical);
}

void GridLayoutGroup::Place(const LayoutContext&) {
    const auto children = RectChildren();
    const int count = static_cast<int>(children.size());
    // With no children the clamps below would get an upper bound of 0 under their lower bound of
    // 1.
    if (count == 0) {
        return;
    }
    const Vector2 size = Rect().GetRect().Size();
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        cellCountY = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        cellCountX = static_cast<int>(std::ceil(count / static_cast<float>(cellCountY)));
    } else {
        cellCountX =
            std::max(1, static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        cellCountY =
            std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                    (cellSize.y + spacing.y))));
    }
    const int perRow = cellCountX;
    // Only columns in use count for the alignment: 2 children in a grid with room for 5 columns
    // are centred as a block of 2.
    const int actualX = std::clamp(cellCountX, 1, count);
    const int actualY =
        std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perRow))));
    const Vector2 required(
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    const Vector2 start(StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y));
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row: with 3 per row, child 4 lands in column 1 of row 1, all counted
        // from 0.
        const int column = i % perRow;
        const int row = i / perRow;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], Axis::Horizontal,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], Axis::Vertical,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
    }
}

// ---- ContentSizeFitter

void ContentSizeFitter::Fit(Axis axis, const LayoutContext& context) {
    const FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis, context)
                                                : LayoutUtility::GetPreferredSize(*rect, axis, context);
    // A size that already matches is not written again, so a settled layout is left alone.
    if (std::abs(rect->GetRect().Size()[static_cast<int>(axis)] - size) > 1e-4f) {
        rect->SetSizeWithCurrentAnchors(axis, size);
    }
}

// ---- ScaleToFitParent

float ScaleToFitParent::ScaleFor(Vector2 size, Vector2 room) {
    // Starting at 1 means content is shrunk but never enlarged. Content of 400 × 200 in a room of
    // 200 × 300 gives 0.5, the smaller ratio. An axis without size sets no limit.
    float scale = 1.0f;
    for (int i = 0; i < 2; ++i) {
        if (size[i] > 0.0f) {
            scale = std::min(scale, std::max(room[i], 0.0f) / size[i]);
        }
    }
    return scale;
}

void ScaleToFitParent::Fit() {
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    const RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent == nullptr) {
        return;
    }
    const float scale = ScaleFor(rect->Size(), parent->Size());
    Transform& transform = GetTransform();
    const Vector3 current = transform.LocalScale();
    // One scale for x and y keeps the content's shape, and z stays as it was.
    if (std::abs(current.x - scale) > 1e-5f || std::abs(current.y - scale) > 1e-5f) {
        transform.SetLocalScale({scale, scale, current.z});
    }
}

// ---- ScaleGridToFitParent

Vector2 ScaleGridToFitParent::GridSize(int count, int columns, Vector2 cell, Vector2 spacing,
                                       const Padding& padding) {
    // With no children only the padding remains, and `across` is 0 but never divided by. Rows
    // round up in integers: 7 children in 3 columns give (7 + 2) / 3 = 3, so cells of 100 with
    // spacing 10 make 320 × 320 before padding.
    const int across = count > 0 ? std::clamp(columns, 1, count) : 0;
    const int down = count > 0 ? (count + across - 1) / across : 0;
    const auto span = [](int cells, float size, float gap) {
        return cells > 0 ? static_cast<float>(cells) * size + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    return {padding.Horizontal() + span(across, cell.x, spacing.x),
            padding.Vertical() + span(down, cell.y, spacing.y)};
}

int ScaleGridToFitParent::ColumnsFor(int count, Vector2 cell, Vector2 spacing, const Padding& padding,
                                     Vector2 room) {
    // Tries every column count and keeps the one that needs the least shrinking. Four cells of 100
    // × 100 without gaps in a room of 200 × 200 scale by 0.5, 1, 0.67 and 0.5 for 1 to 4 columns,
    // so 2 wins. On a tie the smaller count stays, as it was tried first. With no children the
    // answer is 1.
    int best = 1;
    float bestScale = -1.0f;
    for (int columns = 1; columns <= count; ++columns) {
        const float scale =
            ScaleToFitParent::ScaleFor(GridSize(count, columns, cell, spacing, padding), room);
        // Only a clearly larger scale wins, so that rounding never trades a stack for a row.
        if (scale > bestScale + 1e-4f) {
            best = columns;
            bestScale = scale;
        }
    }
    return best;
}

void ScaleGridToFitParent::Fit() {
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    GridLayoutGroup* grid = GetObject().GetComponent<GridLayoutGroup>();
    const RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent == nullptr || grid == nullptr) {
        return;
    }
    const int count = static_cast<int>(grid->RectChildren().size());
    const Vector2 room = parent->Size();
    const int columns = ColumnsFor(count, grid->cellSize, grid->spacing, grid->padding, room);
    // Replaces whatever constraint the grid had. The grid reads both fields when it calculates its
    // sizes and places its cells, so they must be set before that for its layout to match the size
    // computed here.
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    const Vector2 size = GridSize(count, columns, grid->cellSize, grid->spacing, grid->padding);
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        if (std::abs(rect->GetRect().Size()[static_cast<int>(axis)] - size[static_cast<int>(axis)]) > 1e-4f) {
            rect->SetSizeWithCurrentAnchors(axis, size[static_cast<int>(axis)]);
        }
    }
    const float scale = ScaleToFitParent::ScaleFor(size, room);
    Transform& transform = GetTransform();
    const Vector3 current = transform.LocalScale();
    if (std::abs(current.x - scale) > 1e-5f || std::abs(current.y - scale) > 1e-5f) {
        transform.SetLocalScale({scale, scale, current.z});
    }
}

// ---- LayoutRebuilder

namespace {

// Lists a parent before its children, the order RunControllers needs; CalculateInputs walks the
// list backwards. An inactive object drops out with its whole subtree.
void Collect(RectTransform& rect, std::vector<RectTransform*>& out) {
    if (!rect.GetObject().ActiveSelf()) {
        return;
    }
    out.push_back(&rect);
    for (RectTransform* child : rect.ChildRects()) {
        Collect(*child, out);
    }
}

// Goes from the root down, so that a group has sized its children before they arrange their own.
void RunControllers(const std::vector<RectTransform*>& nodes, const LayoutContext& context, bool horizontal) {
    for (RectTransform* node : nodes) {
        const auto& controllers = node->Node().layoutControllers;
        if (controllers.empty()) {
            continue;
        }
        // Fitters first: a group lays its children out in its final size.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& entry : controllers) {
                // Pass 0 takes the controllers that act on their own object and pass 1 the others.
                if (!entry.component->Enabled() || entry.item->IsSelfController() != (pass == 0)) {
                    continue;
                }
                if (horizontal) {
                    entry.item->SetLayoutHorizontal(context);
                } else {
                    entry.item->SetLayoutVertical(context);
                }
            }
        }
    }
}

// Elements only report sizes. Without a controller there is nothing to apply them, so Rebuild can
// stop early.
bool HasLayoutComponents(const std::vector<RectTransform*>& nodes) {
    for (RectTransform* node : nodes) {
        if (!node->Node().layoutControllers.empty()) {
            return true;
        }
    }
    return false;
}

void CalculateInputs(const std::vector<RectTransform*>& nodes, const LayoutContext& context,
                     bool horizontal) {
    // Children before their parents: a group's sizes come from its children's.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (const auto& entry : (*it)->Node().layoutElements) {
            if (!entry.component->Enabled()) {
                continue;
            }
            if (horizontal) {
                entry.item->CalculateLayoutInputHorizontal(context);
            } else {
                entry.item->CalculateLayoutInputVertical(context);
            }
        }
    }
}

} // namespace

// For callers without a layout context: the scale comes from the root canvas above `root` and the
// system from its scene.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root, ContextFor(root));
}

void LayoutRebuilder::Rebuild(RectTransform& root, const LayoutContext& context) {
    std::vector<RectTransform*> nodes;
    Collect(root, nodes);
    if (!HasLayoutComponents(nodes)) {
        return;
    }
    // Both steps of the horizontal axis must come before the vertical ones. Calculating all inputs
    // first would count the rows of a flexible grid from its old width.
    CalculateInputs(nodes, context, true);
    RunControllers(nodes, context, true);
    CalculateInputs(nodes, context, false);
    RunControllers(nodes, context, false);
}

} // namespace Tolvane::Engine::UI
