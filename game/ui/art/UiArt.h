#pragma once

// The game's interface art: the palette, panel and button skins, and icons,
// painted in code in the blocky pixel style of the world.

#include "engine/ui/Sprite.h"
#include "engine/ui/art/UiSpriteArt.h"

namespace Tolvane::Scripts::UI::Art {

namespace Palette {
inline constexpr Engine::Color Ink{0.10f, 0.09f, 0.12f, 1.0f};
inline constexpr Engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color Gold{1.0f, 0.80f, 0.26f, 1.0f};
inline constexpr Engine::Color Cream{0.98f, 0.93f, 0.80f, 1.0f};
inline constexpr Engine::Color Dim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Engine::Color Slate{0.16f, 0.17f, 0.22f, 0.86f};
} // namespace Palette

// Sliced panels.
Engine::UI::SpritePtr StonePanel();      // dark stone with a light rim: dialogs
Engine::UI::SpritePtr TimeBlockRound();  // the time block on its own (after the merge)
Engine::UI::SpritePtr TimeBlockTop();    // the upper of the two joined time blocks
Engine::UI::SpritePtr TimeBlockBottom(); // the lower one
Engine::UI::SpritePtr GreenButton();     // the game's main button
Engine::UI::SpritePtr WoodButton();      // secondary buttons

// 16 × 16 icons, white with a dark outline so they read on any button.
Engine::UI::SpritePtr ResetIcon();
Engine::UI::SpritePtr HintIcon();
Engine::UI::SpritePtr BackIcon();
Engine::UI::SpritePtr TrophyIcon();
Engine::UI::SpritePtr ClockIcon();

} // namespace Tolvane::Scripts::UI::Art
