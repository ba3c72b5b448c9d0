/*
 * Keeps reminders in memory and delivers them inside the running game when their time comes.
 * Install hands the service to the scene and hooks Poll into the frame's input stage; Schedule
 * adds to the pending list, and Poll moves what is due to the displayed list, logs it and raises
 * OnDelivered. Pending reminders are held only in this object, so they end with it.
 */
#include "engine/services/LocalNotifications.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Tolvane::Engine {

DesktopLocalNotifications::DesktopLocalNotifications(std::function<DateTime()> now, Logger* logger)
    : m_now(std::move(now)), m_logger(logger) {}

DesktopLocalNotifications& DesktopLocalNotifications::Install(Scene& scene) {
    Scene* owner = &scene;
    auto service = std::make_unique<DesktopLocalNotifications>(
        [owner] {
            const Clock* clock = owner->TryService<Clock>();
            return (clock != nullptr ? *clock : DefaultClock()).UtcNow();
        },
        scene.TryService<Logger>());
    // Taken before the move empties the pointer; the object itself stays where it is, so the
    // reference held by the hook remains valid while the service lives.
    auto& ref = *service;
    scene.AddService<ILocalNotifications>(std::move(service));
    // At the start of a frame, so a reminder shown in the game is there for the whole frame.
    scene.AddStageHook(FrameStage::Input, [&ref] { ref.Poll(); });
    return ref;
}

bool DesktopLocalNotifications::HasPermission(const std::string& permission) const {
    return std::find(m_granted.begin(), m_granted.end(), permission) != m_granted.end();
}

void DesktopLocalNotifications::RequestPermission(const std::string& permission,
                                                  std::function<void(bool granted)> answer) {
    // A desktop has no permission dialog for this: the game may always remind.
    if (!HasPermission(permission)) {
        m_granted.push_back(permission);
    }
    if (answer) {
        answer(true);
    }
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannelInfo& channel) {
    auto it = std::find_if(m_channels.begin(), m_channels.end(),
                           [&](const NotificationChannelInfo& c) { return c.Id == channel.Id; });
    if (it != m_channels.end()) {
        *it = channel;
    } else {
        m_channels.push_back(channel);
    }
}

int DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
    // Neither permission nor channel is checked here; a time already past is delivered by the next
    // Poll.
    const int id = m_nextId++;
    m_pending.push_back({id, notification});
    if (m_logger != nullptr) {
        m_logger->Write(LogLevel::Info, "Reminder " + std::to_string(id) + " scheduled for " +
                                            FormatUtcCompact(notification.FireTime) + ": " +
                                            notification.Title);
    }
    return id;
}

void DesktopLocalNotifications::CancelAllDisplayed() {
    m_displayed.clear();
}

void DesktopLocalNotifications::CancelAllScheduled() {
    m_pending.clear();
}

void DesktopLocalNotifications::Poll() {
    if (m_pending.empty()) {
        return;
    }
    const DateTime now = m_now();
    std::vector<Scheduled> due;
    // Due reminders leave the pending list before any handler runs, so a handler that schedules
    // cannot disturb the delivery loop below. A time equal to now counts as due.
    std::erase_if(m_pending, [&](const Scheduled& s) {
        if (s.Notification.FireTime > now) {
            return false;
        }
        due.push_back(s);
        return true;
    });
    // Oldest first, ties in scheduling order: with 1 at 10:05 and 2 and 3 at 10:00, a poll at
    // 10:05 delivers 2, 3, 1.
    std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.Notification.FireTime < b.Notification.FireTime;
    });
    for (const Scheduled& s : due) {
        // Listed before the handler runs, so a handler that clears the displayed reminders removes
        // this one too.
        m_displayed.push_back(s);
        if (m_logger != nullptr) {
            m_logger->Write(LogLevel::Info, "Reminder " + std::to_string(s.Id) + ": " + s.Notification.Title +
                                                " - " + s.Notification.Text);
        }
        // A handler may schedule or cancel; it sees the lists as they stand.
        OnDelivered.Invoke(s.Notification);
    }
}

} // namespace Tolvane::Engine
