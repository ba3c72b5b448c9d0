/*
 * Runs one pop-up from fade-in to removal. Initialize starts both fades and the Live routine
 * together, so the lifetime includes the fade-in. Live then calls Leave, which destroys the object
 * once its backing has faded. With the template's 0.35 s fade and a lifetime of 2, that is about
 * 2.35 seconds after the start.
 */
#include "game/economy/notifications/PopUp.h"

#include "engine/core/Scene.h"

namespace Tolvane::Scripts::UI {

void PopUp::Initialize(const std::string& text, float lifetime) {
    m_message = text;
    m_lifetime = lifetime;
    m_leaving = false;
    if (FadeUIAnimator* backing = m_fadeUIAnimator.Get()) {
        backing->HideImmediately(nullptr);
        backing->Show(nullptr, 0.0f);
    }
    // The words fade in with their backing, so nothing shows before it does.
    if (FadeTextUIAnimator* words = m_fadeTextUIAnimator.Get()) {
        words->HideImmediately(nullptr);
        words->Show(nullptr, 0.0f);
    }
    if (Engine::UI::Text* label = m_notificationText.Get()) {
        label->SetText(text);
    }
    // Ends an earlier countdown, so after a second Initialize the old lifetime cannot dismiss the
    // new text.
    StopRoutine(m_life);
    m_life = StartRoutine(Live(lifetime));
}

Engine::Routine PopUp::Live(float lifetime) {
    co_await Engine::WaitSeconds{lifetime};
    Leave();
}

void PopUp::Leave() {
    m_leaving = true;
    if (FadeTextUIAnimator* words = m_fadeTextUIAnimator.Get()) {
        words->Hide(nullptr, 0.0f);
    }
    Engine::ObjectRef<PopUp> self(this);
    auto destroy = [self] {
        if (PopUp* popUp = self.Get()) {
            // Raised before Destroy, so listeners are told while the pop-up's event still exists.
            popUp->OnGone.Invoke();
            popUp->GetScene().Destroy(popUp->GetObject());
        }
    };
    if (FadeUIAnimator* backing = m_fadeUIAnimator.Get()) {
        backing->Hide(destroy, 0.0f);
    } else {
        // Without a backing there is no fade to wait for, so the pop-up goes at once.
        destroy();
    }
}

} // namespace Tolvane::Scripts::UI
