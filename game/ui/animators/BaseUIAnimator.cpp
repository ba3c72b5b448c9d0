/*
 * Animates parts of a panel in and out with tweens, and holds two endless wobblers. The base class
 * runs the common course: a delay, then sounds and an event, then the subclass's ShowCallback or
 * HideCallback, which starts the tween and attaches the caller's callback to its end. The
 * immediate variants set the final look without a tween. The wobblers stand apart from this: they
 * record their start pose once and recompute the pose on each update from the clock through
 * PingPong.
 */
#include "game/ui/animators/BaseUIAnimator.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/audio/AudioController.h"

#include <cmath>

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Tween;
using Engine::Tweening::TweenTarget;

Engine::Tweening::TweenEngine& BaseUIAnimator::Tweens() const {
    return GetScene().Service<Engine::Tweening::TweenEngine>();
}

// Null when the scene has no UISystem; the show and hide events are then raised with that null, so
// listeners must expect it.
Engine::UI::UISystem* BaseUIAnimator::EventSystem() const {
    return GetScene().TryService<Engine::UI::UISystem>();
}

void BaseUIAnimator::PlaySounds(const std::vector<Enums::SoundClass>& oneShots,
                                const std::vector<Enums::SoundClass>& groups) {
    // Without an audio controller the animation runs on in silence.
    if (!m_audioController) {
        return;
    }
    for (Enums::SoundClass sound : oneShots) {
        m_audioController->Play(sound, Enums::SoundType::UI);
    }
    for (Enums::SoundClass sound : groups) {
        m_audioController->PlayGroupSound(sound, Enums::SoundType::UI, Engine::Vector3(0.0f), 1.0f, false,
                                          0.0f, 10.0f, true);
    }
}

void BaseUIAnimator::Show(Callback callback, float showDelay) {
    // Dispatches to the subclass, so the part already has its hidden look while the delay runs.
    // The null callback keeps this jump from being reported as a finished step.
    HideImmediately(nullptr);
    // An own delay of 0.5 beats a caller's 0.2, while an own delay of 0 means unset and lets the
    // 0.2 through. UIPanel passes 0, so inside a panel the stagger comes from each animator's own
    // value.
    const float delay = m_showDelay != 0.0f ? m_showDelay : showDelay;
    Tweens()
        .CreateSequence(TweenTarget::Of(*this))
        .AppendInterval(delay)
        .AppendCallback([this, callback = std::move(callback)] {
            // Sounds and event wait inside the sequence so that they coincide with the start of
            // the movement, not with the call to Show.
            PlaySounds(m_elementShowSounds, m_elementShowSoundGroups);
            m_onShow.Invoke(EventSystem());
            ShowCallback(callback);
        });
}

// Starts from whatever look the part has now; the delay is chosen as in Show.
void BaseUIAnimator::Hide(Callback callback, float hideDelay) {
    const float delay = m_hideDelay != 0.0f ? m_hideDelay : hideDelay;
    Tweens()
        .CreateSequence(TweenTarget::Of(*this))
        .AppendInterval(delay)
        .AppendCallback([this, callback = std::move(callback)] {
            PlaySounds(m_elementHideSounds, m_elementHideSoundGroups);
            m_onHide.Invoke(EventSystem());
            HideCallback(callback);
        });
}

namespace {
// Attaches the callback only when there is one, since calling an empty std::function throws.
Tween Finish(Tween tween, UIElement::Callback callback) {
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}
} // namespace

// ---- FadeUIAnimator

Tween FadeUIAnimator::ColorTo(const Engine::Color& color, float duration, Ease ease) {
    Engine::UI::Image* image = m_image.Get();
    if (image == nullptr) {
        return {};
    }
    return Tweens()
        .To<Engine::Color>([image] { return image->GetColor(); },
                           [image](Engine::Color c) { image->SetColor(c); }, color, duration)
        .SetEase(ease)
        .SetTarget(TweenTarget::Of(*image));
}

void FadeUIAnimator::ShowCallback(Callback callback) {
    Finish(ColorTo(m_showColor, m_showDuration, m_showEasing), std::move(callback));
}

void FadeUIAnimator::HideCallback(Callback callback) {
    Finish(ColorTo(m_hideColor, m_hideDuration, m_hideEasing), std::move(callback));
}

