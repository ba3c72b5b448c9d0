/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle in local space and a
 * local position on the object's Transform. Sizes are computed on demand from the parent chain and
 * cached against a stamp shared by the rectangles of a thread. Positions flow both ways: setters
 * first take over a position written straight to the Transform, then change their fields and write
 * the result back. A change is pushed only to the rectangle's own Transform, so world-space
 * queries first refresh the ancestors from the top down. Component and child lookups are cached
 * here too.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <cmath>

namespace Tolvane::Engine::UI {

RectTransform* RectOf(const SceneObject& object) {
    return object.GetComponent<RectTransform>();
}

namespace {
// Bumped by every change of any rectangle's size, anchors or pivot, and by
// re-parenting; a cached rectangle is good while it stays the same.
thread_local std::uint64_t g_rectStamp = 1;
} // namespace

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    // The lookup repeats while the parent has no rectangle, so one added to the same parent later
    // is still found.
    if (parent != m_cachedParent || (parent != nullptr && !m_cachedParentRect)) {
        m_cachedParent = parent;
        m_cachedParentRect = parent != nullptr ? parent->Object().GetComponent<RectTransform>() : nullptr;
    }
    return m_cachedParentRect.Get();
}

Rect RectTransform::ParentRectOrEmpty() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    if (m_cachedStamp == g_rectStamp) {
        // A new parent anywhere above changes the size without any rectangle changing.
        bool chainUnchanged = true;
        // Walks the cached links upward and compares each with the live Transform parent, stopping
        // at the first mismatch.
        for (const RectTransform* r = this; r != nullptr && chainUnchanged; r = r->m_cachedParentRect.Get()) {
            chainUnchanged = r->GetTransform().Parent() == r->m_cachedParent;
        }
        if (chainUnchanged) {
            return m_cachedRect;
        }
        // Objects below the moved ancestor hold outdated sizes as well, so the shared stamp is
        // bumped instead of recomputing this rectangle alone.
        ++g_rectStamp;
    }
    Vector2 size = m_sizeDelta;
    if (!m_isRoot) {
        const RectTransform* parent = ParentRect();
        const Vector2 parentSize = parent != nullptr ? parent->GetRect().Size() : Vector2(0.0f);
        // With a parent 800 wide, anchors 0.25 and 0.75 and a size delta of 20, the width is 800 *
        // 0.5 + 20 = 420. Without a parent rectangle the size is just the size delta.
        size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    }
    // The origin of the rectangle is its pivot: a 200 x 100 size with pivot (0.5, 0.5) gives x
    // -100, y -50. The stamp is stored after the parent's GetRect, which may itself have bumped
    // it.
    m_cachedRect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    m_cachedStamp = g_rectStamp;
    return m_cachedRect;
}

// The point in the parent's local space that the anchored position is measured from: the spot
// between the two anchors at the pivot's fraction. Anchors 0 and 1 with pivot 0.5 give the
// parent's middle.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchorAtPivot = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parentRect.Min() + parentRect.Size() * anchorAtPivot;
}

void RectTransform::AdoptTransformPosition() const {
    if (m_isRoot) {
        return;
    }
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 local2(local.x, local.y);
    // Before the first apply the Transform holds nothing derived from these fields, so its
    // position is not taken over. Afterwards, any difference from the last written value counts as
    // an outside move.
    if (!m_applied || local2 == m_appliedLocal) {
        return;
    }
    // Someone moved the transform itself (a world-position write, a
    // re-parenting that kept the world pose): that is the new anchored position.
    m_anchoredPosition = local2 - AnchorReference(ParentRectOrEmpty());
    m_appliedLocal = local2;
}

void RectTransform::ApplyToTransform() const {
    if (m_isRoot) {
        return;
    }
    // Must come before the write below, which would otherwise overwrite an outside move.
    AdoptTransformPosition();
    Transform& transform = GetTransform();
    const Vector2 local = AnchorReference(ParentRectOrEmpty()) + m_anchoredPosition;
    const Vector3 current = transform.LocalPosition();
    if (current.x != local.x || current.y != local.y) {
        // Only x and y belong to the layout; z keeps whatever the Transform has.
        transform.SetLocalPosition({local.x, local.y, current.z});
    }
    m_appliedLocal = local;
    m_applied = true;
}

// Ancestors go first, because a resized parent does not update its children's Transforms and a
// world matrix is only right once each rectangle above has been applied. The climb ends at the
// first parent without a rectangle.
void RectTransform::RefreshChain() const {
    if (RectTransform* parent = ParentRect()) {
        parent->RefreshChain();
    }
    ApplyToTransform();
}

