#pragma once

// The plain block kinds of a level and their generated 16 × 16 pixel art.
// The names match the game's block classes, so the game maps its own kinds
// to these by name.

#include "engine/render/art/MeshBuilder.h"
#include "engine/render/art/PixelCanvas.h"

#include <optional>
#include <span>
#include <string_view>

namespace Tolvane::Scripts::Presentation::Looks {

using namespace Engine::Render;
using namespace Engine::Render::Art;

enum class BlockArt {
    Clay,
    Dirt,
    Grass,
    Gravel,
    Sand,
    Basalt,
    Blackstone,
    BlueIce,
    Deepslate,
    FrostedIce,
    Lava,
    Magma,
    Moss,
    NetherQuartz,
    Netherrack,
    PackedIce,
    RootedDirt,
    Sandstone,
    SnowGrass,
    Snow,
    Soulsand,
    Stone,
    Water,
    // The sea floor: wet sand strewn with shells over dark sea-stone, the
    // sea-stone itself, and reef stone grown over with coral and a glowing
    // lantern bead.
    ShoreSand,
    SeaStone,
    ReefStone,
    // The cave floor: cobbled slate with moss creeping over it, and coursed
    // slate with flecks of ore.
    MossSlate,
    OreSlate,
};

std::span<const BlockArt> AllBlockArts();
std::string_view BlockArtName(BlockArt kind);
std::optional<BlockArt> BlockArtFromName(std::string_view name);

// Texture layout of a plain block: a 64 × 16 strip, top | side | bottom |
// side again. Four tiles, not three: power-of-two textures all share one
// sampler state, so the GL driver needs fewer shader variants.
inline constexpr int kBlockTile = 16;
inline constexpr int kBlockStripWidth = 4 * kBlockTile;
// The unit cube of every plain block, with the top, side and bottom regions of the strip.
Mesh MakeBlockCube();

struct BlockFaces {
    PixelCanvas top;
    PixelCanvas side;
    PixelCanvas bottom;
};

// The three 16 × 16 faces, the same on every call.
BlockFaces PaintBlockFaces(BlockArt kind);
// The faces side by side as the block cube's 64 × 16 texture: top | side |
// bottom | side.
PixelCanvas PaintBlockStrip(BlockArt kind);
// The same strip for a block of the kind lying loose on the level (an
// obstacle to push about): every face a dressed panel with a raised bevel and
// a sunken middle, unlike the ground of the same kind.
PixelCanvas PaintObstacleStrip(BlockArt kind);

// Material extras of a kind: glowing ones (lava, magma) carry an emission.
struct BlockLook {
    glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
};
BlockLook BlockLookOf(BlockArt kind);

} // namespace Tolvane::Scripts::Presentation::Looks
