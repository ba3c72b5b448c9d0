/*
 * Turns a request for a pop-up into a panel showing it, a sound and an event. The overload taking
 * a type only looks up its record and forwards to the text overload, which does the work. That one
 * reuses an open panel if there is one; otherwise it opens a panel, remembers it in m_ownPanel and
 * has the panel's OnEmptied lead to CloseOwnPanel.
 */
#include "game/economy/notifications/NotificationController.h"

#include "engine/core/Scene.h"
#include "game/economy/notifications/NotificationPanel.h"
#include "game/economy/notifications/PopUpConfig.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/UIController.h"

namespace Tolvane::Scripts::Controllers {

NotificationController::NotificationController() {
    m_logColor = Engine::Color{1.0f, 0.8f, 0.26f, 1.0f};
}

void NotificationController::ShowNotification(Enums::PopUpType type) {
    const Configs::PopUpText& text = NotificationTextConfig->GetNotificationText(type);
    ShowNotification(text.NotificationString, text.Lifetime);
}

void NotificationController::ShowNotification(const std::string& message, float lifetime) {
    UI::Panels::NotificationPanel* panel = UIController->GetPanel<UI::Panels::NotificationPanel>();
    if (panel == nullptr) {
        panel = UIController->ShowPanel<UI::Panels::NotificationPanel>(false);
        if (panel == nullptr) {
            // Only when the manager refuses a second panel that it no longer lists.
            return;
        }
        m_ownPanel = panel;
        // Subscribed once for each panel opened here: a second notice while that panel is still
        // listed finds it through GetPanel and skips this branch.
        panel->OnEmptied.Subscribe(this, [this] { CloseOwnPanel(); });
    }
    panel->ShowNotification(message, lifetime);
    // Sound is optional: without an audio controller the notice still shows and the event below is
    // still raised.
    if (AudioController) {
        const float pitch = GetScene().SharedRandom().Range(0.9f, 1.1f);
        AudioController->Play(Enums::SoundClass::NotificationShow, Enums::SoundType::UI,
                              Engine::Vector3(0.0f), pitch);
    }
    OnNotificationShown.Invoke(message, lifetime);
}

void NotificationController::CloseOwnPanel() {
    UI::Panels::NotificationPanel* own = m_ownPanel.Get();
    // Forgotten whichever way the check below goes, so a panel that was replaced meanwhile is not
    // held on to.
    m_ownPanel = nullptr;
    // Only when the panel on the manager's list is still the one opened here.
    if (own != nullptr && UIController->GetPanel<UI::Panels::NotificationPanel>() == own) {
        UIController->HidePanel<UI::Panels::NotificationPanel>(false);
    }
}

} // namespace Tolvane::Scripts::Controllers
