/*
 * Gives tests a pop-up service whose records they know, and short ways to look at what it is
 * showing. The constructor creates the controller in the scene, binds it with its two configs and
 * registers the templates, but leaves booting to the derived fixture, which can add its own
 * bindings first. The accessors look the panel up afresh at each call, so they follow it as it
 * opens and closes.
 */
#pragma once

// The panel manager's scene with the pop-up service on top: the notification
// controller, a pop-up table of the test's own, the utility config with the
// pop-up template and the notification panel's template.

#include "game/economy/notifications/NotificationController.h"
#include "game/economy/notifications/NotificationPanel.h"
#include "game/economy/notifications/NotificationTemplates.h"
#include "game/economy/notifications/PopUp.h"
#include "game/economy/notifications/PopUpConfig.h"
#include "game/frame/UtilityConfig.h"
#include "tests/game/ui/GameUiFixture.h"

#include <memory>
#include <string>

namespace Tolvane::Scripts::UI::Testing {

// Distinct lifetimes, so a test can tell which record was used.
inline constexpr const char* kTestPopUpTable = R"({
    "NotificationTextList": [
        {"NotificationType": "ChapterLocked", "Lifetime": 3.0, "NotificationString": "Chapter closed"},
        {"NotificationType": "LevelLocked", "Lifetime": 1.25, "NotificationString": "Level closed"},
        {"NotificationType": "NoAds", "Lifetime": 1.5, "NotificationString": "No hints yet"},
        {"NotificationType": "NoAds", "Lifetime": 9.0, "NotificationString": "Never used: not the first"},
        {"NotificationType": "GamesTabLocked", "Lifetime": 2.0, "NotificationString": "Tab closed"},
        {"NotificationType": "NextLevelLocked", "NotificationString": "Next closed"}
    ]
})";

class NotificationFixture : public GameUiFixture {
protected:
    // Parsed anew for each test, so one test can empty its table without touching the next. The
    // text must name all five pop-up types, since the parser refuses a table that misses one.
    NotificationFixture() : popUpTable(Configs::ParsePopUpConfig(kTestPopUpTable, "test-popups.json")) {
        notifications =
            &scene.CreateObject("NotificationController").AddComponent<Controllers::NotificationController>();
        container.Bind(*notifications);
        container.Bind(utility);
        container.Bind(*popUpTable);
        RegisterNotificationTemplates(store, utility);
    }

    Panels::NotificationPanel* Panel() const { return controller->GetPanel<Panels::NotificationPanel>(); }
    // Null both when no panel is open and when the open panel has no pop-up; check Panel() to tell
    // the two apart.
    PopUp* Current() const {
        Panels::NotificationPanel* panel = Panel();
        return panel != nullptr ? panel->CurrentPopUp() : nullptr;
    }
    std::size_t PopUpsInContainer() const {
        Panels::NotificationPanel* panel = Panel();
        return panel != nullptr ? panel->m_notificationsContainer->GetObject().Children().size() : 0u;
    }

    Configs::UtilityConfig utility;
    // The container is given the object itself by reference, so a test may edit the table but must
    // not reset this pointer while the controller can still use it.
    std::unique_ptr<Configs::PopUpConfig> popUpTable;
    // Not owned: the component belongs to its scene object.
    Controllers::NotificationController* notifications = nullptr;
};

} // namespace Tolvane::Scripts::UI::Testing
