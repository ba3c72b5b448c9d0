// Painted sprites of the map screens: marker pictures, level pistons, wires, pages, the walking figure.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Map::Art {

// A biome's colours, shared by its marker picture and its panel skin.
struct BiomeColours {
    Engine::Render::Rgba8 sky;
    Engine::Render::Rgba8 skyLow;
    Engine::Render::Rgba8 ground;
    Engine::Render::Rgba8 groundDark;
    Engine::Render::Rgba8 panel;
    Engine::Render::Rgba8 panelRim;
    Engine::Render::Rgba8 completion;
};
BiomeColours ColoursOf(Enums::BiomeType biome);

Engine::UI::SpritePtr MarkerSky(Enums::BiomeType biome);
Engine::UI::SpritePtr MarkerGround(Enums::BiomeType biome);
Engine::UI::SpritePtr PanelBackground(Enums::BiomeType biome);
Engine::UI::SpritePtr PanelBorder(Enums::BiomeType biome);
Engine::UI::SpritePtr Arrow(bool right);

Engine::UI::SpritePtr MarkerFrame();   // the round frame of a marker
Engine::UI::SpritePtr ProgressTrack(); // the bar under a marker
Engine::UI::SpritePtr MarkerPlank();   // the board the bar hangs on
Engine::UI::SpritePtr LockIcon();
Engine::UI::SpritePtr FlagIcon();
Engine::UI::SpritePtr SwordIcon();
Engine::UI::SpritePtr CheckIcon();
Engine::UI::SpritePtr Cloud();
Engine::UI::SpritePtr Figure();     // the little walker of the map screens
Engine::UI::SpritePtr PistonBody(); // a level button's piston, from the side
Engine::UI::SpritePtr PistonHead();
Engine::UI::SpritePtr RedstoneDust(); // a wire piece (white, tinted by the line)
Engine::UI::SpritePtr PageDot();      // a page of the level strip
Engine::UI::SpritePtr Minecart();     // the start sequence's cart with its rider
Engine::UI::SpritePtr Rail();
Engine::UI::SpritePtr Shadow();
Engine::UI::SpritePtr PlusIcon();
Engine::UI::SpritePtr MinusIcon();
Engine::UI::SpritePtr SliderKnob();
Engine::UI::SpritePtr CloseIcon();

} // namespace Tolvane::Scripts::Map::Art
