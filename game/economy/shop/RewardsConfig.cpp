/*
 * Reads the table of rewards per placement from JSON and answers lookups on it. Parsing checks
 * each entry before adding it to the list, so the lookups can rely on placements being unique and
 * on waits lasting at least a second. Violations are thrown as format errors that name the path of
 * the field. A separate helper turns a remaining time into clock text.
 */
#include "game/economy/shop/RewardsConfig.h"

#include "game/economy/notifications/TableReading.h"
#include "game/economy/shop/ShippedShopTables.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Tolvane::Scripts::Configs {

namespace {

// The minimum is inclusive: with 1 a count of 0 is refused, with 0 it is accepted. There is no
// upper limit here beyond what ReadInt32 accepts.
int ReadCount(const Engine::Json& object, std::string_view key, const std::string& path, int minimum) {
    const std::string field = Engine::JsonPath(path, key);
    const int value = Engine::ReadInt32(Engine::Member(object, key, path), field);
    if (value < minimum) {
        throw Engine::JsonFormatError(field + ": must be at least " + std::to_string(minimum));
    }
    return value;
}

} // namespace

// Searches the list from the front and throws if the placement has no entry, so callers need no
// null check. The reference points into the config's own list and must not outlive the config.
const RewardInfo& RewardsConfig::GetRewardInfo(Enums::RewardPlacement placement) const {
    for (const RewardInfo& info : m_rewardsList) {
        if (info.RewardPlacement == placement) {
            return info;
        }
    }
    throw std::out_of_range("RewardsConfig: no reward for the placement " + Engine::EnumName(placement));
}

double RewardsConfig::RewardWaitSeconds(Enums::RewardPlacement placement) const {
    return static_cast<double>(GetRewardInfo(placement).RewardWaitTime.TotalSeconds());
}

std::unique_ptr<RewardsConfig> ParseRewardsConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<RewardsConfig>();
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        // This key is optional, and without it the config keeps its default. If present it must be
        // at least 1.
        if (root.contains("MaxVisualResourceParticles")) {
            config->m_maxVisualResourceParticles = ReadCount(root, "MaxVisualResourceParticles", "", 1);
        }
        const std::string listPath = "RewardsList";
        const Engine::Json& list = Engine::Member(root, listPath, "");
        Engine::RequireArray(list, listPath);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath(listPath, i);
            const Engine::Json& entry = list[i];
            Engine::RequireObject(entry, path);
            RewardInfo info;
            info.RewardPlacement = Tables::ReadEnum<Enums::RewardPlacement>(entry, "RewardPlacement", path);
            if (info.RewardPlacement == Enums::RewardPlacement::None) {
                throw Engine::JsonFormatError(Engine::JsonPath(path, "RewardPlacement") +
                                              ": None is no placement");
            }
            // The lookup returns the first match, so a second entry for the same placement could
            // never be reached. It is rejected here instead of being silently ignored.
            for (const RewardInfo& earlier : config->m_rewardsList) {
                if (earlier.RewardPlacement == info.RewardPlacement) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "RewardPlacement") + ": " +
                                                  Engine::EnumName(info.RewardPlacement) +
                                                  " is listed twice");
                }
            }
            if (entry.contains("RewardNotificationString")) {
                info.RewardNotificationString = Tables::ReadText(entry, "RewardNotificationString", path);
            }
            info.RewardType = Tables::ReadEnum<RewardType>(entry, "RewardType", path);
            // The reward type decides which pair of keys is required. The keys of the other kind
            // are not read, and their fields keep their defaults.
            if (info.RewardType == RewardType::Resource) {
                info.ResourceType = Tables::ReadEnum<Enums::ResourceType>(entry, "ResourceType", path);
                info.ResourceCount = ReadCount(entry, "ResourceCount", path, 1);
            } else {
                info.ChestType = Tables::ReadEnum<Enums::ChestType>(entry, "ChestType", path);
                info.ChestCount = ReadCount(entry, "ChestCount", path, 1);
            }
            const std::string waitPath = Engine::JsonPath(path, "RewardWaitTime");
            const Engine::Json& wait = Engine::Member(entry, "RewardWaitTime", path);
            Engine::RequireObject(wait, waitPath);
            // Walks key names paired with member pointers, so one loop fills all three fields.
            // Each key may be left out, and there is no limit of 59: 90 minutes is as valid as 1
            // hour and 30 minutes.
            for (const auto& [key, field] : {std::pair{"Hours", &RewardWaitTime::Hours},
                                             {"Minutes", &RewardWaitTime::Minutes},
                                             {"Seconds", &RewardWaitTime::Seconds}}) {
                if (wait.contains(key)) {
                    info.RewardWaitTime.*field = ReadCount(wait, key, waitPath, 0);
                }
            }
            // The parts may each be zero, but their total may not, so an empty RewardWaitTime
            // object is refused unless the defaults already add up to a second.
            if (info.RewardWaitTime.TotalSeconds() < 1) {
                throw Engine::JsonFormatError(waitPath + ": must be at least one second");
            }
            config->m_rewardsList.push_back(info);
        }
    });
    return config;
}

std::unique_ptr<RewardsConfig> LoadRewardsConfig() {
    return ParseRewardsConfig(Shipped::kRewardsConfigJson, Shipped::kRewardsConfigFile);
}

std::string FormatRemaining(double seconds) {
    const std::int64_t whole = seconds <= 0.0 ? 0 : static_cast<std::int64_t>(std::floor(seconds));
    // Even the largest 64-bit number of seconds has 16 digits of hours, so the text needs at most
    // 23 bytes with its terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    return text;
}

} // namespace Tolvane::Scripts::Configs
