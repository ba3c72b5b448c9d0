/*
 * Declares one GridObject subclass per block kind through two macros, which are undefined again at
 * the end so that they do not leak into including files. The classes add no state; they differ in
 * their type and, for the six sounding ones, in the PlacementSound their BlockShowSound override
 * returns.
 */
#pragma once

#include "game/grid/GridObject.h"

// The plain ground and wall blocks of a level. They behave as any grid object;
// a few make a placement sound when they are shown on or taken off the grid.
namespace Tolvane::Scripts::GridObjects::Objects::PlatformBlocks {

// The body already ends in a semicolon, so the uses below take none. BlockShowSound stays as
// GridObject defines it.
#define TOLVANE_SILENT_BLOCK(Name)                                                                           \
    class Name : public GridObject {};

// Sound is pasted behind an address-of operator and the pointer outlives the call, so it has to
// name an object with static storage, such as the PlacementSounds constants.
#define TOLVANE_SOUNDING_BLOCK(Name, Sound)                                                                  \
    class Name : public GridObject {                                                                         \
    public:                                                                                                  \
        const PlacementSound* BlockShowSound() const override { return &Sound; }                             \
    };

// Blocks may share a constant: the first three return the same address, so the pointer tells the
// sound, not the block kind.
TOLVANE_SOUNDING_BLOCK(ClayObject, PlacementSounds::Grass)
TOLVANE_SOUNDING_BLOCK(DirtObject, PlacementSounds::Grass)
TOLVANE_SOUNDING_BLOCK(GrassObject, PlacementSounds::Grass)
TOLVANE_SOUNDING_BLOCK(GravelObject, PlacementSounds::Gravel)
TOLVANE_SOUNDING_BLOCK(SandObject, PlacementSounds::Sand)
TOLVANE_SOUNDING_BLOCK(ShoreSandObject, PlacementSounds::Sand)

TOLVANE_SILENT_BLOCK(BasaltObject)
TOLVANE_SILENT_BLOCK(BlackstoneObject)
TOLVANE_SILENT_BLOCK(BlueIceObject)
TOLVANE_SILENT_BLOCK(DeepslateObject)
TOLVANE_SILENT_BLOCK(FrostedIceObject)
TOLVANE_SILENT_BLOCK(LavaObject)
TOLVANE_SILENT_BLOCK(MagmaObject)
TOLVANE_SILENT_BLOCK(MossObject)
TOLVANE_SILENT_BLOCK(NetherQuartzObject)
TOLVANE_SILENT_BLOCK(NetherrackObject)
TOLVANE_SILENT_BLOCK(PackedIceObject)
TOLVANE_SILENT_BLOCK(RootedDirtObject)
TOLVANE_SILENT_BLOCK(SandstoneObject)
TOLVANE_SILENT_BLOCK(SnowGrassObject)
TOLVANE_SILENT_BLOCK(SnowObject)
TOLVANE_SILENT_BLOCK(SoulsandObject)
TOLVANE_SILENT_BLOCK(StoneObject)
TOLVANE_SILENT_BLOCK(WaterObject)
TOLVANE_SILENT_BLOCK(SeaStoneObject)
TOLVANE_SILENT_BLOCK(ReefStoneObject)
TOLVANE_SILENT_BLOCK(MossSlateObject)
TOLVANE_SILENT_BLOCK(OreSlateObject)

#undef TOLVANE_SILENT_BLOCK
#undef TOLVANE_SOUNDING_BLOCK

} // namespace Tolvane::Scripts::GridObjects::Objects::PlatformBlocks
