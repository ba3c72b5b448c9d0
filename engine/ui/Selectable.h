#pragma once

// UI widgets the player operates: buttons, toggles, sliders.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

namespace Tolvane::Engine::UI {

// Base of the widgets the player operates. When not interactable (or inside
// a canvas group that is not) it ignores the pointer but still stops hits
// from reaching what lies behind it. Its target graphic is tinted by state.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Interactable, and every canvas group above lets interaction through.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Tints of the target graphic.
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    void UpdateTint();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    ObjectRef<Graphic> m_targetGraphic;
};

// A button: click listeners, and the pointer going down and up on it.
class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised on a click (press and release over the button) while interactable.
    Event<> onClick;
    // Raised on press and release while interactable.
    Event<> onPointerDown;
    Event<> onPointerUp;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // What a click does, from code (interactable or not: tests and shortcuts).
    void Press() { onClick.Invoke(); }
};

// An on/off switch; its graphic (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* CheckGraphic() const { return m_graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(bool value, bool notify);
    bool m_isOn = false;
    ObjectRef<Graphic> m_graphic;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, set by dragging along the
// slider. The fill rectangle's anchors grow with the value, the handle's
// anchors follow it; both are children of areas that span the slider's range.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    SliderDirection Direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);

    RectTransform* FillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    Axis SliderAxis() const;
    bool Reversed() const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    ObjectRef<RectTransform> m_fillRect;
    ObjectRef<RectTransform> m_handleRect;
};

// A bar with a handle whose size is the visible part of scrolled content and
// whose place is the value (0 to 1).
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return m_size; }
    void SetSize(float size);
    // 0: continuous; otherwise the value snaps to that many steps.
    int NumberOfSteps() const { return m_steps; }
    void SetNumberOfSteps(int steps) { m_steps = steps; }
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    Axis BarAxis() const;
    bool Reversed() const;

    float m_value = 0.0f;
    float m_size = 0.2f;
    int m_steps = 0;
    Direction m_direction = Direction::LeftToRight;
    ObjectRef<RectTransform> m_handleRect;
    Vector2 m_grabOffset{0.0f};
};

// Where a screen point falls in a rectangle, as a fraction of its size (not clamped).
Vector2 NormalizedPointIn(const RectTransform& rect, Vector2 screenPoint);

} // namespace Tolvane::Engine::UI
