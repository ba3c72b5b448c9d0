#pragma once

// Reminder notifications of the device: asks for the permission, registers
// the game's one channel and schedules the reminders the shop asks for.

#include "engine/services/Clock.h"
#include "engine/services/LocalNotifications.h"
#include "game/data/DataLinks.h"
#include "game/economy/notifications/NotificationsConfig.h"
#include "game/frame/BaseController.h"

#include <string>

namespace Tolvane::Scripts::Controllers {

class PushNotificationsController : public BaseController, public Data::INotificationsPool {
    TOLVANE_BINDABLE(PushNotificationsController, Data::INotificationsPool)
public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kChannelId = "notificationChannel";
    static constexpr const char* kChannelName = "Tolvane";
    static constexpr const char* kChannelDescription = "Tolvane Notifications";

    Enums::NotificationChannel m_initialNotificationChannel = Enums::NotificationChannel::Default;

    PushNotificationsController();

    // Only while notifications are on in the settings: schedules the reminder
    // on the game's channel (every reminder goes there, whatever `channel` says).
    void SendNotification(const std::string& title, const std::string& text, Engine::DateTime fireTime,
                          const std::string& largeIconString, Enums::NotificationChannel channel);
    // Cancels every displayed and every scheduled reminder.
    void ClearNotificationsPool() override;

    // The device's service (the scene's); none on a platform without one.
    Engine::ILocalNotifications* Service() const { return m_service; }

protected:
    // Asks for the permission unless it is granted, clears what is on display
    // and registers the channel. Reminders that go off while the game runs are
    // shown as pop-ups.
    void Initialize() override;
    void OnDestroy() override;

private:
    void ShowDelivered(const Engine::LocalNotification& notification);

    Engine::ILocalNotifications* m_service = nullptr;
    Engine::Event<const Engine::LocalNotification&>::Token m_deliveredToken = 0;
};

} // namespace Tolvane::Scripts::Controllers
