#pragma once

// The saved record as JSON.

#include "engine/services/Json.h"
#include "game/data/GameData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Controllers::Data {

// The record as a JSON document: keys in field order, enumerations as their
// integer values, floats in their shortest exact form, the two date fields as
// strings.
Engine::Json GameDataToJson(const GameData& data);
// Pretty-printed JSON text of the record.
std::string SerializeGameData(const GameData& data);

// The highest frame rate a save may ask for.
inline constexpr std::int32_t kMaxTargetFramerate = 1000;

// Reads a record back strictly, checking the whole document: every field
// present with its type, 32-bit integers, no negative count or index,
// enumeration values that exist, date strings in the binary date form.
// Anything else throws Engine::JsonFormatError naming the offending field,
// e.g. "ResourcesSlots[3].Count: negative count -2". Unknown keys are ignored.
GameData GameDataFromJson(const Engine::Json& document);
GameData ParseGameData(std::string_view text);

// Reads a record back keeping all it can, as a save is loaded: a value that
// is missing or cannot be used takes its new-game value (a count the nearest
// valid count, an index the entry's position, a volume the nearest end of its
// scale, a date `now`, or 25 hours before `now` for a timed reward); a list
// entry whose type does not exist is dropped, as are unknown keys; a missing
// shop reward is added as a new game has it. Each repair appends one line to
// `repairs`, e.g. "ResourcesSlots[3].Count: negative count -2; set to 0".
// Throws Engine::JsonFormatError only when the text is not JSON or not an object.
GameData RepairGameDataFromJson(const Engine::Json& document, Engine::DateTime now,
                                std::vector<std::string>& repairs);
GameData RepairGameData(std::string_view text, Engine::DateTime now, std::vector<std::string>& repairs);

} // namespace Tolvane::Scripts::Controllers::Data
