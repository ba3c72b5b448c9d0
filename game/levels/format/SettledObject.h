// Settled objects: one grid object of a level at rest, as the level tools list and compare them.
#pragma once

#include "game/levels/format/GridKinds.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

// One object of a settled level, the same for the real game (the level player) and the rules
// model, so the two compare field by field. Lists are ordered by layer, row, column, then the
// object's place in its cell's list.
struct SettledObject {
    std::string Kind;
    int Layer = 0;
    int Row = 0;
    int Column = 0;
    ObjectSide Side = ObjectSide::Forward;
    bool Active = true; // false for objects hidden in a hole's or an elevator's shaft
    friend bool operator==(const SettledObject&, const SettledObject&) = default;
};
std::string ToString(const SettledObject& object);               // "StoneObject 1:2:3 Forward" (+ " hidden")
std::string ToString(const std::vector<SettledObject>& objects); // one object a line

} // namespace Tolvane::Scripts::Levels
