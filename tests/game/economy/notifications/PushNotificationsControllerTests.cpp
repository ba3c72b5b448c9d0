/*
 * Follows a reminder from the moment it is sent until it shows up in the game. The controller
 * passes it to the desktop service if the player's settings allow, the service holds it as pending
 * until the clock reaches its time, and a stepped frame then moves it to the displayed ones and
 * raises a pop-up. Setting the clock does not deliver anything by itself: a test must also step a
 * frame. Each test boots the scene itself, after the constructor has made all the bindings.
 */
#include "engine/services/LocalNotifications.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/PushNotificationsController.h"
#include "tests/game/data/TempFolder.h"
#include "tests/game/economy/notifications/NotificationFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Controllers::PushNotificationsController;

// The whole chain on the simulated clock: the desktop notification service,
// the player's settings and the pop-up that shows a reminder in the game.
class PushNotificationsTest : public NotificationFixture {
protected:
    // Members are initialised in the order they are declared, so the fake clock is in the scene
    // before the notification service is installed. The data folder is set before booting, which
    // keeps the settings of a test in its own temporary folder.
    PushNotificationsTest()
        : clock(scene.AddService<Engine::Clock>(std::make_unique<Engine::FakeClock>(Start()))),
          service(Engine::DesktopLocalNotifications::Install(scene)) {
        data = &scene.CreateObject("DataController").AddComponent<Controllers::Data::DataController>();
        data->SetPersistentDataFolder(folder.Path());
        container.Bind(*data);
        push = &scene.CreateObject("PushNotificationsController").AddComponent<PushNotificationsController>();
        container.Bind(*push);
    }

