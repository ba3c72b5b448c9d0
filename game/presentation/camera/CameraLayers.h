#pragma once

// The render layers of the game's scene and the layer sets each camera place
// renders. Off-stage scenes (album previews, chest buttons) sit on their own
// layer that only their render-texture cameras draw.

#include <cstdint>

namespace Tolvane::Scripts::Camera::Layers {

inline constexpr int Default = 0;      // the level and everything of the world
inline constexpr int Water = 4;        // water surfaces and what floats on them
inline constexpr int ChestStage = 8;   // the chest opening and block preview stage
inline constexpr int FishingStage = 9; // the pond, the rod and the float
inline constexpr int MapStage = 10;    // the chapter map's landmarks
inline constexpr int OffStage = 16;    // drawn only into render textures

constexpr std::uint32_t Bit(int layer) {
    return (layer >= 0 && layer < 32) ? (std::uint32_t{1} << static_cast<unsigned>(layer)) : 0u;
}

inline constexpr std::uint32_t MainGameMask = Bit(Default) | Bit(Water);
inline constexpr std::uint32_t MapMask = Bit(Default) | Bit(Water) | Bit(MapStage);
inline constexpr std::uint32_t ChestMask = Bit(Default) | Bit(ChestStage);
inline constexpr std::uint32_t FishingMask = Bit(Default) | Bit(Water) | Bit(FishingStage);
// The float close-up shows only the water and the fishing gear.
inline constexpr std::uint32_t FloatCloseUpMask = Bit(Water) | Bit(FishingStage);

} // namespace Tolvane::Scripts::Camera::Layers
