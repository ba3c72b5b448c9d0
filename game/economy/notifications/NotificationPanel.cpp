/*
 * Keeps at most one pop-up in the container and reports when it has gone. ShowNotification clears
 * the container, creates a pop-up from the utility config's template, hooks its OnGone to
 * OnEmptied, starts it and asks for a layout. The pop-up then runs by itself.
 */
#include "game/economy/notifications/NotificationPanel.h"

#include "engine/core/Scene.h"
#include "game/economy/notifications/PopUp.h"
#include "game/frame/UtilityConfig.h"
#include "game/ui/RectTransformExtensions.h"

#include <stdexcept>

namespace Tolvane::Scripts::UI::Panels {

void NotificationPanel::ShowNotification(const std::string& message, float lifetime) {
    Engine::UI::RectTransform* container = m_notificationsContainer.Get();
    if (container == nullptr) {
        throw std::logic_error("NotificationPanel: the template has no notifications container");
    }
    Engine::SceneObject& holder = container->GetObject();
    for (Engine::SceneObject* child : holder.Children()) {
        GetScene().Destroy(child);
    }
    if (!UtilityConfig->Notification) {
        throw std::logic_error("NotificationPanel: the utility config has no notification template");
    }
    Engine::SceneObject& created = Container->Instantiate("PopUp", UtilityConfig->Notification, &holder);
    PopUp* popUp = created.GetComponent<PopUp>();
    // The template must carry PopUp on its root object. If it does not, the new object is
    // destroyed before throwing, so no stray child stays in the container.
    if (popUp == nullptr) {
        GetScene().Destroy(created);
        throw std::logic_error("NotificationPanel: the notification template has no PopUp on its root");
    }
    // The callback runs only after the pop-up's lifetime and fade, so it holds a checked reference
    // instead of a raw this, which the panel might not outlive.
    Engine::ObjectRef<NotificationPanel> self(this);
    popUp->OnGone.Subscribe([self] {
        if (NotificationPanel* panel = self.Get()) {
            panel->OnEmptied.Invoke();
        }
    });
    // Comes after the subscription because it starts the countdown that ends in OnGone.
    popUp->Initialize(message, lifetime);
    RebuildLayout();
}

void NotificationPanel::RebuildLayout() {
    if (Engine::UI::RectTransform* container = m_notificationsContainer.Get()) {
        Utils::RectTransformExtensions::RebuildLayout(*container, *this);
    }
}

// Unlike ShowNotification, a missing container is not an error here: it simply means there is no
// pop-up.
PopUp* NotificationPanel::CurrentPopUp() const {
    Engine::UI::RectTransform* container = m_notificationsContainer.Get();
    if (container == nullptr) {
        return nullptr;
    }
    for (Engine::SceneObject* child : container->GetObject().Children()) {
        if (PopUp* popUp = child->GetComponent<PopUp>()) {
            return popUp;
        }
    }
    return nullptr;
}

} // namespace Tolvane::Scripts::UI::Panels
