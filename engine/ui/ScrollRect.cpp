/*
 * Keeps a content rectangle placed under a viewport, moved by dragging, gliding, springing back,
 * settling on a page, or by linked scrollbars. Bounds measures view and content in the viewport's
 * local space, and the offset, the normalized position and the scrollbar sizes all come from that
 * measurement. Every move ends in SetContentPosition, which writes the content's anchored
 * position, updates the bars and raises onValueChanged. The drag handlers record where a drag
 * started and place the content from there, while LateUpdate measures drag speed and runs the
 * motion after release. m_dragging and m_settling decide which of these drives the content in a
 * frame.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

namespace {
// Turns an overshoot into a smaller one that grows ever more slowly and stays below viewSize,
// keeping its sign. With a view of 200, an overshoot of 100 gives 100 * 0.55 / 200 = 0.275, then
// (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        // A view without size would divide by zero below.
        return 0.0f;
    }
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - (1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * sign;
}

// Takes the screen point as a world point at z = 0, which holds under a screen canvas. The chain
// is refreshed first because the matrix is current only once every ancestor has been applied.
Vector2 ScreenToLocal(const RectTransform& rect, Vector2 screen) {
    rect.RefreshChain();
    const Vector4 local = rect.GetTransform().WorldToLocalMatrix() * Vector4(screen.x, screen.y, 0.0f, 1.0f);
    return {local.x, local.y};
}
} // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (viewport != nullptr) {
        return *viewport;
    }
    // Without a viewport this object must carry a RectTransform itself, since a reference is
    // returned.
    return *GetObject().GetComponent<RectTransform>();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    m_horizontalScrollbar = scrollbar;
    if (scrollbar != nullptr) {
        scrollbar->onValueChanged.Subscribe(this, [this](float v) {
            // UpdateScrollbars writes the bar's value, and that raises this event too. The flag
            // keeps such a write from moving the content again; otherwise a bar with steps would
            // snap the content to its nearest step.
            if (!m_updatingScrollbars) {
                SetHorizontalNormalizedPosition(v);
            }
        });
    }
    // Brings the newly linked bar to the current position and size at once.
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    m_verticalScrollbar = scrollbar;
    if (scrollbar != nullptr) {
        scrollbar->onValueChanged.Subscribe(this, [this](float v) {
            if (!m_updatingScrollbars) {
                SetVerticalNormalizedPosition(v);
            }
        });
    }
    UpdateScrollbars();
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform& viewRect = ViewRect();
    view = viewRect.GetRect();
    contentBounds = {};
    if (content == nullptr) {
        return;
    }
    // Content corners in the view's local space.
    content->RefreshChain();
    // Both chains are refreshed because content and view may hang under different ancestors, and a
    // position set earlier in the frame may not have reached the matrices yet.
    viewRect.RefreshChain();
    const Matrix4 toView =
        viewRect.GetTransform().WorldToLocalMatrix() * content->GetTransform().LocalToWorldMatrix();
    const Rect r = content->GetRect();
    // Starts inverted, so the first corner replaces both limits. All four corners are transformed
    // because rotation can make any of them the outermost one.
    Vector2 min(1e30f);
    Vector2 max(-1e30f);
    for (const Vector2 corner : {r.Min(), Vector2(r.x, r.YMax()), r.Max(), Vector2(r.XMax(), r.y)}) {
        const Vector4 p = toView * Vector4(corner.x, corner.y, 0.0f, 1.0f);
        min = glm::min(min, Vector2(p.x, p.y));
        max = glm::max(max, Vector2(p.x, p.y));
    }
    contentBounds = Rect::MinMax(min, max);
}

float ScrollRect::ViewToContentScale() const {
    if (content == nullptr || content->ParentRect() == nullptr) {
        return 1.0f;
    }
    // Content moves in its parent's units; the view measures in its own.
    const Vector3 a = ViewRect().GetTransform().LossyScale();
    const Vector3 b = content->ParentRect()->GetTransform().LossyScale();
    // A parent scaled to zero on x falls back to 1 rather than dividing by zero. Only the x scales
    // are compared.
    return b.x != 0.0f ? a.x / b.x : 1.0f;
}

// Returns the correction to add so the content covers the view again, as if it had first moved by
// delta. With a view from 0 to 200 and content from 30 to 430, the x offset is -30. An axis that
// does not scroll keeps a zero offset.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Rect view;
    Rect bounds;
    Bounds(view, bounds);
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || content == nullptr) {
        return offset;
    }
    Vector2 min = bounds.Min() + delta;
    Vector2 max = bounds.Max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        const float viewMin = view.Min()[axis];
        const float viewMax = view.Max()[axis];
        const float contentSize = max[axis] - min[axis];
        const float viewSize = viewMax - viewMin;
        if (contentSize <= viewSize) {
            // Smaller content rests at its start edge: the left, or the top.
            offset[axis] = axis == 0 ? viewMin - min[axis] : viewMax - max[axis];
        } else if (min[axis] > viewMin) {
            offset[axis] = viewMin - min[axis];
        } else if (max[axis] < viewMax) {
            offset[axis] = viewMax - max[axis];
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (content == nullptr) {
        return;
    }
    // An axis that does not scroll keeps its current coordinate, whatever the caller computed for
    // it.
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    // An unchanged position stops here, so resting content raises no events although LateUpdate
    // calls this every frame. The bars are updated before the event, so listeners find them
    // already in step.
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateScrollbars();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect view;
    Rect bounds;
    Bounds(view, bounds);
    Vector2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = bounds.Size()[axis] - view.Size()[axis];
        // Content that fits has no range to divide by. It reports 1 when its lower edge lies above
        // the view's and 0 otherwise, so short content resting at the top reads 1 vertically.
        if (range <= 0.0f) {
            n[axis] = bounds.Min()[axis] > view.Min()[axis] ? 1.0f : 0.0f;
            continue;
        }
        // With a view from 0 to 200 and content from -50 to 350, the range is 200 and the result
        // is 50 / 200 = 0.25. Content pulled past an end gives a value below 0 or above 1.
        n[axis] = (view.Min()[axis] - bounds.Min()[axis]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // The axes move one after the other, so a single call can raise onValueChanged twice.
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Rect view;
    Rect bounds;
    Bounds(view, bounds);
    const float range = bounds.width - view.width;
    if (content == nullptr || range <= 0.0f) {
        return;
    }
    // Inverts NormalizedPosition: for a view starting at 0 and a range of 200, a value of 0.25
    // wants the content's left edge at -50. The value is not clamped here.
    const float desiredMin = view.x - value * range;
    const float delta = (desiredMin - bounds.x) / ViewToContentScale();
    Vector2 p = content->AnchoredPosition();
    p.x += delta;
    SetContentPosition(p);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Rect view;
    Rect bounds;
    Bounds(view, bounds);
    const float range = bounds.height - view.height;
    if (content == nullptr || range <= 0.0f) {
        return;
    }
    // At 0 the bottom edges of content and view meet, at 1 the top edges do.
    const float desiredMin = view.y - value * range;
    const float delta = (desiredMin - bounds.y) / ViewToContentScale();
    Vector2 p = content->AnchoredPosition();
    p.y += delta;
    SetContentPosition(p);
}

void ScrollRect::UpdateScrollbars() {
    // Held over both bars, because setting either value can call back into this object.
    m_updatingScrollbars = true;
    Rect view;
    Rect bounds;
    Bounds(view, bounds);
    const Vector2 n = NormalizedPosition();
    if (Scrollbar* bar = m_horizontalScrollbar.Get()) {
        // The handle covers the visible share: a view of 200 over content of 800 gives 0.25.
        // Content without width fills the bar.
        bar->SetSize(bounds.width > 0 ? std::clamp(view.width / bounds.width, 0.0f, 1.0f) : 1.0f);
        bar->SetValue(n.x);
    }
    if (Scrollbar* bar = m_verticalScrollbar.Get()) {
        bar->SetSize(bounds.height > 0 ? std::clamp(view.height / bounds.height, 0.0f, 1.0f) : 1.0f);
        bar->SetValue(n.y);
    }
    m_updatingScrollbars = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Ends a running glide or page settle, so neither goes on under the pointer.
    m_velocity = Vector2(0.0f);
    m_settling = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    // From where the press began, so the distance before the drag started is not lost.
    m_pointerStartLocal = ScreenToLocal(ViewRect(), data.pressPosition);
    // The two start points stay fixed for the whole drag. OnDrag computes each position from them
    // rather than from the last one, so the resistance past an end does not add up from event to
    // event.
    m_contentStart = content->AnchoredPosition();
    m_dragging = true;
    m_settling = false;
    // Makes the first speed sample cover only movement made by this drag.
    m_prevPosition = m_contentStart;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || content == nullptr) {
        return;
    }
    const Vector2 local = ScreenToLocal(ViewRect(), data.position);
    const Vector2 pointerDelta = (local - m_pointerStartLocal) / ViewToContentScale();
    Vector2 position = m_contentStart + pointerDelta;
    // Past the ends the content resists (elastic) or stops (clamped).
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content exactly on the edge. In elastic mode the rubber share is then given
    // back: the offset points inwards, so subtracting its damped value moves the content outwards
    // again. An overshoot of 100 in a view of 200 ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewRect().GetRect();
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, view.width);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.height);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
    if (pageCount > 1) {
        int target = NearestPage();
        const int axis = horizontal ? 0 : 1;
        // The speed of the last dragged frame decides, not the smoothed m_velocity.
        const float speed = m_lastDragVelocity[axis];
        // Content moving towards negative positions shows later pages.
        if (std::abs(speed) > pageSwipeSpeed) {
            const int direction = (axis == 0 ? speed < 0 : speed > 0) ? 1 : -1;
            // A swipe counts from the page set before the drag, so it moves one page at most,
            // however far the content was dragged.
            target = std::clamp(m_page + direction, 0, pageCount - 1);
        }
        GoToPage(target, false);
        // Settling leaves m_velocity alone, so without this the glide would start once the page is
        // reached.
        m_velocity = Vector2(0.0f);
    }
}

float ScrollRect::PageAxisNormalized() const {
    const Vector2 n = NormalizedPosition();
    // Pages count from the top while the vertical position counts from the bottom, hence the flip.
    return horizontal ? n.x : 1.0f - n.y;
}

int ScrollRect::NearestPage() const {
    if (pageCount <= 1) {
        return 0;
    }
    // With 4 pages, a position of 0.4 gives 1.2 and so page 1. The clamp covers content pulled
    // past an end.
    return std::clamp(static_cast<int>(std::lround(PageAxisNormalized() * static_cast<float>(pageCount - 1))),
                      0, pageCount - 1);
}

void ScrollRect::GoToPage(int page, bool immediately) {
    if (pageCount <= 1) {
        return;
    }
    page = std::clamp(page, 0, pageCount - 1);
    const float target = static_cast<float>(page) / static_cast<float>(pageCount - 1);
    const bool changed = page != m_page;
    // Stored before the content moves, so onValueChanged listeners already read the new page. When
    // settling, onPageChanged is raised at the start of the movement, not on arrival.
    m_page = page;
    if (immediately) {
        m_settling = false;
        if (horizontal) {
            SetHorizontalNormalizedPosition(target);
        } else {
            SetVerticalNormalizedPosition(1.0f - target);
        }
    } else {
        m_settling = true;
        m_settleFrom = PageAxisNormalized();
        m_settleTo = target;
        m_settleTime = 0.0f;
    }
    if (changed) {
        onPageChanged.Invoke(page);
    }
}

void ScrollRect::LateUpdate() {
    if (content == nullptr) {
        return;
    }
    const float dt = Time().UnscaledDeltaTime();
    // The drag speed below divides by dt.
    if (dt <= 0.0f) {
        return;
    }
    const Vector2 position = content->AnchoredPosition();
    if (m_settling) {
        m_settleTime += dt;
        const float t = pageSettleTime > 0.0f ? std::min(1.0f, m_settleTime / pageSettleTime) : 1.0f;
        // Eases out: half the time covers 0.75 of the way.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const float value = m_settleFrom + (m_settleTo - m_settleFrom) * eased;
        if (horizontal) {
            SetHorizontalNormalizedPosition(value);
        } else {
            SetVerticalNormalizedPosition(1.0f - value);
        }
        if (t >= 1.0f) {
            m_settling = false;
        }
    } else if (!m_dragging) {
        const Vector2 offset = CalculateOffset(Vector2(0.0f));
        Vector2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                // Spring back: close a share of the gap every frame.
                const float k = 1.0f - std::exp(-dt / std::max(0.01f, elasticity) * 2.0f);
                next[axis] = position[axis] + offset[axis] * k;
                if (std::abs(offset[axis] * (1.0f - k)) < 0.5f) {
                    // Once less than half a unit would remain, the gap is closed fully, as the
                    // exponential approach alone would never end.
                    next[axis] = position[axis] + offset[axis];
                }
                // The spring takes over from the glide on this axis, so content that glided past
                // an end does not keep pushing outwards.
                m_velocity[axis] = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate. Speeds
                // under one unit per second become zero so the content comes to rest.
                m_velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(m_velocity[axis]) < 1.0f) {
                    m_velocity[axis] = 0.0f;
                }
                next[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the planned position before it is written, so clamped content is not shown
            // past its end.
            next += CalculateOffset(next - position);
        }
        SetContentPosition(next);
    }
    if (m_dragging) {
        const Vector2 frameVelocity = (position - m_prevPosition) / dt;
        // Blends in a share of the newest speed, 20% for a frame of 0.02 seconds. Frames in which
        // the pointer rests pull the value towards zero, so holding still before release leaves
        // little glide.
        m_velocity = m_velocity + (frameVelocity - m_velocity) * std::min(1.0f, dt * 10.0f);
        m_lastDragVelocity = frameVelocity;
    }
    // Read again after this frame's own movement, so the next difference holds only what happened
    // since.
    m_prevPosition = content->AnchoredPosition();
}

} // namespace Tolvane::Engine::UI
