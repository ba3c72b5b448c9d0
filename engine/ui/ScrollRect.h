#pragma once

// Scroll views and scrollbars.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Events.h"
#include "engine/ui/RectTransform.h"

namespace Tolvane::Engine::UI {

class Scrollbar;

// A viewport over larger content, scrolled by dragging: the content follows
// the pointer, springs back past its ends (elastic) or stops at them
// (clamped), and glides on after release (inertia). Scrollbars, when linked,
// show and set the position. With paging on, a release settles on the
// nearest page (or the next one in the direction of a quick swipe).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr; // its own rectangle when none
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of speed left after one second

    // Paging: the content is split into this many equal pages along the
    // scrolled axis (0: no paging).
    int pageCount = 0;
    // Speed (pixels per second) above which a release moves one page on.
    float pageSwipeSpeed = 600.0f;
    float pageSettleTime = 0.25f;

    Event<Vector2> onValueChanged;
    Event<int> onPageChanged;

    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    // 0 at the left / bottom end, 1 at the right / top end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    Vector2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = Vector2(0.0f); }
    bool IsDragging() const { return m_dragging; }

    int CurrentPage() const { return m_page; }
    // Moves to a page (at once, or settling over pageSettleTime).
    void GoToPage(int page, bool immediately = false);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& ViewRect() const;
    // Content bounds and view bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    // How far the content is past the view's edges (zero inside).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void UpdateScrollbars();
    float PageAxisNormalized() const;
    int NearestPage() const;
    float ViewToContentScale() const;

    bool m_dragging = false;
    Vector2 m_pointerStartLocal{0.0f};
    Vector2 m_contentStart{0.0f};
    Vector2 m_velocity{0.0f};
    Vector2 m_prevPosition{0.0f};
    ObjectRef<Scrollbar> m_horizontalScrollbar;
    ObjectRef<Scrollbar> m_verticalScrollbar;
    bool m_updatingScrollbars = false;
    int m_page = 0;
    bool m_settling = false;
    float m_settleFrom = 0.0f;
    float m_settleTo = 0.0f;
    float m_settleTime = 0.0f;
    Vector2 m_lastDragVelocity{0.0f};
};

} // namespace Tolvane::Engine::UI
