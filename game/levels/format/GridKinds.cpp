/*
 * Holds the fixed table of grid object kinds with their default flags, and the small tables that
 * pair enumeration members with their spelling in level files. Parsing and printing go through the
 * same pair table, one searching by text and the other by value, so a spelling that is printed
 * also parses back. The tables are constexpr data in static storage, so the views, spans and
 * pointers handed out stay valid for the whole run and no set-up call is needed. The comma
 * separated name lists are separate literals that have to follow the tables by hand.
 */
#include "game/levels/format/GridKinds.h"

#include <array>

namespace Tolvane::Scripts::Levels {

namespace {

using C = KindCategory;

// Flags: solid, movable, rotatable, tilts when moved.
constexpr std::array kKinds{
    KindInfo{"BasaltObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"BlackstoneObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"BlueIceObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"ClayObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"DeepslateObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"DirtObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"FrostedIceObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"GrassObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"GravelObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"LavaObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"MagmaObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"MossObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"NetherQuartzObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"NetherrackObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"PackedIceObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"RootedDirtObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SandObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SandstoneObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SnowGrassObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SnowObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SoulsandObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"StoneObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"WaterObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"ShoreSandObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"SeaStoneObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"ReefStoneObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"MossSlateObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"OreSlateObject", C::PlainBlock, true, true, true, false, true},
    KindInfo{"ChestObject", C::Chest, true, true, true, true, true},
    KindInfo{"TargetChestObject", C::Chest, true, true, true, true, true},
    KindInfo{"PistonObject", C::Piston, true, false, true, false, true},
    KindInfo{"StickyPistonObject", C::StickyPiston, true, false, true, false, true},
    KindInfo{"DoublePistonFrontObject", C::DoublePistonFront, true, false, false, false, true},
    KindInfo{"DoublePistonBackObject", C::DoublePistonBack, true, false, false, false, true},
    KindInfo{"RotatorObject", C::Rotator, true, false, false, false, true},
    KindInfo{"ElevatorObject", C::Elevator, true, false, false, false, true},
    KindInfo{"PotObject", C::Pot, true, true, false, false, true},
    KindInfo{"BeltObject", C::Belt, false, false, false, false, true},
    KindInfo{"HoleObject", C::Hole, false, false, false, false, true},
    KindInfo{"TargetObject", C::Target, false, false, false, false, true},
    KindInfo{"PullupObject", C::Pullup, false, false, false, false, false},
};

// Compares the exact text, case included: "Left" is found in kSides, while "left" or " Left" gives
// nullopt. The miss is left for the caller to report, since only the caller knows the field's
// path.
template <typename E, std::size_t N>
std::optional<E> Lookup(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view text) {
    for (const auto& [name, value] : table) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// The reverse search, by value. A value cast from a number outside the enumeration matches no row
// and gives "?", so the result can be put into a message without a check.
template <typename E, std::size_t N>
std::string_view Name(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
    for (const auto& [name, member] : table) {
        if (member == value) {
            return name;
        }
    }
    return "?";
}

// The row order matters here: SideFromIndex uses the row number as the side index, so the rows
// must stay in the order that SideIndex counts. The other pair tables are only searched, so their
// order is free.
constexpr std::array<std::pair<std::string_view, ObjectSide>, 4> kSides{{
    {"Forward", ObjectSide::Forward},
    {"Right", ObjectSide::Right},
    {"Backward", ObjectSide::Backward},
    {"Left", ObjectSide::Left},
}};
constexpr std::array<std::pair<std::string_view, RotateDirection>, 2> kDirections{{
    {"Clockwise", RotateDirection::Clockwise},
    {"Anticlockwise", RotateDirection::Anticlockwise},
}};
constexpr std::array<std::pair<std::string_view, BiomeType>, 6> kBiomes{{
    {"Plains", BiomeType::Plains},
    {"Desert", BiomeType::Desert},
    {"Ocean", BiomeType::Ocean},
    {"Snow", BiomeType::Snow},
    {"Nether", BiomeType::Nether},
    {"Caves", BiomeType::Caves},
}};
constexpr std::array<std::pair<std::string_view, ChestType>, 2> kChests{{
    {"Basic", ChestType::Basic},
    {"Golden", ChestType::Golden},
}};

} // namespace

// A view of the static table, not a copy. The table's size is deduced, so a new row shows up here
// without further change.
std::span<const KindInfo> AllKinds() {
    return kKinds;
}

// Returns a pointer into the static table, or nullptr for an unknown name. Kinds that are not
// Placeable are found too, so a caller that places objects must test that flag itself.
const KindInfo* FindKind(std::string_view name) {
    for (const KindInfo& kind : kKinds) {
        if (kind.Name == name) {
            return &kind;
        }
    }
    return nullptr;
}

// The answer depends on the category alone. Because of the default branch, a category added to the
// enumeration counts as not tappable until it is listed here.
bool IsTappable(KindCategory category) {
    switch (category) {
    case C::Piston:
    case C::StickyPiston:
    case C::DoublePistonFront:
    case C::DoublePistonBack:
    case C::Rotator:
    case C::Pot:
        return true;
    default:
        return false;
    }
}

int SideIndex(ObjectSide side) {
    switch (side) {
    case ObjectSide::Forward:
        return 0;
    case ObjectSide::Right:
        return 1;
    case ObjectSide::Backward:
        return 2;
    case ObjectSide::Left:
        return 3;
    }
    // Reached only by a value that is no member of the enumeration.
    return 0;
}

// Accepts any int and wraps it into 0 to 3. In C++ the remainder of a negative number is negative,
// hence the added 4: -1 gives -1, then 3, which is Left; 5 gives 1, which is Right.
ObjectSide SideFromIndex(int index) {
    return kSides[static_cast<std::size_t>(((index % 4) + 4) % 4)].second;
}

std::string_view ToString(ObjectSide side) {
    return Name(kSides, side);
}
std::string_view ToString(RotateDirection direction) {
    return Name(kDirections, direction);
}
std::string_view ToString(BiomeType biome) {
    return Name(kBiomes, biome);
}
std::string_view ToString(ChestType chest) {
    return Name(kChests, chest);
}
std::optional<ObjectSide> ParseObjectSide(std::string_view text) {
    return Lookup(kSides, text);
}
std::optional<RotateDirection> ParseRotateDirection(std::string_view text) {
    return Lookup(kDirections, text);
}
std::optional<BiomeType> ParseBiomeType(std::string_view text) {
    return Lookup(kBiomes, text);
}
std::optional<ChestType> ParseChestType(std::string_view text) {
    return Lookup(kChests, text);
}

// Written out by hand rather than built from kSides. A member added to a pair table must be added
// to its list as well, or error messages will leave out a value that the parser accepts.
std::string_view ObjectSideNames() {
    return "Forward, Right, Backward, Left";
}
std::string_view RotateDirectionNames() {
    return "Clockwise, Anticlockwise";
}
std::string_view BiomeTypeNames() {
    return "Plains, Desert, Ocean, Snow, Nether, Caves";
}
std::string_view ChestTypeNames() {
    return "Basic, Golden";
}

} // namespace Tolvane::Scripts::Levels
