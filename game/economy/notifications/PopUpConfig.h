#pragma once

// The pop-up texts: what each kind of pop-up says and how long it stays.

#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {

struct PopUpText {
    Enums::PopUpType NotificationType = Enums::PopUpType::ChapterLocked;
    // Seconds the pop-up stays before it fades out.
    float Lifetime = 1.0f;
    std::string NotificationString;
};

class PopUpConfig : public ConfigAsset {
    TOLVANE_BINDABLE(PopUpConfig)
public:
    std::vector<PopUpText> m_notificationTextList;

    // The first record of the type. A type without one is an authoring fault
    // (the shipped table is checked to cover every type when it is read):
    // std::out_of_range naming the type.
    const PopUpText& GetNotificationText(Enums::PopUpType type) const;
};

// Reads the table's JSON: {"NotificationTextList": [{"NotificationType":
// "NoAds", "Lifetime": 2.5, "NotificationString": "..."}, ...]}. Every pop-up
// type must have a record, every lifetime must be positive and every text
// non-empty; a broken table throws std::runtime_error naming `file`, the
// field and the reason.
std::unique_ptr<PopUpConfig> ParsePopUpConfig(std::string_view json, const std::string& file);

// The shipped table (content/tables/PopUpConfig.json, built into the game).
std::unique_ptr<PopUpConfig> LoadPopUpConfig();

} // namespace Tolvane::Scripts::Configs
