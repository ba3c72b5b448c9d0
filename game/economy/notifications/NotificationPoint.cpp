/*
 * Drives a badge with two separate motions: its rectangle bounces while its image scales between 0
 * and 1. Awake records the resting height, and the four show and hide methods start with
 * StopMotion, so each begins from that height with no earlier tween running. The tweens are found
 * again by target or id, which is why StopMotion and OnDestroy go through the rectangle, the image
 * and the component itself.
 */
#include "game/economy/notifications/NotificationPoint.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;
using Engine::Tweening::TweenTarget;

namespace {

TweenEngine& Tweens(const Engine::Component& component) {
    return component.GetScene().Service<TweenEngine>();
}

} // namespace

Engine::Transform* NotificationPoint::ImageTransform() const {
    Engine::UI::Image* image = m_notificationPointImage.Get();
    return image != nullptr ? &image->GetTransform() : nullptr;
}

void NotificationPoint::Awake() {
    if (Engine::UI::RectTransform* rect = m_notificationPointRect.Get()) {
        // Must be read before HideImmediately, whose StopMotion writes m_localYPos back to the
        // rectangle. In the other order a marker placed at y = 20 would be moved to the default 0.
        m_localYPos = rect->AnchoredPosition().y;
    }
    HideImmediately();
}

bool NotificationPoint::IsBouncing() const {
    return m_bounce.IsActive();
}

void NotificationPoint::StopMotion() {
    TweenEngine& tweens = Tweens(*this);
    if (Engine::UI::RectTransform* rect = m_notificationPointRect.Get()) {
        // Rewind first so a bounce caught in mid-air lands, then end it; the
        // height taken at creation is where it rests, whatever was running.
        tweens.RewindById(rect);
        tweens.KillById(rect);
        // Drops the handle to the ended sequence, so that IsBouncing no longer asks about it.
        m_bounce = {};
        // Needed besides the kill by id: the settling tween made in Hide targets the rectangle but
        // carries no id.
        tweens.KillTweensOf(rect);
        Engine::Vector2 position = rect->AnchoredPosition();
        position.y = m_localYPos;
        rect->SetAnchoredPosition(position);
    }
    if (Engine::Transform* image = ImageTransform()) {
        tweens.KillTweensOf(image);
    }
    // The sequence built in Hide has this component as its target, so this is what cancels a hide
    // that is interrupted by a new Show.
    tweens.KillTweensOf(this);
}

void NotificationPoint::StartBounce() {
    Engine::UI::RectTransform* rect = m_notificationPointRect.Get();
    if (rect == nullptr) {
        return;
    }
    TweenEngine& tweens = Tweens(*this);
    auto getY = [rect] { return rect->AnchoredPosition().y; };
    auto setY = [rect](float y) {
        Engine::Vector2 position = rect->AnchoredPosition();
        position.y = y;
        rect->SetAnchoredPosition(position);
    };
    // One round takes 0.4 s up, 0.6 s down and 2 s of rest, 3 s in all, and repeats without end.
    // Resting at y = 10, the marker rises to 25 and drops back to 10. The id is the rectangle's
    // pointer, the same key StopMotion and OnDestroy use.
    m_bounce =
        tweens.CreateSequence(TweenTarget::Of(*rect))
            .Append(tweens.To(getY, setY, m_localYPos + kBounceHeight, kRiseSeconds).SetEase(Ease::OutQuart))
            .Append(tweens.To(getY, setY, m_localYPos, kFallSeconds).SetEase(Ease::OutBounce))
            .AppendInterval(kPauseSeconds)
            .SetLoops(-1)
            .SetId(rect);
}

void NotificationPoint::Show() {
    StopMotion();
    if (Engine::Transform* image = ImageTransform()) {
        Tweens(*this).Scale(*image, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    StartBounce();
}

void NotificationPoint::ShowImmediately() {
    StopMotion();
    if (Engine::Transform* image = ImageTransform()) {
        image->SetLocalScale(Engine::Vector3(1.0f));
    }
    StartBounce();
}

void NotificationPoint::Hide() {
    StopMotion();
    Engine::UI::RectTransform* rect = m_notificationPointRect.Get();
    Engine::Transform* image = ImageTransform();
    TweenEngine& tweens = Tweens(*this);
    // The steps run one after the other: 0.2 s for the rectangle, then 0.3 s for shrinking the
    // image, 0.5 s in all. A missing rectangle or image just leaves its step out.
    auto hide = tweens.CreateSequence(TweenTarget::Of(*this));
    if (rect != nullptr) {
        hide.Append(tweens
                        .To([rect] { return rect->AnchoredPosition().y; },
                            [rect](float y) {
                                Engine::Vector2 position = rect->AnchoredPosition();
                                position.y = y;
                                rect->SetAnchoredPosition(position);
                            },
                            m_localYPos, 0.2f)
                        .SetTarget(TweenTarget::Of(*rect)));
    }
    if (image != nullptr) {
        hide.Append(tweens.Scale(*image, 0.0f, 0.3f).SetEase(Ease::InBack));
    }
}

void NotificationPoint::HideImmediately() {
    StopMotion();
    if (Engine::Transform* image = ImageTransform()) {
        image->SetLocalScale(Engine::Vector3(0.0f));
    }
}

void NotificationPoint::OnDestroy() {
    // Uses TryService, unlike Tweens, because the tween engine may be absent when the component is
    // destroyed; then there is nothing to end. Otherwise the tweens have to go now, since their
    // getters and setters hold the raw rectangle pointer. Nothing is moved back to rest, as the
    // marker is going away.
    auto* tweens = GetScene().TryService<TweenEngine>();
    if (tweens == nullptr) {
        return;
    }
    if (Engine::UI::RectTransform* rect = m_notificationPointRect.Get()) {
        tweens->KillById(rect);
        tweens->KillTweensOf(rect);
    }
    if (Engine::Transform* image = ImageTransform()) {
        tweens->KillTweensOf(image);
    }
    tweens->KillTweensOf(this);
}

} // namespace Tolvane::Scripts::UI
