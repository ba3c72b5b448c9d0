/*
 * Implements the controls of the settings screen: a slider with a title, a sliding toggle, a sound
 * button and a check box. The first three pass player changes on through events, while the check
 * box writes its flag straight to the game data. Where a control can also be set from code, a
 * separate method updates the look without raising the event. The toggle and the check box refuse
 * input while their animation runs, and the sound button can disable a linked slider and replace
 * its title.
 */
#include "game/ui/settings/SettingsControls.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/data/DataController.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/RectTransformExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;
using Utils::RectTransformExtensions;

namespace {

// Replaces the first placeholder only; 3 is its length. A mask without one is returned unchanged.
std::string Replace0(const std::string& mask, const std::string& value) {
    std::string text = mask;
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

std::string Percent(float value) {
    char text[32];
    // Rounds to one decimal, and the g format drops needless zeros: 33.333 gives 33.3 and 50 gives
    // 50.
    std::snprintf(text, sizeof text, "%g", std::round(value * 10.0f) / 10.0f);
    return text;
}

} // namespace

// ---- UISlider -----------------------------------------------------------------

void UISlider::Awake() {
    if (Engine::UI::Slider* slider = m_slider.Get()) {
        // Runs on changes that notify. SetValue bypasses this path and has to update the shadow
        // itself.
        slider->onValueChanged.Subscribe(this, [this](float value) {
            if (Engine::SceneObject* shadow = m_fillShadow.Get()) {
                shadow->SetActive(value < MaxValue());
            }
            OnValueChanged.Invoke(value);
        });
    }
}

float UISlider::Value() const {
    // Without a slider the value reads as 0 and the maximum as 1, so Title still has usable
    // numbers.
    return m_slider.Get() != nullptr ? m_slider->Value() : 0.0f;
}
float UISlider::MaxValue() const {
    return m_slider.Get() != nullptr ? m_slider->MaxValue() : 1.0f;
}
bool UISlider::Interactable() const {
    return m_slider.Get() != nullptr && m_slider->Interactable();
}

void UISlider::SetInteractable(bool value) {
    if (Engine::UI::Slider* slider = m_slider.Get()) {
        slider->SetInteractable(value);
    }
}

void UISlider::SetValue(float value) {
    if (Engine::UI::Slider* slider = m_slider.Get()) {
        // Limits the value to the slider's range and raises no event, so listeners don't take a
        // value set from code for a player's change.
        slider->SetValueWithoutNotify(std::clamp(value, slider->MinValue(), slider->MaxValue()));
        if (Engine::SceneObject* shadow = m_fillShadow.Get()) {
            shadow->SetActive(slider->Value() < slider->MaxValue());
        }
    }
}

void UISlider::OverridePercentString(bool value, const std::string& percentString) {
    m_isPercentOverrided = value;
    m_overridedPercentString = percentString;
}

// The override comes first, whatever the slider's value; next comes the muted text at zero, and
// last the percentage. A value of 5 with a maximum of 20 gives 100 / 20 * 5 = 25.
std::string UISlider::Title() const {
    if (m_isPercentOverrided) {
        return Replace0(m_nullTitleMask, m_overridedPercentString);
    }
    const float value = Value();
    if (value <= 0.0f) {
        return Replace0(m_nullTitleMask, "Muted");
    }
    return Replace0(m_baseTitleMask, Percent(100.0f / MaxValue() * value));
}

void UISlider::Update() {
    // Rebuilt every frame, so a new value or override needs no refresh call.
    if (Engine::UI::Text* title = m_sliderTitle.Get()) {
        title->SetText(Title());
    }
    Engine::UI::RectTransform* fill = m_fillRect.Get();
    Engine::UI::RectTransform* animated = m_animatedFillRect.Get();
    if (fill == nullptr || animated == nullptr) {
        return;
    }
    // The trailing fill follows the real one: at once near the bottom, gliding above.
    if (Value() <= 1.0f) {
        // The limit of 1 is in the slider's own units, not in percent.
        animated->SetAnchors(fill->AnchorMin(), fill->AnchorMax());
        return;
    }
    // With a speed of 1 and a frame of 1/60 second, t is about 0.17. The clamp stops a long frame
    // from carrying the fill past its goal, and unscaled time keeps it moving when the game's time
    // scale is zero.
    const float t = std::clamp(Time().UnscaledDeltaTime() * m_lerpSpeed * 10.0f, 0.0f, 1.0f);
    animated->SetAnchors(animated->AnchorMin() + (fill->AnchorMin() - animated->AnchorMin()) * t,
                         animated->AnchorMax() + (fill->AnchorMax() - animated->AnchorMax()) * t);
}

// ---- UIToggle -----------------------------------------------------------------

void UIToggle::Awake() {
    if (Engine::UI::Toggle* toggle = m_toggle.Get()) {
        toggle->onValueChanged.Subscribe(this, [this](bool value) { SwitchOn(value); });
    }
    if (m_fillAreaRect.Get() != nullptr && m_fillRect.Get() != nullptr) {
        // The distance the knob can travel: an area 200 wide with a knob 80 wide leaves 120.
        m_fillRectOffset = m_fillAreaRect->Size().x - m_fillRect->Size().x;
    }
}

// The animated switch. Calls that arrive while the knob is still moving are dropped without an
// event.
void UIToggle::SwitchOn(bool value) {
    if (m_isLocked) {
        return;
    }
    // Listeners run before m_switchOn changes, so during the event the field still holds the old
    // state.
    OnValueChanged.Invoke();
    m_switchOn = value;
    if (Engine::UI::Toggle* toggle = m_toggle.Get()) {
        // A notifying setter would call SwitchOn again through the subscription made in Awake, and
        // the lock is not yet set at this point.
        toggle->SetIsOnWithoutNotify(value);
        toggle->SetInteractable(false);
    }
    // Has to come before MoveFill. With no fill rectangle MoveFill releases the lock straight
    // away, and setting it afterwards would leave the toggle locked for good.
    m_isLocked = true;
    MoveFill(value, m_toggleDuration);
    UpdateTexts();
    if (AudioController.Get() != nullptr) {
        AudioController->PlayGroupSound(Enums::SoundClass::StoneSlide, Enums::SoundType::UI);
    }
}

// Puts the control into a state without event, sound, lock or movement.
void UIToggle::ImmediateSwitchOn(bool value) {
    m_switchOn = value;
    if (Engine::UI::Toggle* toggle = m_toggle.Get()) {
        toggle->SetIsOnWithoutNotify(value);
    }
    if (Engine::UI::RectTransform* fill = m_fillRect.Get()) {
        // Placed at once: the left and right offsets of the end it rests at.
        Engine::Vector2 min = fill->OffsetMin();
        Engine::Vector2 max = fill->OffsetMax();
        // With a travel of 120, on gives a left offset of 120 and a right one of 0, while off
        // gives 0 and -120. The difference is the same both times, so the knob keeps its width.
        min.x = value ? m_fillRectOffset : 0.0f;
        max.x = value ? 0.0f : -m_fillRectOffset;
        fill->SetOffsetMin(min);
        fill->SetOffsetMax(max);
    }
    UpdateTexts();
}

void UIToggle::MoveFill(bool on, float duration) {
    Engine::UI::RectTransform* fill = m_fillRect.Get();
    if (fill == nullptr) {
        // Two calls stand in for the two edges, so the count completes and the toggle is unlocked
        // at once.
        EdgeArrived();
        EdgeArrived();
        return;
    }
    auto arrived = [this] { EdgeArrived(); };
    // The leading edge goes quickly, the trailing one five times slower with an overshoot.
    if (on) {
        // The slower edge decides how long the toggle stays locked: a duration of 0.1 means 0.5
        // seconds.
        RectTransformExtensions::SetLeft(*fill, -m_fillRectOffset, 5.0f * duration, Ease::OutBack, arrived);
        RectTransformExtensions::SetRight(*fill, 0.0f, duration, m_toggleEasing, arrived);
    } else {
        RectTransformExtensions::SetLeft(*fill, 0.0f, duration, m_toggleEasing, arrived);
        RectTransformExtensions::SetRight(*fill, m_fillRectOffset, 5.0f * duration, Ease::OutBack, arrived);
    }
}

void UIToggle::EdgeArrived() {
    // Both edges report here. The first arrival is only counted; the second resets the count and
    // accepts input again, whichever edge came last.
    if (++m_onCompleteCount < 2) {
        return;
    }
    m_onCompleteCount = 0;
    m_isLocked = false;
    if (Engine::UI::Toggle* toggle = m_toggle.Get()) {
        toggle->SetInteractable(true);
    }
}

void UIToggle::UpdateTexts() {
    const std::string& state = m_switchOn ? m_enabledString : m_disabledString;
    if (Engine::UI::Text* fill = m_fillText.Get()) {
        fill->SetText(state);
    }
    if (Engine::UI::Text* title = m_titleText.Get()) {
        title->SetText(Replace0(m_titleMask, state));
    }
    if (Engine::UI::Shadow* shadow = m_toggleShadow.Get()) {
        // The shadow changes sides together with the knob.
        shadow->SetEffectDistance({m_switchOn ? -7.7f : 7.7f, 0.0f});
    }
}

// ---- SoundButton --------------------------------------------------------------

void SoundButton::Awake() {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Subscribe(this, [this] { Press(); });
    }
}

