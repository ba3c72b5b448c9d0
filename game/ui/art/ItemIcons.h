// Generated icons of the things the player owns and the menu's sections, looked up by name.
#pragma once

#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::UI::Art {

// The 12 × 12 pixel-art icon of that name: the nine resources ("Gold",
// "Emerald", "Carrot", "Potato", "Wheat", "Beetroot", "Seeds", "Fish",
// "Worms"), the chests ("ChestBasic", "ChestGolden" and their small forms
// "ChestBasicSmall", "ChestGoldenSmall"), "Gem" (white, to be tinted by
// rarity), the menu's sections ("MenuShop", "MenuAlbum", "MenuMap",
// "MenuChests", "MenuGames") and the controls ("Lock", "Gear", "Plus",
// "Minus", "SoundOn", "SoundOff"). Throws std::out_of_range naming an unknown icon.
Engine::UI::SpritePtr ItemIcon(const std::string& name);
// Whether ItemIcon knows the name.
bool HasItemIcon(const std::string& name);
// Every name ItemIcon knows.
std::vector<std::string> ItemIconNames();

} // namespace Tolvane::Scripts::UI::Art
