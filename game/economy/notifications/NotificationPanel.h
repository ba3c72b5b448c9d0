#pragma once

// The overlay that holds the pop-up on screen (at most one at a time).

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIPanel.h"

#include <string>

namespace Tolvane::Scripts::UI {
class PopUp;
}

namespace Tolvane::Scripts::UI::Panels {

class NotificationPanel : public UIPanel {
public:
    // The layout container the pop-up is created in.
    Engine::ObjectRef<Engine::UI::RectTransform> m_notificationsContainer;

    bool IsMultiple() const override { return false; }

    // Replaces whatever pop-up is shown (the old one goes at once) with a new
    // one made from the utility config's notification template, then lays the
    // container out at the end of the frame.
    void ShowNotification(const std::string& message, float lifetime);
    // Lays the container out at the end of the frame.
    void RebuildLayout();

    // The pop-up on screen, or none.
    PopUp* CurrentPopUp() const;

    // Raised when the pop-up on screen has faded out and none is left.
    Engine::Event<> OnEmptied;
};

} // namespace Tolvane::Scripts::UI::Panels
