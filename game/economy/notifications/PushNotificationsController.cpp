/*
 * Links the game to the device's local notification service: reminders are scheduled through it,
 * and those delivered while the game runs come back as in-game pop-ups. Initialize looks the
 * service up once; if there is none the pointer stays null, and sending, clearing and teardown
 * each check it and do nothing.
 */
#include "game/economy/notifications/PushNotificationsController.h"

#include "engine/core/Scene.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/frame/LogController.h"

namespace Tolvane::Scripts::Controllers {

PushNotificationsController::PushNotificationsController() {
    m_logColor = Engine::Color{0.55f, 0.8f, 1.0f, 1.0f};
}

void PushNotificationsController::Initialize() {
    BaseController::Initialize();
    m_service = GetScene().TryService<Engine::ILocalNotifications>();
    if (m_service == nullptr) {
        LogController->LogWarning("No local notification service: reminders are off for this run",
                                  GetObject().Name(), m_logColor, &GetObject());
        return;
    }
    if (!m_service->HasPermission(kPermission)) {
        // Without it the device keeps reminders to itself; the next start asks again.
        m_service->RequestPermission(kPermission, nullptr);
    }
    // Clears what is on display but leaves scheduled reminders due.
    m_service->CancelAllDisplayed();
    m_service->RegisterChannel(
        {kChannelId, kChannelName, kChannelDescription, Engine::NotificationImportance::Default});
    // The handler captures this, so the token is kept for OnDestroy to remove it before the
    // controller is gone.
    m_deliveredToken = m_service->OnDelivered.Subscribe(
        [this](const Engine::LocalNotification& notification) { ShowDelivered(notification); });
}

void PushNotificationsController::OnDestroy() {
    if (m_service != nullptr) {
        m_service->OnDelivered.Unsubscribe(m_deliveredToken);
    }
}

void PushNotificationsController::SendNotification(const std::string& title, const std::string& text,
                                                   Engine::DateTime fireTime,
                                                   const std::string& largeIconString,
                                                   Enums::NotificationChannel) {
    // The setting is read on each call: switching it off stops new reminders, while those already
    // scheduled stay until ClearNotificationsPool cancels them.
    if (m_service == nullptr || !DataController->GameData().NotificationsEnabled) {
        return;
    }
    m_service->Schedule({title, text, fireTime, largeIconString, kChannelId});
}

void PushNotificationsController::ClearNotificationsPool() {
    if (m_service == nullptr) {
        return;
    }
    m_service->CancelAllDisplayed();
    m_service->CancelAllScheduled();
}

void PushNotificationsController::ShowDelivered(const Engine::LocalNotification& notification) {
    // On a phone the device shows it; in the running game it is a pop-up.
    if (!NotificationController) {
        return;
    }
    // The lifetime is worked out from the joined text, so the title counts towards the reading
    // time as well.
    const std::string message = notification.Title + "\n" + notification.Text;
    NotificationController->ShowNotification(message, UI::ReadingLifetime(message));
}

} // namespace Tolvane::Scripts::Controllers
