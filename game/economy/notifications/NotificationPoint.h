#pragma once

// The badge on buttons that have something new: a small marker that pops in
// and bounces every few seconds until it is hidden.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tolvane::Scripts::UI {

class NotificationPoint : public Engine::Component {
public:
    // The rectangle that bounces and the image that scales.
    Engine::ObjectRef<Engine::UI::RectTransform> m_notificationPointRect;
    Engine::ObjectRef<Engine::UI::Image> m_notificationPointImage;

    // How high a bounce lifts it, and the bounce's timing.
    static constexpr float kBounceHeight = 15.0f;
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kFallSeconds = 0.6f;
    static constexpr float kPauseSeconds = 2.0f;

    // Pops the image in and starts the bounce. Showing it again while it is
    // shown restarts the one bounce from the resting height.
    void Show();
    // Shown at once, bouncing from the resting height.
    void ShowImmediately();
    // Stops the bounce, settles at the resting height, then shrinks the image away.
    void Hide();
    // Gone at once (image scale 0).
    void HideImmediately();

    // The anchored y it rests at: where it stood when it was created.
    float RestingY() const { return m_localYPos; }
    bool IsBouncing() const;

protected:
    // Takes the resting height and hides the image at once.
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Transform* ImageTransform() const;
    // Rewinds and ends the bounce and any running pop or hide, leaving the
    // marker at the resting height.
    void StopMotion();
    void StartBounce();

    float m_localYPos = 0.0f;
    Engine::Tweening::Sequence m_bounce;
};

} // namespace Tolvane::Scripts::UI
