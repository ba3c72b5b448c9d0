// The settings dialog's controls: the titled slider, the sliding switch, the sound button, and the
// chest-animation check box.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::Controllers {
class AudioController;
namespace Data {
class DataController;
}
} // namespace Tolvane::Scripts::Controllers

namespace Tolvane::Scripts::UI {

// A slider with a title that reads its value as a percentage ("Muted" at 0).
class UISlider : public Engine::Component {
public:
    float m_lerpSpeed = 0.3f;
    std::string m_baseTitleMask = "Volume {0}%";
    std::string m_nullTitleMask = "Volume: {0}";
    Engine::ObjectRef<Engine::UI::Slider> m_slider;
    Engine::ObjectRef<Engine::UI::Text> m_sliderTitle;
    Engine::ObjectRef<Engine::UI::RectTransform> m_fillRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_animatedFillRect;
    Engine::ObjectRef<Engine::SceneObject> m_fillShadow;
    bool m_isPercentOverrided = false;
    std::string m_overridedPercentString;

    Engine::Event<float> OnValueChanged;

    float Value() const;
    float MaxValue() const;
    bool Interactable() const;
    void SetInteractable(bool value);
    // The value, clamped to the slider's range, without raising OnValueChanged.
    void SetValue(float value);
    void OverridePercentString(bool value, const std::string& percentString);
    // The title as drawn now.
    std::string Title() const;

protected:
    void Awake() override;
    void Update() override;
};

// A switch whose fill slides from one end to the other; it is locked until both edges have arrived.
class UIToggle : public Engine::Component {
public:
    float m_toggleDuration = 0.5f;
    Engine::Tweening::Ease m_toggleEasing = Engine::Tweening::Ease::OutQuad;
    std::string m_titleMask = "{0}";
    std::string m_enabledString = "On";
    std::string m_disabledString = "Off";
    Engine::ObjectRef<Engine::UI::Toggle> m_toggle;
    Engine::ObjectRef<Engine::UI::RectTransform> m_fillAreaRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_fillRect;
    Engine::ObjectRef<Engine::UI::Text> m_titleText;
    Engine::ObjectRef<Engine::UI::Text> m_fillText;
    Engine::ObjectRef<Engine::UI::Shadow> m_toggleShadow;
    Engine::Inject<Controllers::AudioController> AudioController{this};

    Engine::Event<> OnValueChanged;

    bool IsOn() const { return m_switchOn; }
    bool IsLocked() const { return m_isLocked; }
    void SwitchOn(bool value);
    void ImmediateSwitchOn(bool value);

protected:
    void Awake() override;

private:
    void MoveFill(bool on, float duration);
    void UpdateTexts();
    void EdgeArrived();
    bool m_switchOn = false;
    bool m_isLocked = false;
    int m_onCompleteCount = 0;
    float m_fillRectOffset = 0.0f;
};

// Sound on and off; greys the volume slider while off.
class SoundButton : public Engine::Component {
public:
    Engine::Color m_unpressedColor = Engine::Color::White();
    Engine::Color m_pressedColor{0.55f, 0.55f, 0.6f, 1.0f};
    float m_colorSwapDuration = 0.3f;
    std::string m_overridedSliderString = "Off";
    Engine::ObjectRef<UISlider> m_slider;
    Engine::ObjectRef<Engine::UI::Image> m_buttonShine;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_buttonImages;
    Engine::ObjectRef<Engine::UI::Image> m_icon;
    Engine::UI::SpritePtr m_onIcon;
    Engine::UI::SpritePtr m_offIcon;
    Engine::ObjectRef<Engine::UI::Button> m_button;

    Engine::Event<bool> OnValueChanged;

    bool IsSoundEnabled() const { return m_isSoundEnabled; }
    void SetValue(bool value);
    void Press();

protected:
    void Awake() override;

private:
    bool m_isSoundEnabled = true;
};

// The check box that switches the chest-opening animation off.
class CheckBox : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Button> m_checkboxButton;
    Engine::ObjectRef<Engine::UI::RectTransform> m_checkRect;
    Engine::Inject<Controllers::Data::DataController> DataController{this};

    void Click();

protected:
    void Start() override;

private:
    void ShowState(float duration);
};

} // namespace Tolvane::Scripts::UI
