// Icon and description of every resource, and the format helper the counters share.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {

struct ResourceInfo {
    Enums::ResourceType ResourceType = Enums::ResourceType::Gold;
    std::string IconName;
    Engine::UI::SpritePtr Icon;
    std::string Description;
};

class ResourceInfoConfig : public ConfigAsset {
    TOLVANE_BINDABLE(ResourceInfoConfig)
public:
    std::vector<ResourceInfo> ResourceInfoList;
    // The first record of the type; std::out_of_range when there is none.
    const ResourceInfo& GetResourceInfo(Enums::ResourceType type) const;
};

// Reads {"ResourceInfoList": [{"ResourceType": "Gold", "Icon": "Gold", "Description": "..."}]}; every
// resource needs exactly one record with a known icon. Errors name the file, the field and the reason.
std::unique_ptr<ResourceInfoConfig> ParseResourceInfoConfig(std::string_view json, const std::string& file);
// The shipped table (content/tables/ResourceInfoConfig.json, built into the game).
std::unique_ptr<ResourceInfoConfig> LoadResourceInfoConfig();

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI {
// `mask` with every "{i}" replaced by the i-th argument (other braces stay as written).
std::string FormatMask(const std::string& mask, const std::vector<std::string>& arguments);
} // namespace Tolvane::Scripts::UI
