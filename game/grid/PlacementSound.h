#pragma once

#include "game/frame/Enums.h"

namespace Tolvane::Scripts::GridObjects {

// The grouped one-off sound a grid object plays when it is shown on the grid
// (and when it is taken away): a random clip of the class's group at a volume
// drawn from [MinVolume, MaxVolume].
struct PlacementSound {
    Enums::SoundClass SoundClass = Enums::SoundClass::None;
    float MinVolume = 0.0f;
    float MaxVolume = 0.0f;
};

namespace PlacementSounds {
inline constexpr PlacementSound Grass{Enums::SoundClass::Grass, 0.02f, 0.05f};
inline constexpr PlacementSound Gravel{Enums::SoundClass::Gravel, 0.02f, 0.05f};
inline constexpr PlacementSound Sand{Enums::SoundClass::Sand, 0.02f, 0.05f};
inline constexpr PlacementSound Wood{Enums::SoundClass::Wood, 0.2f, 0.3f};
inline constexpr PlacementSound Stone{Enums::SoundClass::Stone, 0.2f, 0.3f};
} // namespace PlacementSounds

} // namespace Tolvane::Scripts::GridObjects
