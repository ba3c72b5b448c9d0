// Vocabulary shared by the level files, the level reader and the solver: the grid object kinds with
// their default flags, and the few enumerations a level file names. Those enumerations are the
// game's own (game/frame/Enums.h, a header of plain enumerations): what the reader parses is what
// the game plays with, with no conversion between them.
#pragma once

#include "game/frame/Enums.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tolvane::Scripts::Levels {

using ObjectSide = Enums::ObjectSide;
using RotateDirection = Enums::RotateDirection;
using BiomeType = Enums::BiomeType;
using ChestType = Enums::ChestType;

// What a kind does on the grid; every class of one category behaves alike.
enum class KindCategory : std::uint8_t {
    PlainBlock,
    Chest, // ChestObject and TargetChestObject: what targets wait for
    Piston,
    StickyPiston,
    DoublePistonFront,
    DoublePistonBack,
    Rotator,
    Elevator,
    Pot,
    Belt,
    Hole,
    Target,
    Pullup,
};

struct KindInfo {
    std::string_view Name; // the grid object's class name, as written in level files
    KindCategory Category;
    bool Solid;
    bool Movable;
    bool Rotatable;
    bool ApplyTilt;
    bool Placeable; // false for kinds the game creates itself (the elevator's pull-up platform)
};

// Every kind, plain blocks first in name order, then chests and mechanisms.
std::span<const KindInfo> AllKinds();
const KindInfo* FindKind(std::string_view name);
bool IsTappable(KindCategory category);

// Side index used by the solver: 0 Forward, 1 Right, 2 Backward, 3 Left (the turning order).
int SideIndex(ObjectSide side);
ObjectSide SideFromIndex(int index);

std::string_view ToString(ObjectSide side);
std::string_view ToString(RotateDirection direction);
std::string_view ToString(BiomeType biome);
std::string_view ToString(ChestType chest);
std::optional<ObjectSide> ParseObjectSide(std::string_view text);
std::optional<RotateDirection> ParseRotateDirection(std::string_view text);
std::optional<BiomeType> ParseBiomeType(std::string_view text);
std::optional<ChestType> ParseChestType(std::string_view text);

// Comma separated member names, for error messages ("Forward, Right, Backward, Left").
std::string_view ObjectSideNames();
std::string_view RotateDirectionNames();
std::string_view BiomeTypeNames();
std::string_view ChestTypeNames();

} // namespace Tolvane::Scripts::Levels
