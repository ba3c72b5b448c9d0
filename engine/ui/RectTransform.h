#pragma once

// RectTransform: anchors, pivot, position and size of a UI element.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UITypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tolvane::Engine::UI {

class Canvas;
class CanvasGroup;
class RectMask;
class SafeAreaFitter;
class LayoutElement;
class Graphic;
class IMeshModifier;
class ILayoutElement;
class ILayoutController;

// The UI components of one object, found once and kept while the object's
// component list stays the same (the frame's layout, drawing and hit tests
// read them for every element, every frame).
struct UiNode {
    std::size_t componentCount = static_cast<std::size_t>(-1);
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    SafeAreaFitter* fitter = nullptr;
    LayoutElement* layoutElement = nullptr;
    std::vector<Graphic*> graphics;
    // Interfaces with the component that carries them (for its enabled flag).
    template <class I> struct Entry {
        Component* component;
        I* item;
    };
    std::vector<Entry<IMeshModifier>> modifiers;
    std::vector<Entry<ILayoutElement>> layoutElements;
    std::vector<Entry<ILayoutController>> layoutControllers;
};

// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Anchors (min and max, fractions of the parent's rectangle) pin the corners
// of the element to the parent; the pivot (fraction of the element's own
// rectangle) is the point the anchored position, rotation and scale refer to.
// With both anchors at one point the element has a fixed size (sizeDelta) and
// sits at anchoredPosition from that point; with anchors apart it stretches,
// and sizeDelta is how much bigger than the anchored area it is. The offsets
// are the same numbers seen from the corners: offsetMin is the lower-left
// corner's distance from the lower-left anchor, offsetMax the upper-right
// corner's from the upper-right anchor.
//
// The scene transform carries the result: its local position is the pivot's
// place in the parent's rectangle space, so world positions of UI elements are
// screen pixels under a screen canvas. Rotation and scale stay on the
// transform. Writing the transform's position directly is allowed: the
// element adopts it as its new anchored position.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    Vector2 Pivot() const { return m_pivot; }
    Vector2 SizeDelta() const { return m_sizeDelta; }
    Vector2 AnchoredPosition() const;
    Vector3 AnchoredPosition3D() const;
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetAnchoredPosition3D(Vector3 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Anchors, pivot, position and size in one call.
    void Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
               Vector2 sizeDelta);
    // Fills the parent: anchors at its corners, no offsets.
    void Stretch();

    // The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Makes the size along one axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the element to one edge of its parent at `inset` with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // World corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const;
    // Screen rectangle around the world corners (pixels under a screen canvas).
    Rect WorldRect() const;
    // Whether a screen point lies inside the rectangle, taking rotation and scale into account.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The parent's rectangle, or none at the top of a UI tree.
    RectTransform* ParentRect() const;

    // Writes the pivot's place into the transform (after adopting a direct
    // write of the transform's position). Normally done by the layout pass.
    void ApplyToTransform() const;
    // Applies every ancestor from the top down, then this one, so the world
    // matrix is current.
    void RefreshChain() const;

    // Canvas roots: a fixed size that no parent drives; the canvas places the transform.
    void SetAsRoot(Vector2 size);
    bool IsRoot() const { return m_isRoot; }

    // Bumped whenever anchors, pivot, size or position change (layout and text caches read it).
    std::uint64_t Revision() const { return m_revision; }

    // This object's UI components.
    const UiNode& Node() const;
    // The children that have a rectangle, in sibling order (UI trees are
    // walked through these; a child without a rectangle ends its branch).
    const std::vector<RectTransform*>& ChildRects() const;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRectOrEmpty() const;
    void AdoptTransformPosition() const;
    void Changed(bool shape);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition{0.0f, 0.0f};
    // What the last apply wrote into the transform, to notice direct writes.
    mutable Vector2 m_appliedLocal{0.0f, 0.0f};
    mutable bool m_applied = false;
    mutable const Transform* m_cachedParent = nullptr;
    mutable ObjectRef<RectTransform> m_cachedParentRect;
    bool m_isRoot = false;
    std::uint64_t m_revision = 1;
    mutable UiNode m_node;
    // GetRect is asked for again and again in a frame; it is kept until any
    // rectangle changes anywhere (sizes depend on the parents').
    mutable Rect m_cachedRect;
    mutable std::uint64_t m_cachedStamp = 0;
    struct ChildEntry {
        const Transform* transform;
        std::uint64_t instanceId;
        bool hasRect;
    };
    mutable std::vector<ChildEntry> m_childEntries;
    mutable std::vector<RectTransform*> m_childRects;
    mutable bool m_childrenKnown = false;
};

// The rectangle of an object (its RectTransform), or none.
RectTransform* RectOf(const SceneObject& object);

} // namespace Tolvane::Engine::UI
