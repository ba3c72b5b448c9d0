// The shop's timed free rewards: what each pays and how long it takes to come back.
#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/services/Clock.h"
#include "game/data/DataLinks.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {

enum class RewardType : std::int32_t { Resource = 0, Chest = 1 };

struct RewardWaitTime {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    std::int64_t TotalSeconds() const {
        return static_cast<std::int64_t>(Hours) * 3600 + static_cast<std::int64_t>(Minutes) * 60 + Seconds;
    }
    std::int64_t TimeSpanTicks() const { return TotalSeconds() * Engine::kTicksPerSecond; }
};

struct RewardInfo {
    Enums::RewardPlacement RewardPlacement = Enums::RewardPlacement::None;
    std::string RewardNotificationString = "icon_basic";
    Configs::RewardType RewardType = Configs::RewardType::Resource;
    Enums::ResourceType ResourceType = Enums::ResourceType::Gold;
    int ResourceCount = 0;
    Enums::ChestType ChestType = Enums::ChestType::Basic;
    int ChestCount = 0;
    Configs::RewardWaitTime RewardWaitTime;
};

class RewardsConfig : public ConfigAsset, public Controllers::Data::IRewardWaitTimes {
    TOLVANE_BINDABLE(RewardsConfig, Controllers::Data::IRewardWaitTimes)
public:
    int m_maxVisualResourceParticles = 10;
    std::vector<RewardInfo> m_rewardsList;

    int MaxVisualResourceParticles() const { return m_maxVisualResourceParticles; }
    // The first reward of the placement; std::out_of_range when there is none.
    const RewardInfo& GetRewardInfo(Enums::RewardPlacement placement) const;
    double RewardWaitSeconds(Enums::RewardPlacement placement) const override;
};

// Reads {"MaxVisualResourceParticles": 10, "RewardsList": [{"RewardPlacement": "ShopEmeralds40",
// "RewardType": "Resource", "ResourceType": "Emerald", "ResourceCount": 40,
// "RewardWaitTime": {"Hours": 4, "Minutes": 0, "Seconds": 0}}, ...]}. Amounts must be above 0,
// waits at least a second, each placement other than None listed once.
// Errors name the file, the field and the reason.
std::unique_ptr<RewardsConfig> ParseRewardsConfig(std::string_view json, const std::string& file);
// The shipped table (content/tables/RewardsConfig.json, built into the game).
std::unique_ptr<RewardsConfig> LoadRewardsConfig();

// The shown form of a remaining wait: total hours (two digits at least, so a
// wait above a day reads 29:10:00), minutes and seconds, cut to whole seconds.
std::string FormatRemaining(double seconds);

} // namespace Tolvane::Scripts::Configs

TOLVANE_ENUM_TRAITS(Tolvane::Scripts::Configs::RewardType,
                    {Tolvane::Scripts::Configs::RewardType::Resource, "Resource"},
                    {Tolvane::Scripts::Configs::RewardType::Chest, "Chest"})
