#pragma once

// The saved record as JSON.

#include "engine/services/Json.h"
#include "game/data/GameData.h"

#include <string>
#include <string_view>

namespace Tolvane::Scripts::Controllers::Data {

// The record as a JSON document: keys in field order, enumerations as their
// integer values, floats in their shortest exact form, the two date fields as
// strings.
Engine::Json GameDataToJson(const GameData& data);
// Pretty-printed JSON text of the record.
std::string SerializeGameData(const GameData& data);

// Reads a record back, checking the whole document: every field present with
// its type, 32-bit integers, no negative count or index, enumeration values
// that exist, date strings in the binary date form. Anything else throws
// Engine::JsonFormatError naming the offending field, e.g.
// "ResourcesSlots[3].Count: negative count -2". Unknown keys are ignored.
GameData GameDataFromJson(const Engine::Json& document);
GameData ParseGameData(std::string_view text);

} // namespace Tolvane::Scripts::Controllers::Data
