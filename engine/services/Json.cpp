/*
 * Turns JSON text into documents and back, and reads values out of them with checked types. Each
 * checked reader takes the path of its value, which JsonPath builds step by step, and Fail puts
 * that path in front of the message, so a mismatch surfaces as a JsonFormatError that names the
 * place. The functions keep no state between calls.
 */
#include "engine/services/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Tolvane::Engine {

namespace {

// An empty path stands for the root and prints as "document". Never returning is what lets
// ReadInt32 end with a call to it and no return value.
[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw JsonFormatError((path.empty() ? std::string("document") : path) + ": " + message);
}

const char* KindName(const Json& value) {
    if (value.is_number_integer()) {
        return "an integer";
    }
    if (value.is_number_float()) {
        return "a fractional number";
    }
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    default:
        return "a value of another kind";
    }
}

} // namespace

std::string ToPrettyJson(const Json& document) {
    return document.dump(4);
}

Json ParseJson(std::string_view text) {
    // Syntax errors are parse_error; numbers too large for a double are
    // out_of_range. Both mean the text is not a document we can use.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        throw JsonFormatError(std::string("not valid JSON: ") + error.what());
    }
}

Json FloatToJson(float value) {
    // The JSON writer would print NaN or infinity as null, which ReadFloat then refuses.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("a non-finite float has no JSON form");
    }
    // to_chars(float) gives the shortest digits that read back as this float.
    // The JSON writer prints doubles in their own shortest form, so handing it
    // the double nearest to those digits prints the same digits. Should that
    // double not convert back to the float (a double-rounding corner), the
    // exact double of the float is used instead, which always converts back.
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error == std::errc{}) {
        double shortest = 0.0;
        // to_chars writes no terminator, so the parse is bounded by its end pointer.
        const auto parsed = std::from_chars(digits, end, shortest);
        if (parsed.ec == std::errc{} && static_cast<float>(shortest) == value) {
            return Json(shortest);
        }
    }
    return Json(static_cast<double>(value));
}

const Json& Member(const Json& object, std::string_view key, const std::string& path) {
    // Without this check a lookup in an array or a string would be reported as a missing member
    // rather than a wrong type.
    RequireObject(object, path);
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(JsonPath(path, key), "missing");
    }
    // Refers into the caller's document, so it must not outlive it.
    return *found;
}

void RequireObject(const Json& value, const std::string& path) {
    if (!value.is_object()) {
        Fail(path, std::string("expected an object, found ") + KindName(value));
    }
}

void RequireArray(const Json& value, const std::string& path) {
    if (!value.is_array()) {
        Fail(path, std::string("expected an array, found ") + KindName(value));
    }
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) {
        Fail(path, std::string("expected true or false, found ") + KindName(value));
    }
    return value.get<bool>();
}

std::int32_t ReadInt32(const Json& value, const std::string& path) {
    // Unsigned values are tested first because the signed test accepts them too:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range
    // check. Here 2147483647 is accepted and 2147483648 refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(path, "integer " + std::to_string(number) + " is out of the 32-bit range");
        }
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // The parser stores negative integers as signed, so the lower bound matters here:
        // -2147483648 passes, -2147483649 does not.
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            Fail(path, "integer " + std::to_string(number) + " is out of the 32-bit range");
        }
        return static_cast<std::int32_t>(number);
    }
    Fail(path, std::string("expected an integer, found ") + KindName(value));
}

float ReadFloat(const Json& value, const std::string& path) {
    if (!value.is_number()) {
        Fail(path, std::string("expected a number, found ") + KindName(value));
    }
    // Integers are accepted as well, so 3 reads as 3.0f. 1e39 fits a double but becomes infinity
    // as a float and is refused.
    const auto number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) {
        Fail(path, "number is out of the float range");
    }
    return number;
}

std::string ReadString(const Json& value, const std::string& path) {
    if (!value.is_string()) {
        Fail(path, std::string("expected a string, found ") + KindName(value));
    }
    return value.get<std::string>();
}

std::string JsonPath(const std::string& parent, std::string_view key) {
    if (parent.empty()) {
        return std::string(key);
    }
    return parent + "." + std::string(key);
}

std::string JsonPath(const std::string& parent, std::size_t index) {
    // The index counts from 0, and an empty parent gives a bare "[2]".
    return parent + "[" + std::to_string(index) + "]";
}

} // namespace Tolvane::Engine
