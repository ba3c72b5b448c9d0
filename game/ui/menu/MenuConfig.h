// The bottom menu's sections: caption, icons, colours, lock and the notification events of each.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/ui/Sprite.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {

struct MenuPoint {
    std::string Name;
    Enums::HeadingPoint HeadingPoint = Enums::HeadingPoint::Main;
    Enums::MenuPointType PointType = Enums::MenuPointType::Static;
    bool Locked = false;
    Enums::NotificationEvent ShowNotificationEvent = Enums::NotificationEvent::None;
    Enums::NotificationEvent HideNotificationEvent = Enums::NotificationEvent::None;
    Engine::UI::SpritePtr Sprite;
    std::vector<Engine::UI::SpritePtr> AnimationSprites;
    float FrameDelay = 0.07f;
    bool Variative = false;
    Engine::UI::SpritePtr NormalIcon;
    Engine::UI::SpritePtr ActiveIcon;
    std::vector<Engine::UI::SpritePtr> ActiveIcons;
    Engine::Color VolumeColor{0.2f, 0.2f, 0.2f, 1.0f};
    float SizeMultiplier = 1.0f;
};

class MenuConfig : public ConfigAsset {
    TOLVANE_BINDABLE(MenuConfig)
public:
    // One point per section, in HeadingPoint order.
    std::vector<MenuPoint> m_menuPoints;
    const std::vector<MenuPoint>& MenuPoints() const { return m_menuPoints; }
    // The Locked flag of the section's point; std::out_of_range for a section without one.
    bool IsPointLocked(Enums::HeadingPoint point) const;
};

// The colours of the menu's buttons, one per button.
class ColorPalette : public ConfigAsset {
    TOLVANE_BINDABLE(ColorPalette)
public:
    std::vector<Engine::Color> Colors;
};

// Reads {"MenuPoints": [{"Name": "Shop", "HeadingPoint": "Shop", "PointType": "Static", "Locked": false,
// "ShowNotificationEvent": "OnShopRewardAvailable", "HideNotificationEvent": "OnShopRewardUnavailable",
// "Sprite": "MenuShop", "VolumeColor": [r, g, b, a], "SizeMultiplier": 1.0}, ...], "Colors": [[r, g, b, a],
// ...]}. Every section needs exactly one point, listed in HeadingPoint order; icon names must exist. Errors
// name the file, the field and the reason.
struct MenuTables {
    std::unique_ptr<MenuConfig> Menu;
    std::unique_ptr<ColorPalette> Palette;
};
MenuTables ParseMenuConfig(std::string_view json, const std::string& file);
// The shipped table (content/tables/MenuConfig.json, built into the game).
MenuTables LoadMenuConfig();

} // namespace Tolvane::Scripts::Configs