void FadeUIAnimator::ShowImmediately(Callback) {
    if (Engine::UI::Image* image = m_image.Get()) {
        image->SetColor(m_showColor);
    }
}

void FadeUIAnimator::HideImmediately(Callback callback) {
    if (Engine::UI::Image* image = m_image.Get()) {
        image->SetColor(m_hideColor);
    }
    // UIPanel's hide counter waits for this report, so it is given even when no image is set.
    if (callback) {
        callback();
    }
}

// Looks the tweens up by the same image that ColorTo named as target. TryService covers a scene
// whose tween engine is absent.
void FadeUIAnimator::OnDestroy() {
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        tweens->KillTweensOf(static_cast<const Engine::UI::Image*>(m_image.Get()));
    }
}

// ---- FadeTextUIAnimator

Tween FadeTextUIAnimator::ColorTo(const Engine::Color& color, float duration, Ease ease) {
    Engine::UI::Text* text = m_text.Get();
    if (text == nullptr) {
        return {};
    }
    return Tweens()
        .To<Engine::Color>([text] { return text->GetColor(); },
                           [text](Engine::Color c) { text->SetColor(c); }, color, duration)
        .SetEase(ease)
        .SetTarget(TweenTarget::Of(*text));
}

void FadeTextUIAnimator::ShowCallback(Callback callback) {
    Finish(ColorTo(m_showColor, m_showDuration, m_showEasing), std::move(callback));
}

void FadeTextUIAnimator::HideCallback(Callback callback) {
    Finish(ColorTo(m_hideColor, m_hideDuration, m_hideEasing), std::move(callback));
}

void FadeTextUIAnimator::ShowImmediately(Callback) {
    if (Engine::UI::Text* text = m_text.Get()) {
        text->SetColor(m_showColor);
    }
}

void FadeTextUIAnimator::HideImmediately(Callback callback) {
    if (Engine::UI::Text* text = m_text.Get()) {
        text->SetColor(m_hideColor);
    }
    if (callback) {
        callback();
    }
}

void FadeTextUIAnimator::OnDestroy() {
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        tweens->KillTweensOf(static_cast<const Engine::UI::Text*>(m_text.Get()));
    }
}

// ---- MoveUIAnimator

Engine::UI::RectTransform* MoveUIAnimator::Target() const {
    return GetObject().GetComponent<Engine::UI::RectTransform>();
}

// Drops z, as an anchored position has two axes. The rectangle is the tween's target, matching the
// lookup in OnDestroy.
Tween MoveUIAnimator::MoveTo(const Engine::Vector3& position, float duration, Ease ease) {
    Engine::UI::RectTransform* rect = Target();
    if (rect == nullptr) {
        return {};
    }
    return Tweens()
        .To<Engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); },
                             Engine::Vector2(position.x, position.y), duration)
        .SetEase(ease)
        .SetTarget(TweenTarget::Of(*rect));
}

void MoveUIAnimator::ShowCallback(Callback callback) {
    Finish(MoveTo(m_resultPosition, m_showDuration, m_showEasing), std::move(callback));
}

void MoveUIAnimator::HideCallback(Callback callback) {
    // Leaves for the end position, whereas HideImmediately returns to the start position. With
    // start -800, result 0 and end 800 on x, the part enters from the left, exits to the right,
    // and the next Show puts it back at -800.
    Finish(MoveTo(m_endPosition, m_hideDuration, m_hideEasing), std::move(callback));
}

void MoveUIAnimator::ShowImmediately(Callback) {
    if (Engine::UI::RectTransform* rect = Target()) {
        rect->SetAnchoredPosition({m_resultPosition.x, m_resultPosition.y});
    }
}

void MoveUIAnimator::HideImmediately(Callback callback) {
    if (Engine::UI::RectTransform* rect = Target()) {
        rect->SetAnchoredPosition({m_startPosition.x, m_startPosition.y});
    }
    if (callback) {
        callback();
    }
}

void MoveUIAnimator::OnDestroy() {
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        tweens->KillTweensOf(static_cast<const Engine::UI::RectTransform*>(Target()));
    }
}

// ---- RotateUIAnimator

void RotateUIAnimator::ShowCallback(Callback callback) {
    Finish(Tweens().LocalRotate(GetTransform(), m_resultRotation, m_showDuration).SetEase(m_showEasing),
           std::move(callback));
}

