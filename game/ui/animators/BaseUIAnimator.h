#pragma once

// UI animators: components that animate parts of a panel in and out.

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"
#include "game/ui/UIElement.h"

#include <vector>

namespace Tolvane::Engine::UI {
class UISystem;
}
namespace Tolvane::Scripts::Controllers {
class AudioController;
}

namespace Tolvane::Scripts::UI {

// Base of the small components that animate a part of a panel in and out.
// Show first jumps to the hidden look, then waits its delay (its own, when
// set, else the caller's), plays its sounds, raises its event and tweens to
// the shown look; the callback comes when that tween ends. Hide is the same
// towards the hidden look, without the jump.
class BaseUIAnimator : public UIElement {
public:
    using Ease = Engine::Tweening::Ease;

    float m_showDuration = 0.3f;
    float m_hideDuration = 0.3f;
    // When not 0 they replace the delay the caller passes.
    float m_showDelay = 0.0f;
    float m_hideDelay = 0.0f;
    std::vector<Enums::SoundClass> m_elementShowSounds;
    std::vector<Enums::SoundClass> m_elementShowSoundGroups;
    std::vector<Enums::SoundClass> m_elementHideSounds;
    std::vector<Enums::SoundClass> m_elementHideSoundGroups;
    Ease m_showEasing = Ease::OutBack;
    Ease m_hideEasing = Ease::InOutBack;
    // Raised when the tween starts, with the UI's event system (none headless without one).
    Engine::Event<Engine::UI::UISystem*> m_onShow;
    Engine::Event<Engine::UI::UISystem*> m_onHide;
    Engine::Inject<Controllers::AudioController> m_audioController{this};

    void Show(Callback callback, float showDelay) override;
    void Hide(Callback callback, float hideDelay) override;
    // The base has no look of its own: nothing happens and nothing calls back.
    void ShowImmediately(Callback) override {}
    void HideImmediately(Callback) override {}

protected:
    // The tween to the shown or hidden look; the base does nothing.
    virtual void ShowCallback(Callback) {}
    virtual void HideCallback(Callback) {}
    void OnDestroy() override {}

    Engine::Tweening::TweenEngine& Tweens() const;

private:
    void PlaySounds(const std::vector<Enums::SoundClass>& oneShots,
                    const std::vector<Enums::SoundClass>& groups);
    Engine::UI::UISystem* EventSystem() const;
};

// Fades an image between two colours.
class FadeUIAnimator : public BaseUIAnimator {
public:
    Engine::Color m_hideColor{1, 1, 1, 0};
    Engine::Color m_showColor{1, 1, 1, 1};
    Engine::ObjectRef<Engine::UI::Image> m_image;

    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;

protected:
    void ShowCallback(Callback callback) override;
    void HideCallback(Callback callback) override;
    void OnDestroy() override;

private:
    Engine::Tweening::Tween ColorTo(const Engine::Color& color, float duration, Ease ease);
};

// Fades a label between two colours.
class FadeTextUIAnimator : public BaseUIAnimator {
public:
    Engine::Color m_hideColor{1, 1, 1, 0};
    Engine::Color m_showColor{1, 1, 1, 1};
    Engine::ObjectRef<Engine::UI::Text> m_text;

    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;

protected:
    void ShowCallback(Callback callback) override;
    void HideCallback(Callback callback) override;
    void OnDestroy() override;

private:
    Engine::Tweening::Tween ColorTo(const Engine::Color& color, float duration, Ease ease);
};

// Slides its rectangle in from a start position to a result position and out
// towards a separate end position (anchored positions; x and y are used).
class MoveUIAnimator : public BaseUIAnimator {
public:
    Engine::Vector3 m_startPosition{0.0f};
    Engine::Vector3 m_resultPosition{0.0f};
    Engine::Vector3 m_endPosition{0.0f};

    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;

protected:
    void ShowCallback(Callback callback) override;
    void HideCallback(Callback callback) override;
    void OnDestroy() override;

private:
    Engine::UI::RectTransform* Target() const;
    Engine::Tweening::Tween MoveTo(const Engine::Vector3& position, float duration, Ease ease);
};

// Turns its rectangle from a start rotation to a result rotation and on to an
// end rotation (Euler angles in degrees; m_endPosition is the end rotation).
class RotateUIAnimator : public BaseUIAnimator {
public:
    Engine::Vector3 m_startRotation{0.0f};
    Engine::Vector3 m_resultRotation{0.0f};
    Engine::Vector3 m_endPosition{0.0f};

    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;
    // Only sets the start rotation.
    void HideImmediately();

protected:
    void ShowCallback(Callback callback) override;
    void HideCallback(Callback callback) override;
};

// Scales its object up to a result scale and down to nothing.
class ScaleUIAnimator : public BaseUIAnimator {
public:
    Engine::Vector3 m_resultScale{1.0f};

    // Both call back at once (unlike the other animators' ShowImmediately).
    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;

protected:
    void ShowCallback(Callback callback) override;
    void HideCallback(Callback callback) override;
    void OnDestroy() override;
};

// The triangle wave of the wobblers: rises from 0 to `length` and back over
// 2 × length units of t (t taken modulo towards minus infinity); 0 for a
// length of 0, and the mirror image for a negative length.
float PingPong(float t, float length);

// Rocks a rectangle's rotation around its start rotation, for ever.
class PingPongRotation : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_rectTransform;
    Engine::Vector3 m_pingPongValue{0.0f};
    float m_pingPongSpeed = 1.0f;

    Engine::Vector3 StartRotation() const { return m_startRotation; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Transform& Target() const;
    Engine::Vector3 m_startRotation{0.0f};
};

// Breathes an object's scale around its start scale, for ever.
class PingPongSize : public Engine::Component {
public:
    Engine::Vector3 m_pingPongValue{0.0f};
    float m_pingPongSpeed = 1.0f;

    Engine::Vector3 StartScale() const { return m_startScale; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Vector3 m_startScale{1.0f};
};

} // namespace Tolvane::Scripts::UI
