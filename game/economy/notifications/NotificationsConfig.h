#pragma once

// The reminder notifications the shop schedules: title, text and icon of each.

#include "engine/core/Random.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Enums {
// The device channels reminders are posted on; the game has one.
enum class NotificationChannel : std::int32_t { Default = 0 };
} // namespace Tolvane::Scripts::Enums

namespace Tolvane::Scripts::Configs {

// One reminder template. Title and Text draw from their lists when the list is
// used (uniformly, with the scene's shared generator), else give the single string.
struct Notification {
    Enums::NotificationPlacement NotificationPlacement = Enums::NotificationPlacement::None;
    bool UseTitleList = false;
    std::string NotificationTitle = "Notification Title";
    std::vector<std::string> NotificationTitleList;
    bool UseTextList = false;
    std::string NotificationText = "Notification Text";
    std::vector<std::string> NotificationTextList;
    // The name of the large icon resource.
    std::string RewardNotificationString = "icon_basic";
    Enums::NotificationChannel NotificationChannel = Enums::NotificationChannel::Default;

    std::string Title(Engine::Random& random) const;
    std::string Text(Engine::Random& random) const;
};

class NotificationsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(NotificationsConfig)
public:
    std::vector<Notification> m_notificationsList;

    // The first template of the placement; std::out_of_range when there is none.
    const Notification& GetNotificationTemplate(Enums::NotificationPlacement placement) const;
};

// Reads the table's JSON: {"NotificationsList": [{"NotificationPlacement":
// "ShopEmeralds40", "UseTitleList": true, "NotificationTitleList": [...], ...}]}.
// Members left out keep their defaults; a list that is used must not be empty.
// A broken table throws std::runtime_error naming `file`, the field and the reason.
std::unique_ptr<NotificationsConfig> ParseNotificationsConfig(std::string_view json, const std::string& file);

// The shipped table (content/tables/NotificationsConfig.json, built into the game).
std::unique_ptr<NotificationsConfig> LoadNotificationsConfig();

} // namespace Tolvane::Scripts::Configs

TOLVANE_ENUM_TRAITS(Tolvane::Scripts::Enums::NotificationChannel,
                    {Tolvane::Scripts::Enums::NotificationChannel::Default, "Default"})
