/*
 * Builds the table of resource icons and descriptions from JSON, looks records up in it, and fills
 * numbered placeholders in text. Loading hands the built-in JSON to the parser, which checks the
 * records one by one and then checks that no resource was left out. FormatMask uses none of this
 * and stands on its own.
 */
#include "game/economy/resources/ResourceInfoConfig.h"

#include "game/economy/notifications/TableReading.h"
#include "game/economy/resources/ShippedResourceTables.h"
#include "game/ui/art/ItemIcons.h"

#include <stdexcept>

namespace Tolvane::Scripts::Configs {

// The reference points into ResourceInfoList, so it holds only until that list changes. A parsed
// table covers the whole enum, so the throw is met by lists filled in some other way.
const ResourceInfo& ResourceInfoConfig::GetResourceInfo(Enums::ResourceType type) const {
    for (const ResourceInfo& info : ResourceInfoList) {
        if (info.ResourceType == type) {
            return info;
        }
    }
    throw std::out_of_range("ResourceInfoConfig: no record for the resource " + Engine::EnumName(type));
}

std::unique_ptr<ResourceInfoConfig> ParseResourceInfoConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<ResourceInfoConfig>();
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        const std::string listPath = "ResourceInfoList";
        const Engine::Json& list = Engine::Member(root, listPath, "");
        Engine::RequireArray(list, listPath);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Engine::JsonPath(listPath, i);
            Engine::RequireObject(list[i], path);
            ResourceInfo info;
            info.ResourceType = Tables::ReadEnum<Enums::ResourceType>(list[i], "ResourceType", path);
            // The new record is not in the list yet, so it can't match itself. A second record of
            // a type would never be found, since GetResourceInfo stops at the first.
            for (const ResourceInfo& earlier : config->ResourceInfoList) {
                if (earlier.ResourceType == info.ResourceType) {
                    throw Engine::JsonFormatError(Engine::JsonPath(path, "ResourceType") + ": " +
                                                  Engine::EnumName(info.ResourceType) +
                                                  " is described twice");
                }
            }
            info.IconName = Tables::ReadText(list[i], "Icon", path);
            // Checked before the icon is fetched, so a misspelt name is reported with its place in
            // the table.
            if (!UI::Art::HasItemIcon(info.IconName)) {
                throw Engine::JsonFormatError(Engine::JsonPath(path, "Icon") + ": no icon named \"" +
                                              info.IconName + "\"");
            }
            info.Icon = UI::Art::ItemIcon(info.IconName);
            info.Description = Tables::ReadText(list[i], "Description", path);
            config->ResourceInfoList.push_back(std::move(info));
        }
        // Runs after the whole list is read, because a gap shows only then. A member added to the
        // enum without a record in the table makes loading fail here.
        for (const auto& member : Engine::EnumMembers<Enums::ResourceType>()) {
            bool found = false;
            for (const ResourceInfo& info : config->ResourceInfoList) {
                found = found || info.ResourceType == member.value;
            }
            if (!found) {
                throw Engine::JsonFormatError(listPath + ": no record for the resource " +
                                              std::string(member.name));
            }
        }
    });
    return config;
}

std::unique_ptr<ResourceInfoConfig> LoadResourceInfoConfig() {
    return ParseResourceInfoConfig(Shipped::kResourceInfoConfigJson, Shipped::kResourceInfoConfigFile);
}

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI {

// With the argument 25, "You have {0}" gives "You have 25" and "{{0}}" gives "{25}", while "{1}"
// and "{}" stay as they are. The mask is scanned once and inserted text is not scanned again, so
// braces inside an argument are kept.
std::string FormatMask(const std::string& mask, const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '{') {
            const std::size_t close = mask.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                const std::string digits = mask.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const std::size_t index = std::stoul(digits);
                    if (index < arguments.size()) {
                        text += arguments[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        text += mask[i];
    }
    return text;
}

} // namespace Tolvane::Scripts::UI
