/*
 * Turns pointer events into the state, look and events of buttons, toggles, sliders and
 * scrollbars. Selectable keeps the interactable and pressed flags and tints a graphic from them;
 * the other controls check IsInteractable before acting on a press, drag or click. Slider and
 * Scrollbar convert the pointer into a fraction of a track rectangle, pass it through a private
 * Set that limits it, and show the result by moving anchors. State and visuals are updated before
 * a change event is raised, so listeners see the finished result.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

// Gives the point as a fraction of the rectangle, undoing its rotation and scale. For a rectangle
// from x = -50 with width 200, local x = 0 gives 0.25. Points outside fall below 0 or above 1, so
// callers must clamp; an axis without size gives 0.
Vector2 NormalizedPointIn(const RectTransform& rect, Vector2 screenPoint) {
    rect.RefreshChain();
    const Vector4 local =
        rect.GetTransform().WorldToLocalMatrix() * Vector4(screenPoint.x, screenPoint.y, 0.0f, 1.0f);
    const UI::Rect r = rect.GetRect();
    return {r.width > 0 ? (local.x - r.x) / r.width : 0.0f, r.height > 0 ? (local.y - r.y) / r.height : 0.0f};
}

// ---- Selectable

void Selectable::Awake() {
    // A graphic that was already assigned is kept; otherwise the object's own graphic is used, if
    // it has one.
    if (!m_targetGraphic) {
        m_targetGraphic = GetObject().GetComponent<Graphic>();
    }
    UpdateTint();
}

void Selectable::OnDisable() {
    // Drops the press, so the control does not come back looking pressed when it is enabled again.
    m_pressed = false;
    UpdateTint();
}

void Selectable::SetInteractable(bool value) {
    m_interactable = value;
    if (!value) {
        // A press in progress is cancelled, so enabling the control again does not revive it.
        m_pressed = false;
    }
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    // Both the control's own flag and the groups around it must allow interaction.
    return m_interactable && GroupsAllowInteraction(GetObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* graphic = m_targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    // Disabled wins over pressed, and pressed over normal. Only the control's own flag is read, so
    // a block that comes from a group does not choose disabledColor.
    if (!m_interactable) {
        graphic->SetTint(disabledColor);
    } else if (m_pressed) {
        graphic->SetTint(pressedColor);
    } else {
        graphic->SetTint(normalColor);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    m_pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not guarded by IsInteractable: a release must clear the press even if interaction was
    // blocked in the meantime.
    m_pressed = false;
    UpdateTint();
}

// ---- Button

void Button::OnPointerDown(PointerEventData& data) {
    // The base makes the same check, but its early return would not keep the event below from
    // being raised.
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(data);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    // Read before the base clears it. A release raises the event only if the press was accepted
    // here and not cancelled since.
    const bool wasPressed = IsPressed();
    Selectable::OnPointerUp(data);
    if (wasPressed && IsInteractable()) {
        onPointerUp.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    onClick.Invoke();
}

// ---- Toggle

void Toggle::SetCheckGraphic(Graphic* graphic) {
    m_graphic = graphic;
    // Shows or hides the new graphic to match the current state, without an event.
    Set(m_isOn, false);
}

void Toggle::Set(bool value, bool notify) {
    const bool changed = value != m_isOn;
    m_isOn = value;
    if (Graphic* g = m_graphic.Get()) {
        // Switches the graphic's whole object, so anything placed under it appears and disappears
        // with the mark.
        g->GetObject().SetActive(value);
    }
    if (changed && notify) {
        onValueChanged.Invoke(value);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && IsActiveAndEnabled()) {
        Set(!m_isOn, true);
    }
}

// ---- Slider

float Slider::Clamp(float value) const {
    // The limits may be given in either order, while std::clamp requires the lower one first.
    const float lo = std::min(m_min, m_max);
    const float hi = std::max(m_min, m_max);
    float v = std::clamp(value, lo, hi);
    if (m_wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    // Compared after limiting, so pushing further against an end raises no event.
    const float v = Clamp(value);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(v);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    m_min = value;
    // Fits the current value to the new limit, which can raise onValueChanged: with a range of 0
    // to 1 and a value of 0.2, a minimum of 0.5 moves the value to 0.5. The visuals are redrawn
    // even if the value stays, because its fraction of the range changes.
    Set(m_value, true);
}

void Slider::SetMaxValue(float value) {
    m_max = value;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. Swapped limits need no special case: from 10 to 0, the
    // value 2.5 gives -7.5 / -10 = 0.75.
    if (m_max == m_min) {
        return 0.0f;
    }
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    // In a range from 10 to 20, 0.25 becomes 12.5, or 13 with whole numbers. Input outside 0 to 1
    // is limited in Set.
    SetValue(m_min + (m_max - m_min) * value);
}

void Slider::SetDirection(SliderDirection direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

Axis Slider::SliderAxis() const {
    return (m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft)
               ? Axis::Horizontal
               : Axis::Vertical;
}

bool Slider::Reversed() const {
    return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    // The axis doubles as an index into the vectors. Only the anchors along it are changed, so the
    // layout across the slider stays as it was set up.
    const int axis = static_cast<int>(SliderAxis());
    const float n = NormalizedValue();
    if (RectTransform* fill = m_fillRect.Get()) {
        Vector2 min = fill->AnchorMin();
        Vector2 max = fill->AnchorMax();
        if (Reversed()) {
            // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
            min[axis] = 1.0f - n;
            max[axis] = 1.0f;
        } else {
            min[axis] = 0.0f;
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        // Both anchors meet at one point, so the handle keeps its fixed size along the axis and is
        // centred according to its pivot.
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    const RectTransform* area = nullptr;
    if (const RectTransform* handle = m_handleRect.Get()) {
        // The handle's anchors are fractions of its parent, so measuring the pointer in that same
        // rectangle puts the handle where the pointer is. The fill's parent and then the slider's
        // own rectangle stand in when there is none.
        area = handle->ParentRect();
    }
    if (area == nullptr) {
        if (const RectTransform* fill = m_fillRect.Get()) {
            area = fill->ParentRect();
        }
    }
    if (area == nullptr) {
        area = GetObject().GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    float n = std::clamp(NormalizedPointIn(*area, data.position)[static_cast<int>(SliderAxis())], 0.0f, 1.0f);
    if (Reversed()) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(data);
    // The value jumps to the pressed point at once, without waiting for a drag.
    UpdateDrag(data);
}

// Nothing to prepare: each drag event sets the value from the pointer's place alone.
void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        UpdateDrag(data);
    }
}

// ---- Scrollbar

void Scrollbar::Set(float value, bool notify) {
    float v = std::clamp(value, 0.0f, 1.0f);
    // Snaps to evenly spaced values that include both ends. Five steps allow multiples of 0.25, so
    // 0.6 becomes 2.4, rounds to 2 and gives 0.5. With 0 or 1 steps the value is continuous, which
    // also avoids dividing by zero.
    if (m_steps > 1) {
        v = std::round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
    }
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(v);
    }
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::SetSize(float size) {
    // Changes only the length of the handle; the value stays and no event is raised.
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

Axis Scrollbar::BarAxis() const {
    return (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? Axis::Horizontal
                                                                                            : Axis::Vertical;
}

bool Scrollbar::Reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    const int axis = static_cast<int>(BarAxis());
    Vector2 min = handle->AnchorMin();
    Vector2 max = handle->AnchorMax();
    // The handle can travel only the part of the track it does not cover. With size 0.25 and value
    // 0.5 it starts at 0.375 and ends at 0.625; at value 1 it ends exactly at the track's end.
    const float start = m_value * (1.0f - m_size);
    if (Reversed()) {
        min[axis] = 1.0f - start - m_size;
        max[axis] = 1.0f - start;
    } else {
        min[axis] = start;
        max[axis] = start + m_size;
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
    const RectTransform* handle = m_handleRect.Get();
    const RectTransform* area = handle != nullptr ? handle->ParentRect() : nullptr;
    if (area == nullptr) {
        area = GetObject().GetComponent<RectTransform>();
    }
    // A handle filling the track has no room to travel, and the division by 1 - m_size would fail.
    if (area == nullptr || m_size >= 1.0f) {
        return;
    }
    const int axis = static_cast<int>(BarAxis());
    // The handle's start follows the pointer, minus where on the handle it was grabbed.
    float n = NormalizedPointIn(*area, data.position)[axis] - m_grabOffset[axis] - m_size * 0.5f;
    // Turns the handle's start into a value, the inverse of UpdateVisuals. With size 0.2, no grab
    // offset and the pointer at 0.5, the start is 0.4 and the value 0.4 / 0.8 = 0.5. Results
    // outside 0 to 1 are clamped in Set.
    n = n / (1.0f - m_size);
    if (Reversed()) {
        n = 1.0f - n;
    }
    SetValue(n);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(data);
    // Cleared first, so a press beside the handle does not use the offset of an earlier grab and
    // centres the handle on the pointer.
    m_grabOffset = Vector2(0.0f);
    if (const RectTransform* handle = m_handleRect.Get()) {
        if (handle->ContainsScreenPoint(data.position)) {
            // Keep the grab point under the pointer rather than jumping the handle's centre to it.
            if (const RectTransform* area = handle->ParentRect()) {
                const int axis = static_cast<int>(BarAxis());
                const float centre = (handle->AnchorMin()[axis] + handle->AnchorMax()[axis]) * 0.5f;
                // With anchors from 0.4 to 0.6 and a press at 0.55, the offset is 0.05. Dragging
                // to 0.65 then puts the centre at 0.6, still 0.05 behind the pointer.
                m_grabOffset[axis] = NormalizedPointIn(*area, data.position)[axis] - centre;
            }
            // Pressing the handle itself leaves the value alone until the pointer is dragged.
            return;
        }
    }
    UpdateDrag(data);
}

// The grab offset is already recorded by OnPointerDown, so there is nothing to set up here.
void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        UpdateDrag(data);
    }
}

} // namespace Tolvane::Engine::UI