// `shape` is false for pure moves: a cached rectangle is relative to its pivot and holds no
// position, so the caches stay good.
void RectTransform::Changed(bool shape) {
    ++m_revision;
    if (shape) {
        // Anchors, pivot and size shape this rectangle and its children's.
        ++g_rectStamp;
    }
    ApplyToTransform();
}

Vector2 RectTransform::AnchoredPosition() const {
    AdoptTransformPosition();
    return m_anchoredPosition;
}

Vector3 RectTransform::AnchoredPosition3D() const {
    const Vector2 p = AnchoredPosition();
    return {p.x, p.y, GetTransform().LocalPosition().z};
}

// The lower-left corner measured from the parent's anchorMin point. The parent's size cancels out,
// so the size delta and pivot are enough.
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - m_sizeDelta * m_pivot;
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == m_anchorMin) {
        return;
    }
    // The outside move has to be converted with the old anchors, since AnchorReference depends on
    // them. The other setters adopt first for the same reason.
    AdoptTransformPosition();
    m_anchorMin = value;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == m_anchorMax) {
        return;
    }
    AdoptTransformPosition();
    m_anchorMax = value;
    Changed(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == m_anchorMin && max == m_anchorMax) {
        return;
    }
    AdoptTransformPosition();
    m_anchorMin = min;
    m_anchorMax = max;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == m_pivot) {
        return;
    }
    AdoptTransformPosition();
    m_pivot = value;
    Changed(true);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == m_sizeDelta) {
        return;
    }
    AdoptTransformPosition();
    m_sizeDelta = value;
    Changed(true);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    AdoptTransformPosition();
    // Until the first apply, even an equal value goes on, so that the Transform gets written.
    if (value == m_anchoredPosition && m_applied) {
        return;
    }
    m_anchoredPosition = value;
    Changed(false);
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    SetAnchoredPosition({value.x, value.y});
    // Read after the 2D setter, so that the x and y it has just written are kept.
    Vector3 local = GetTransform().LocalPosition();
    local.z = value.z;
    GetTransform().SetLocalPosition(local);
}

// Moves the lower-left corner and leaves OffsetMax where it was. With pivot 0.5, size delta 100
// and position 0, changing the offset from -50 to -30 gives size delta 80 and position 10; the far
// side stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    AdoptTransformPosition();
    const Vector2 change = value - (m_anchoredPosition - m_sizeDelta * m_pivot);
    m_sizeDelta -= change;
    m_anchoredPosition += change * (Vector2(1.0f) - m_pivot);
    Changed(change != Vector2(0.0f));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    AdoptTransformPosition();
    const Vector2 change = value - (m_anchoredPosition + m_sizeDelta * (Vector2(1.0f) - m_pivot));
    m_sizeDelta += change;
    // The position shifts by the pivot's share of the growth, which keeps OffsetMin fixed.
    m_anchoredPosition += change * m_pivot;
    Changed(change != Vector2(0.0f));
}

// Sets all five values with a single Changed call, so the Transform is never written from a
// half-updated mix.
void RectTransform::Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                          Vector2 sizeDelta) {
    AdoptTransformPosition();
    const bool shape =
        anchorMin != m_anchorMin || anchorMax != m_anchorMax || pivot != m_pivot || sizeDelta != m_sizeDelta;
    if (!shape && anchoredPosition == m_anchoredPosition && m_applied) {
        return;
    }
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_pivot = pivot;
    m_anchoredPosition = anchoredPosition;
    m_sizeDelta = sizeDelta;
    Changed(shape);
}

