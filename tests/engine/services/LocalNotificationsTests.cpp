/*
 * Drives DesktopLocalNotifications with a time the tests set themselves. A reminder goes off when
 * Poll finds that its time has come; it then moves from Pending to Displayed and is announced
 * through OnDelivered. The fixture records the announced titles, so a test schedules, sets the
 * time, polls and compares the list. The last test installs the service in a Scene, where RunFrame
 * takes the place of the direct Poll calls.
 */
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/services/LocalNotifications.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotificationsTest() {
        // The empty sink only silences the output; entries can still be read through
        // logger.Recent().
        logger.SetSink([](LogLevel, const std::string&, const SceneObject*) {});
        service.OnDelivered.Subscribe([this](const LocalNotification& n) { delivered.push_back(n.Title); });
    }
    // Seconds count from the Unix epoch, which is also where `now` starts, so a reminder made with
    // 0 is due at once.
    LocalNotification At(const std::string& title, std::int64_t seconds) {
        return {title, "text", DateTime{kUnixEpochTicks + seconds * kTicksPerSecond}, "icon", "channel"};
    }
    void SetNow(std::int64_t seconds) { now = DateTime{kUnixEpochTicks + seconds * kTicksPerSecond}; }

    DateTime now{kUnixEpochTicks};
    Logger logger;
    // Members are built in declaration order, so `now` and `logger` must stay above the service
    // that uses them. The lambda reads `now` on each call, which is how SetNow takes effect.
    DesktopLocalNotifications service{[this] { return now; }, &logger};
    std::vector<std::string> delivered;
};

TEST_F(DesktopNotificationsTest, RemindersGoOffOnceTheirTimeHasComeInTimeOrder) {
    // Scheduled out of time order on purpose. The two reminders for second 10 must keep the order
    // in which they were added.
    service.Schedule(At("late", 30));
    service.Schedule(At("early", 10));
    service.Schedule(At("also early", 10));
    service.Schedule(At("future", 100));
    // One second before the earliest reminder.
    SetNow(9);
    service.Poll();
    EXPECT_TRUE(delivered.empty());
    SetNow(30); // exactly on time counts
    service.Poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"early", "also early", "late"}));
    EXPECT_EQ(service.Displayed().size(), 3u);
    ASSERT_EQ(service.Pending().size(), 1u);
    EXPECT_EQ(service.Pending()[0].Notification.Title, "future");
    service.Poll();
    EXPECT_EQ(delivered.size(), 3u); // never twice

    bool logged = false;
    for (const auto& entry : logger.Recent()) {
        // Delivery also logs a line holding title and text, here "late" and the fixed "text" from
        // At.
        logged = logged || entry.line.find("late - text") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(DesktopNotificationsTest, CancellingClearsDisplayedAndScheduledSeparately) {
    service.Schedule(At("shown", 0));
    service.Schedule(At("later", 60));
    service.Poll();
    // The poll has moved "shown" to the displayed list, while "later", due at 60, still waits and
    // must survive this call.
    service.CancelAllDisplayed();
    EXPECT_TRUE(service.Displayed().empty());
    EXPECT_EQ(service.Pending().size(), 1u);
    service.CancelAllScheduled();
    // 120 is well past 60, so only the cancelling keeps "later" from going off.
    SetNow(120);
    service.Poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"shown"}));
}

TEST_F(DesktopNotificationsTest, AHandlerMayScheduleTheNextReminderWhileOneGoesOff) {
    service.OnDelivered.Subscribe([this](const LocalNotification& n) {
        if (n.Title == "first") {
            // "second" is already due when it is added, yet it must wait for the next Poll. A
            // handler that keeps scheduling due reminders therefore cannot hold a single Poll
            // forever.
            service.Schedule(At("second", 0));
        }
    });
    service.Schedule(At("first", 0));
    service.Poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"first"}));
    service.Poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DesktopNotificationsTest, PermissionIsGrantedAndAChannelRegisteredAgainIsReplaced) {
    EXPECT_FALSE(service.HasPermission("post"));
    bool answer = false;
    service.RequestPermission("post", [&](bool granted) { answer = granted; });
    // The answer comes before RequestPermission returns, with no Poll needed.
    EXPECT_TRUE(answer);
    EXPECT_TRUE(service.HasPermission("post"));
    service.RegisterChannel({"c", "Name", "Old", NotificationImportance::Default});
    // Same id "c": the later registration takes the place of the earlier one instead of adding a
    // second channel.
    service.RegisterChannel({"c", "Name", "New", NotificationImportance::High});
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].Description, "New");
}

TEST(DesktopNotificationsInScene, TheInstalledServiceChecksTheScenesClockEveryFrame) {
    Scene scene;
    scene.AddService(std::make_unique<Logger>())
        .SetSink([](LogLevel, const std::string&, const SceneObject*) {});
    // Registered as Clock, so that lookups by the base type find the fake. The cast back is valid
    // because the object was created as a FakeClock right here, and it gives access to Advance.
    auto& clock = static_cast<FakeClock&>(scene.AddService<Clock>(std::make_unique<FakeClock>()));
    auto& service = DesktopLocalNotifications::Install(scene);
    EXPECT_EQ(scene.TryService<ILocalNotifications>(), &service);
    int count = 0;
    service.OnDelivered.Subscribe([&](const LocalNotification&) { ++count; });
    service.Schedule({"t", "x", clock.UtcNow() + kTicksPerMinute, "", "c"});
    // The reminder is a full minute away, and a frame of 0.1 must not bring it on; moving the
    // clock by exactly that minute does.
    scene.RunFrame(0.1f);
    EXPECT_EQ(count, 0);
    clock.Advance(kTicksPerMinute);
    scene.RunFrame(0.1f);
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace Tolvane::Engine
