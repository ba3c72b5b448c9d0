/*
 * Turns the pop-up table's JSON into a list of text records and looks a record up by pop-up type.
 * Entries are checked one by one as they are read, then a pass over the enumeration rejects a
 * table that leaves a type without a record. That pass is why the lookup can treat a miss as an
 * error instead of inventing a default.
 */
#include "game/economy/notifications/PopUpConfig.h"

#include "engine/core/EnumInfo.h"
#include "engine/services/Json.h"
#include "game/economy/notifications/ShippedTables.h"
#include "game/economy/notifications/TableReading.h"

#include <stdexcept>

namespace Tolvane::Scripts::Configs {

// The reference points into the list, so adding or removing records makes it invalid.
const PopUpText& PopUpConfig::GetNotificationText(Enums::PopUpType type) const {
    for (const PopUpText& text : m_notificationTextList) {
        if (text.NotificationType == type) {
            return text;
        }
    }
    throw std::out_of_range("PopUpConfig: no text for the pop-up type " + Engine::EnumName(type));
}

std::unique_ptr<PopUpConfig> ParsePopUpConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<PopUpConfig>();
    // The coverage check runs inside this call too, so that its error also gets the file name put
    // in front.
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        const std::string listPath = "NotificationTextList";
        Tables::ForEachEntry(root, listPath, [&](const Engine::Json& entry, const std::string& path) {
            PopUpText text;
            text.NotificationType = Tables::ReadEnum<Enums::PopUpType>(entry, "NotificationType", path);
            // An entry without the field keeps the record's default of 1 second, which passes the
            // check below.
            if (entry.contains("Lifetime")) {
                text.Lifetime = Engine::ReadFloat(entry["Lifetime"], Engine::JsonPath(path, "Lifetime"));
            }
            // Negated so that NaN is refused along with 0 and negative values.
            if (!(text.Lifetime > 0.0f)) {
                throw Engine::JsonFormatError(Engine::JsonPath(path, "Lifetime") +
                                              ": must be more than 0 seconds");
            }
            text.NotificationString = Tables::ReadText(entry, "NotificationString", path);
            config->m_notificationTextList.push_back(std::move(text));
        });
        // Every pop-up the game can ask for must have its words.
        for (const auto& member : Engine::EnumMembers<Enums::PopUpType>()) {
            bool found = false;
            for (const PopUpText& text : config->m_notificationTextList) {
                found = found || text.NotificationType == member.value;
            }
            if (!found) {
                throw Engine::JsonFormatError(listPath + ": no text for the pop-up type " +
                                              std::string(member.name));
            }
        }
    });
    return config;
}

std::unique_ptr<PopUpConfig> LoadPopUpConfig() {
    return ParsePopUpConfig(Shipped::kPopUpConfigJson, Shipped::kPopUpConfigFile);
}

} // namespace Tolvane::Scripts::Configs