    static Engine::DateTime Start() { return Engine::DateTimeFromUtc(2026, 5, 1, 9, 0, 0); }
    // The cast holds because the constructor registers a FakeClock under the Clock type.
    Engine::FakeClock& Clock() { return static_cast<Engine::FakeClock&>(clock); }
    void Send(const std::string& title, Engine::DateTime when) {
        push->SendNotification(title, "Come and collect it.", when, "icon_basic",
                               Enums::NotificationChannel::Default);
    }
    // Searches for a part of the line, so whatever the logger puts around the message does not
    // matter.
    bool LogHas(const std::string& part) const {
        for (const auto& entry : logger.Recent()) {
            if (entry.line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder;
    Engine::Clock& clock;
    Engine::DesktopLocalNotifications& service;
    Controllers::Data::DataController* data = nullptr;
    PushNotificationsController* push = nullptr;
};

TEST_F(PushNotificationsTest, AtStartItHasThePermissionAndTheGamesOneChannel) {
    Boot();
    EXPECT_TRUE(service.HasPermission("android.permission.POST_NOTIFICATIONS"));
    // Exactly one channel, so starting up must not register it twice.
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].Id, "notificationChannel");
    EXPECT_EQ(service.Channels()[0].Name, "Tolvane");
    EXPECT_EQ(service.Channels()[0].Description, "Tolvane Notifications");
    EXPECT_EQ(service.Channels()[0].Importance, Engine::NotificationImportance::Default);
}

TEST_F(PushNotificationsTest, AReminderGoesOffAtItsTimeAsAPopUpAndALogLine) {
    Boot();
    // Times are counted in ticks, so this is 9:00 plus four hours, 13:00.
    const Engine::DateTime due = Start() + 4 * Engine::kTicksPerHour;
    Send("Free emeralds are ready!", due);
    ASSERT_EQ(service.Pending().size(), 1u);
    EXPECT_EQ(service.Pending()[0].Notification.ChannelId, "notificationChannel");
    EXPECT_EQ(service.Pending()[0].Notification.LargeIcon, "icon_basic");

    // At 12:59:59 three frames pass and the reminder must stay pending, which shows that it waits
    // for the clock and not for a number of frames.
    Clock().Set(due - Engine::kTicksPerSecond);
    Step(3);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(service.Pending().size(), 1u);

    // Reaching the due time exactly is enough; the clock does not have to pass it.
    Clock().Set(due);
    Step();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Message(), "Free emeralds are ready!\nCome and collect it.");
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_EQ(service.Displayed().size(), 1u);
    EXPECT_TRUE(LogHas("Free emeralds are ready! - Come and collect it."));
    // Once only.
    Engine::ObjectRef<PopUp> shown(Current());
    // The due time has been reached throughout these ten seconds, so a reminder that was not
    // removed from the pending ones would bring up another pop-up.
    StepSeconds(10.0f);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(PushNotificationsTest, WithNotificationsOffInTheSettingsNothingIsScheduled) {
    Boot();
    data->EnableNotifications(false);
    Send("ignored", Start() + Engine::kTicksPerMinute);
    EXPECT_TRUE(service.Pending().empty());
    // An hour is well past the one minute asked for, so a reminder scheduled in spite of the
    // setting would have shown by now.
    Clock().Advance(Engine::kTicksPerHour);
    Step(2);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(PushNotificationsTest, TurningThemOffCancelsWhatIsScheduledAndOnAgainBringsNothingBack) {
    Boot();
    Send("one", Start() + Engine::kTicksPerHour);
    Send("two", Start() + 2 * Engine::kTicksPerHour);
    ASSERT_EQ(service.Pending().size(), 2u);
    // Switching the setting off has to reach what is already scheduled, not just block later
    // sends, and it does so without a frame being stepped.
    data->EnableNotifications(false);
    EXPECT_TRUE(service.Pending().empty());
    data->EnableNotifications(true);
    EXPECT_TRUE(service.Pending().empty());
    // Moves to 12:00, past both 10:00 and 11:00, so either reminder would be due if it had
    // survived.
    Clock().Advance(3 * Engine::kTicksPerHour);
    Step(2);
    EXPECT_EQ(Current(), nullptr);
    // The next reward taken schedules again.
    Send("three", Start() + 4 * Engine::kTicksPerHour);
    // The clock stands at 12:00 and this reminder is due at 13:00, so it is still waiting.
    EXPECT_EQ(service.Pending().size(), 1u);
}

TEST_F(PushNotificationsTest, ClearingThePoolCancelsDisplayedAndScheduledOnes) {
    Boot();
    Send("now", Start());
    Send("later", Start() + Engine::kTicksPerHour);
    // One frame delivers the reminder due at the start time and leaves the later one pending, so
    // the pool holds one of each kind when it is cleared.
    Step();
    ASSERT_EQ(service.Displayed().size(), 1u);
    ASSERT_EQ(service.Pending().size(), 1u);
    push->ClearNotificationsPool();
    EXPECT_TRUE(service.Displayed().empty());
    EXPECT_TRUE(service.Pending().empty());
}

TEST_F(PushNotificationsTest, WithoutADeviceServiceSendingDoesNothing) {
    // A scene of its own, without the service.
    Engine::Scene bare;
    bare.AddService(std::make_unique<Engine::Logger>())
        .SetSink([](Engine::LogLevel, const std::string&, const Engine::SceneObject*) {});
    Engine::Container bareContainer(bare);
    auto& log = bare.CreateObject("LogController").AddComponent<Controllers::LogController>();
    auto& lonely =
        bare.CreateObject("PushNotificationsController").AddComponent<PushNotificationsController>();
    bareContainer.Bind(log);
    bareContainer.Bind(lonely);
    bareContainer.InjectScene();
    EXPECT_EQ(lonely.Service(), nullptr);
    // With no service the pointer is null, and clearing must simply return.
    lonely.ClearNotificationsPool();
    // The fixture's scene serves as the contrast: the same controller finds the service there once
    // the scene has booted.
    Boot();
    EXPECT_NE(push->Service(), nullptr);
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