void RotateUIAnimator::HideCallback(Callback callback) {
    // m_endPosition holds Euler angles here. As with the slide, the animated hide ends there while
    // the immediate hide goes back to m_startRotation.
    Finish(Tweens().LocalRotate(GetTransform(), m_endPosition, m_hideDuration).SetEase(m_hideEasing),
           std::move(callback));
}

void RotateUIAnimator::ShowImmediately(Callback) {
    GetTransform().SetLocalEulerAngles(m_resultRotation);
}

void RotateUIAnimator::HideImmediately(Callback callback) {
    GetTransform().SetLocalEulerAngles(m_startRotation);
    if (callback) {
        callback();
    }
}

void RotateUIAnimator::HideImmediately() {
    GetTransform().SetLocalEulerAngles(m_startRotation);
}

// ---- ScaleUIAnimator

void ScaleUIAnimator::ShowCallback(Callback callback) {
    Finish(Tweens().Scale(GetTransform(), m_resultScale, m_showDuration).SetEase(m_showEasing),
           std::move(callback));
}

void ScaleUIAnimator::HideCallback(Callback callback) {
    Finish(Tweens().Scale(GetTransform(), Engine::Vector3(0.0f), m_hideDuration).SetEase(m_hideEasing),
           std::move(callback));
}

void ScaleUIAnimator::ShowImmediately(Callback callback) {
    GetTransform().SetLocalScale(m_resultScale);
    // Reports at once when given a callback; UIPanel's ShowImmediately passes null, so nothing is
    // called from there.
    if (callback) {
        callback();
    }
}

void ScaleUIAnimator::HideImmediately(Callback callback) {
    GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    if (callback) {
        callback();
    }
}

void ScaleUIAnimator::OnDestroy() {
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        // Finds the tweens by the transform that both Scale calls were given.
        tweens->KillTweensOf(&GetTransform());
    }
}

// ---- Wobblers

float PingPong(float t, float length) {
    // A zero length would make the period zero and the division below invalid.
    if (length == 0.0f) {
        return 0.0f;
    }
    if (length < 0.0f) {
        // A negative amplitude swings the other way from the start.
        return -PingPong(t, -length);
    }
    const float period = 2.0f * length;
    // floor keeps the remainder positive for negative t, and the clamp catches rounding just
    // outside the period. For length 3, t = 4 gives r = 4 and a result of 2; t = -1 gives r = 5
    // and a result of 1.
    const float r = std::clamp(t - std::floor(t / period) * period, 0.0f, period);
    return length - std::abs(r - length);
}

// Both Start and Update go through here, so the recorded rotation and the written one belong to
// the same transform.
Engine::Transform& PingPongRotation::Target() const {
    if (Engine::UI::RectTransform* rect = m_rectTransform.Get()) {
        return rect->GetTransform();
    }
    return GetTransform();
}

void PingPongRotation::Start() {
    m_startRotation = Engine::EulerFromQuat(Target().LocalRotation());
}

void PingPongRotation::Update() {
    const float t = static_cast<float>(Time().Now()) * m_pingPongSpeed;
    Engine::Vector3 angles;
    for (int a = 0; a < 3; ++a) {
        // Adds to the recorded start, not to the current angle, so nothing accumulates between
        // frames. With an amplitude of 10 and a speed of 20, at 0.75 seconds t is 15 and the axis
        // stands 5 above its start. Axes share t, so a larger amplitude takes longer to swing, and
        // an amplitude of 0 holds its axis still.
        angles[a] = m_startRotation[a] + PingPong(t, m_pingPongValue[a]);
    }
    Target().SetLocalEulerAngles(angles);
}

void PingPongSize::Start() {
    // Update overwrites the scale, so the original has to be kept before the first one.
    m_startScale = GetTransform().LocalScale();
}

void PingPongSize::Update() {
    const float t = static_cast<float>(Time().Now()) * m_pingPongSpeed;
    Engine::Vector3 scale;
    for (int a = 0; a < 3; ++a) {
        // The scale moves between the start and the start plus the amplitude: from 1 with an
        // amplitude of 0.1 it runs up to 1.1 and back, while a negative amplitude shrinks it
        // instead.
        scale[a] = PingPong(t, m_pingPongValue[a]) + m_startScale[a];
    }
    GetTransform().SetLocalScale(scale);
}

} // namespace Tolvane::Scripts::UI
