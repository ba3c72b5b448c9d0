#pragma once

// The pop-up service: shows a pop-up by its type (text and lifetime from the
// pop-up table) or a text of the caller's own.

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BaseController.h"
#include "game/ui/IPopUpNotifications.h"

#include <string>

namespace Tolvane::Scripts::UI::Panels {
class NotificationPanel;
}

namespace Tolvane::Scripts::Controllers {

class NotificationController : public BaseController, public UI::IPopUpNotifications {
    TOLVANE_BINDABLE(NotificationController, UI::IPopUpNotifications)
public:
    NotificationController();

    // The type's record of the pop-up table, shown for its lifetime.
    void ShowNotification(Enums::PopUpType type) override;
    // Shows the text in the notification panel, opening the panel when none is
    // open (so pop-ups show on every screen, a level included), and plays the
    // pop-up sound at a slightly random pitch. A panel opened here is closed
    // again once its pop-up has faded out; one the screen opened stays.
    void ShowNotification(const std::string& message, float lifetime) override;

    // Raised after every pop-up shown, with its text and lifetime.
    Engine::Event<const std::string&, float> OnNotificationShown;

private:
    void CloseOwnPanel();

    Engine::ObjectRef<UI::Panels::NotificationPanel> m_ownPanel;
};

} // namespace Tolvane::Scripts::Controllers
