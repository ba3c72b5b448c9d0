/*
 * Reads the reminder table from JSON and answers queries on it. ParseNotificationsConfig turns
 * each entry into a Notification, checks it and appends it to the config in table order;
 * LoadNotificationsConfig feeds it the built-in table. Callers then fetch a template by placement
 * and ask it for a title and a text, which may be drawn at random from a list.
 */
#include "game/economy/notifications/NotificationsConfig.h"

#include "game/economy/notifications/ShippedTables.h"
#include "game/economy/notifications/TableReading.h"

#include <stdexcept>

namespace Tolvane::Scripts::Configs {

namespace {

// The list must not be empty, which both callers test first. The upper bound is the size itself,
// so the range has to exclude it: for three texts, Range(0, 3) may give 0, 1 or 2.
std::string Pick(const std::vector<std::string>& list, Engine::Random& random) {
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

} // namespace

// The list counts only when the flag is set and it holds something. The second test matters for a
// Notification filled in by code, which has not passed the parser's checks. When the single string
// is used, no number is drawn, so the shared generator does not advance.
std::string Notification::Title(Engine::Random& random) const {
    return UseTitleList && !NotificationTitleList.empty() ? Pick(NotificationTitleList, random)
                                                          : NotificationTitle;
}

std::string Notification::Text(Engine::Random& random) const {
    return UseTextList && !NotificationTextList.empty() ? Pick(NotificationTextList, random)
                                                        : NotificationText;
}

// Searches in table order. The parser accepts entries that repeat a placement, but only the first
// of them can be returned here. The result refers into m_notificationsList, so adding or removing
// templates can leave it dangling.
const Notification&
NotificationsConfig::GetNotificationTemplate(Enums::NotificationPlacement placement) const {
    for (const Notification& notification : m_notificationsList) {
        if (notification.NotificationPlacement == placement) {
            return notification;
        }
    }
    throw std::out_of_range("NotificationsConfig: no notification for the placement " +
                            Engine::EnumName(placement));
}

std::unique_ptr<NotificationsConfig> ParseNotificationsConfig(std::string_view json,
                                                              const std::string& file) {
    auto config = std::make_unique<NotificationsConfig>();
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Tables::ForEachEntry(
            root, "NotificationsList", [&](const Engine::Json& entry, const std::string& path) {
                Notification n;
                // The one field read without a contains test, because a template is looked up by
                // its placement. The other fields are touched only when their key is present,
                // which leaves the struct's defaults in place.
                n.NotificationPlacement =
                    Tables::ReadEnum<Enums::NotificationPlacement>(entry, "NotificationPlacement", path);
                if (entry.contains("UseTitleList")) {
                    n.UseTitleList =
                        Engine::ReadBool(entry["UseTitleList"], Engine::JsonPath(path, "UseTitleList"));
                }
                if (entry.contains("NotificationTitle")) {
                    n.NotificationTitle = Tables::ReadText(entry, "NotificationTitle", path);
                }
                if (entry.contains("NotificationTitleList")) {
                    n.NotificationTitleList = Tables::ReadTexts(entry, "NotificationTitleList", path);
                }
                if (entry.contains("UseTextList")) {
                    n.UseTextList =
                        Engine::ReadBool(entry["UseTextList"], Engine::JsonPath(path, "UseTextList"));
                }
                if (entry.contains("NotificationText")) {
                    n.NotificationText = Tables::ReadText(entry, "NotificationText", path);
                }
                if (entry.contains("NotificationTextList")) {
                    n.NotificationTextList = Tables::ReadTexts(entry, "NotificationTextList", path);
                }
                if (entry.contains("RewardNotificationString")) {
                    n.RewardNotificationString = Tables::ReadText(entry, "RewardNotificationString", path);
                }
                if (entry.contains("NotificationChannel")) {
                    n.NotificationChannel =
                        Tables::ReadEnum<Enums::NotificationChannel>(entry, "NotificationChannel", path);
                }
                // Checked once the whole entry is read, as it needs both the flag and the list. An
                // entry with "UseTitleList": true and no list is rejected, while a list without
                // the flag is accepted and Title ignores it.
                if (n.UseTitleList && n.NotificationTitleList.empty()) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "NotificationTitleList") +
                                                  ": UseTitleList is set, so the list must hold a title");
                }
                if (n.UseTextList && n.NotificationTextList.empty()) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "NotificationTextList") +
                                                  ": UseTextList is set, so the list must hold a text");
                }
                // Reached only by entries that passed both checks. If one throws, the config built
                // so far is released with it, so callers get a complete table or none.
                config->m_notificationsList.push_back(std::move(n));
            });
    });
    return config;
}

// The built-in text goes through the same checks as any other; the file name is passed along for
// error messages.
std::unique_ptr<NotificationsConfig> LoadNotificationsConfig() {
    return ParseNotificationsConfig(Shipped::kNotificationsConfigJson, Shipped::kNotificationsConfigFile);
}

} // namespace Tolvane::Scripts::Configs