// Shows a given state at once and raises no event. Sound off also disables the linked slider and
// puts the override text in its title.
void SoundButton::SetValue(bool value) {
    m_isSoundEnabled = value;
    for (auto& ref : m_buttonImages) {
        if (Engine::UI::Image* image = ref.Get()) {
            image->SetColor(value ? m_unpressedColor : m_pressedColor);
        }
    }
    if (Engine::UI::Image* icon = m_icon.Get()) {
        icon->SetSprite(value ? m_onIcon : m_offIcon);
    }
    if (UISlider* slider = m_slider.Get()) {
        slider->SetInteractable(value);
        slider->OverridePercentString(!value, m_overridedSliderString);
    }
}

// Flips the state and announces the new value first, then updates slider and icon at once and
// fades the colours.
void SoundButton::Press() {
    m_isSoundEnabled = !m_isSoundEnabled;
    const bool value = m_isSoundEnabled;
    OnValueChanged.Invoke(value);
    if (UISlider* slider = m_slider.Get()) {
        slider->SetInteractable(value);
        slider->OverridePercentString(!value, m_overridedSliderString);
    }
    if (Engine::UI::Image* icon = m_icon.Get()) {
        icon->SetSprite(value ? m_onIcon : m_offIcon);
    }
    auto& tweens = GetScene().Service<TweenEngine>();
    if (Engine::UI::Image* shine = m_buttonShine.Get()) {
        // A short flash: the shine jumps to 0.6 and fades to 0 within 0.4 seconds.
        shine->SetAlpha(0.6f);
        tweens.To([shine] { return shine->Alpha(); }, [shine](float a) { shine->SetAlpha(a); }, 0.0f, 0.4f)
            .SetTarget(Engine::Tweening::TweenTarget::Of(*shine));
    }
    const Engine::Color target = value ? m_unpressedColor : m_pressedColor;
    for (auto& ref : m_buttonImages) {
        if (Engine::UI::Image* image = ref.Get()) {
            // Ends the fade of an earlier press, so two tweens don't pull the same image towards
            // different colours. The new fade starts from the colour shown at that moment.
            tweens.KillTweensOf(image);
            tweens
                .To<Engine::Color>([image] { return image->GetColor(); },
                                   [image](Engine::Color c) { image->SetColor(c); }, target,
                                   m_colorSwapDuration)
                .SetTarget(Engine::Tweening::TweenTarget::Of(*image));
        }
    }
}

