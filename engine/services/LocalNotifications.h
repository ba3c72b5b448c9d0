#pragma once

// Local reminder notifications of the device: permission, channels, scheduled
// notifications and cancellation, with the desktop form of the service.

#include "engine/core/Event.h"
#include "engine/services/Clock.h"

#include <functional>
#include <string>
#include <vector>

namespace Tolvane::Engine {

class Logger;
class Scene;

enum class NotificationImportance { Low, Default, High };

// A channel the notifications are posted on (the user can mute one on a phone).
struct NotificationChannelInfo {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
};

// One reminder: what it says, when it goes off, its large icon and its channel.
struct LocalNotification {
    std::string Title;
    std::string Text;
    DateTime FireTime;
    std::string LargeIcon;
    std::string ChannelId;
};

// What the game asks of the device's notification service.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    virtual bool HasPermission(const std::string& permission) const = 0;
    // Asks the user; `answer` receives whether the permission was granted.
    virtual void RequestPermission(const std::string& permission,
                                   std::function<void(bool granted)> answer) = 0;
    // Registering a channel again replaces it.
    virtual void RegisterChannel(const NotificationChannelInfo& channel) = 0;
    // Schedules a reminder; returns its identifier.
    virtual int Schedule(const LocalNotification& notification) = 0;
    // Removes the reminders that have been shown and are still on display.
    virtual void CancelAllDisplayed() = 0;
    // Removes the reminders that have not gone off yet.
    virtual void CancelAllScheduled() = 0;

    // Raised when a reminder goes off while the game runs.
    Event<const LocalNotification&> OnDelivered;
};

// The desktop form: reminders live while the game runs. Each frame the
// reminders whose time has come on the clock go off: they are written to the
// log, raised through OnDelivered (the game shows them in its own window) and
// kept as displayed until cancelled. Permission requests are granted at once.
class DesktopLocalNotifications final : public ILocalNotifications {
public:
    struct Scheduled {
        int Id = 0;
        LocalNotification Notification;
    };

    // `clock` gives "now" (the scene's clock service when installed); `logger` may be null.
    DesktopLocalNotifications(std::function<DateTime()> now, Logger* logger);

    // Installs the service on the scene under ILocalNotifications, reading the
    // scene's Clock service (or the system clock) and checking once a frame.
    static DesktopLocalNotifications& Install(Scene& scene);

    bool HasPermission(const std::string& permission) const override;
    void RequestPermission(const std::string& permission, std::function<void(bool granted)> answer) override;
    void RegisterChannel(const NotificationChannelInfo& channel) override;
    int Schedule(const LocalNotification& notification) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;

    // Delivers, in fire-time order (then scheduling order), every reminder
    // whose time is not later than now.
    void Poll();

    const std::vector<Scheduled>& Pending() const { return m_pending; }
    const std::vector<Scheduled>& Displayed() const { return m_displayed; }
    const std::vector<NotificationChannelInfo>& Channels() const { return m_channels; }
    const std::vector<std::string>& Granted() const { return m_granted; }

private:
    std::function<DateTime()> m_now;
    Logger* m_logger;
    int m_nextId = 1;
    std::vector<Scheduled> m_pending;
    std::vector<Scheduled> m_displayed;
    std::vector<NotificationChannelInfo> m_channels;
    std::vector<std::string> m_granted;
};

} // namespace Tolvane::Engine
