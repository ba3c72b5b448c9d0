#pragma once

// JSON documents (insertion-ordered) and their errors.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tolvane::Engine {

// JSON documents keep their members in insertion order, so a record written
// field by field comes out in declaration order.
using Json = nlohmann::ordered_json;

// A document does not have the expected shape. The message starts with the
// path of the offending value, e.g. "ChaptersList[2].LevelsList[0].ProgressState".
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pretty-printed text: four blanks per level, members in stored order, UTF-8.
std::string ToPrettyJson(const Json& document);

// Parses text; throws JsonFormatError (with the parser's position) on bad syntax.
Json ParseJson(std::string_view text);

// A float as a JSON number that reads back as the same float: the shortest
// decimal that round-trips through float, e.g. 0.1f is written 0.1, not
// 0.10000000149011612. Non-finite values have no JSON form and throw
// std::invalid_argument.
Json FloatToJson(float value);

// Checked reading. `path` names the value in error messages.
const Json& Member(const Json& object, std::string_view key, const std::string& path);
void RequireObject(const Json& value, const std::string& path);
void RequireArray(const Json& value, const std::string& path);
bool ReadBool(const Json& value, const std::string& path);
// A JSON integer within the signed 32-bit range (1.0 is not an integer).
std::int32_t ReadInt32(const Json& value, const std::string& path);
// Any JSON number that is finite as a float.
float ReadFloat(const Json& value, const std::string& path);
std::string ReadString(const Json& value, const std::string& path);

// "parent.key" / "parent[index]"; a parent of "" gives just the key.
std::string JsonPath(const std::string& parent, std::string_view key);
std::string JsonPath(const std::string& parent, std::size_t index);

} // namespace Tolvane::Engine