// ---- CheckBox -----------------------------------------------------------------

void CheckBox::Start() {
    if (Engine::UI::Button* button = m_checkboxButton.Get()) {
        button->onClick.Subscribe(this, [this] { Click(); });
    }
    // A duration of 0 places the mark directly, with no animation on opening.
    ShowState(0.0f);
}

// Takes the state from the game data, not from an argument, so the data has to be written before
// the call. Every path ends by enabling the button again, because Click disables it.
void CheckBox::ShowState(float duration) {
    Engine::UI::RectTransform* check = m_checkRect.Get();
    const bool on = DataController->GameData().ChestAnimationSkipping;
    Engine::UI::Button* button = m_checkboxButton.Get();
    if (check == nullptr) {
        if (button != nullptr) {
            button->SetInteractable(true);
        }
        return;
    }
    if (duration <= 0.0f) {
        check->GetTransform().SetLocalScale(Engine::Vector3(on ? 1.0f : 0.0f));
        if (button != nullptr) {
            button->SetInteractable(true);
        }
        return;
    }
    // The tween finishes later, when the button may be gone. A reference can be checked at that
    // point, which a raw pointer could not.
    Engine::ObjectRef<Engine::UI::Button> ref(button);
    GetScene()
        .Service<TweenEngine>()
        .Scale(check->GetTransform(), on ? 1.0f : 0.0f, duration)
        .SetEase(on ? Ease::OutBack : Ease::InBack)
        .OnComplete([ref] {
            if (Engine::UI::Button* b = ref.Get()) {
                b->SetInteractable(true);
            }
        });
}

void CheckBox::Click() {
    if (Engine::UI::Button* button = m_checkboxButton.Get()) {
        // Blocks a second click until the 0.3-second animation has ended.
        button->SetInteractable(false);
    }
    // Has to come before ShowState, which reads this flag to choose the direction of the
    // animation.
    DataController->EnableChestAnimationSkipping(!DataController->GameData().ChestAnimationSkipping);
    ShowState(0.3f);
}

} // namespace Tolvane::Scripts::UI