void RectTransform::Stretch() {
    Place({0, 0}, {1, 1}, m_pivot, {0, 0}, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = m_isRoot ? Vector2(0.0f) : ParentRectOrEmpty().Size();
    AdoptTransformPosition();
    // GetRect's formula solved for the size delta: a width of 300 under an 800 wide parent with
    // anchors 0 and 1 needs 300 - 800 = -500. A root's size is its size delta, so nothing is
    // subtracted.
    const float value = size - parentSize[i] * (m_anchorMax[i] - m_anchorMin[i]);
    const bool shape = value != m_sizeDelta[i];
    m_sizeDelta[i] = value;
    Changed(shape);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    AdoptTransformPosition();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    m_anchorMin[axis] = anchor;
    m_anchorMax[axis] = anchor;
    m_sizeDelta[axis] = size;
    // y points up, so insets from the top or right count negative. Top with inset 10, size 40 and
    // pivot 0.5 gives -10 - 20 = -30, which spans -10 to -50 below the parent's top edge.
    const float position = fromEnd ? -inset - size * (1.0f - m_pivot[axis]) : inset + size * m_pivot[axis];
    m_anchoredPosition[axis] = position;
    Changed(true);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    RefreshChain();
    const Rect r = GetRect();
    const Matrix4 m = GetTransform().LocalToWorldMatrix();
    auto world = [&m](float x, float y) {
        const Vector4 p = m * Vector4(x, y, 0.0f, 1.0f);
        return Vector3(p.x, p.y, p.z);
    };
    // Order: lower left, upper left, upper right, lower right, in the rectangle's own orientation.
    return {world(r.x, r.y), world(r.x, r.YMax()), world(r.XMax(), r.YMax()), world(r.XMax(), r.y)};
}

Rect RectTransform::WorldRect() const {
    const auto corners = WorldCorners();
    Vector2 min(corners[0].x, corners[0].y);
    Vector2 max = min;
    // All four corners count, because under rotation any of them can be the extreme one; the
    // result is the axis-aligned bounds.
    for (const Vector3& c : corners) {
        min = glm::min(min, Vector2(c.x, c.y));
        max = glm::max(max, Vector2(c.x, c.y));
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    RefreshChain();
    const Matrix4 inverse = GetTransform().WorldToLocalMatrix();
    // The screen point is used directly as a world position at z 0, with no camera projection.
    const Vector4 local = inverse * Vector4(screenPoint.x, screenPoint.y, 0.0f, 1.0f);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return false; // scaled to nothing
    }
    return GetRect().Contains({local.x, local.y});
}

// Sorts the object's components by role once and reuses the result while their number stays the
// same. Raw pointers are kept in component order; for the single-value roles the last match wins.
const UiNode& RectTransform::Node() const {
    const auto& components = GetObject().Components();
    if (m_node.componentCount == components.size()) {
        return m_node;
    }
    UiNode node;
    node.componentCount = components.size();
    for (const auto& c : components) {
        Component* component = c.get();
        if (component == this) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            node.graphics.push_back(graphic);
        } else if (auto* canvas = dynamic_cast<Canvas*>(component)) {
            node.canvas = canvas;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            node.group = group;
        } else if (auto* mask = dynamic_cast<RectMask*>(component)) {
            node.mask = mask;
        } else if (auto* fitter = dynamic_cast<SafeAreaFitter*>(component)) {
            node.fitter = fitter;
        }
        // Separate from the chain above, since one component can fill several roles: a
        // LayoutElement is also listed as an ILayoutElement, and a layout group is both element
        // and controller.
        if (auto* element = dynamic_cast<LayoutElement*>(component)) {
            node.layoutElement = element;
        }
        if (auto* modifier = dynamic_cast<IMeshModifier*>(component)) {
            node.modifiers.push_back({component, modifier});
        }
        if (auto* element = dynamic_cast<ILayoutElement*>(component)) {
            node.layoutElements.push_back({component, element});
        }
        if (auto* controller = dynamic_cast<ILayoutController*>(component)) {
            node.layoutControllers.push_back({component, controller});
        }
    }
    m_node = std::move(node);
    return m_node;
}

// Child rectangles in sibling order, rebuilt when a child was added, removed, swapped or
// reordered. The returned reference points at the cache, so a later rebuild changes its contents.
const std::vector<RectTransform*>& RectTransform::ChildRects() const {
    const auto& children = GetTransform().Children();
    bool same = m_childrenKnown && children.size() == m_childEntries.size();
    for (std::size_t i = 0; same && i < children.size(); ++i) {
        same = children[i] == m_childEntries[i].transform &&
               children[i]->Object().InstanceId() == m_childEntries[i].instanceId;
        // A child that had no rectangle may have been given one since.
        if (same && !m_childEntries[i].hasRect) {
            same = children[i]->Object().GetComponent<RectTransform>() == nullptr;
        }
    }
    if (!same) {
        m_childEntries.clear();
        m_childRects.clear();
        for (const Transform* child : children) {
            RectTransform* rect = child->Object().GetComponent<RectTransform>();
            m_childEntries.push_back({child, child->Object().InstanceId(), rect != nullptr});
            if (rect != nullptr) {
                m_childRects.push_back(rect);
            }
        }
        m_childrenKnown = true;
    }
    return m_childRects;
}

// From here on the size delta is the whole size, and the Transform is neither read for a position
// nor written. Repeating the call with the same size leaves the caches intact.
void RectTransform::SetAsRoot(Vector2 size) {
    m_isRoot = true;
    if (m_sizeDelta != size) {
        m_sizeDelta = size;
        ++m_revision;
        ++g_rectStamp;
    }
}

} // namespace Tolvane::Engine::UI
