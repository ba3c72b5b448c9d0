#include "game/levels/format/JsonFields.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::Levels::Json {

namespace {

std::string TypeName(const json& value) {
    if (value.is_null()) {
        return "null";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_number_integer()) {
        return "an integer";
    }
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_array()) {
        return "a list";
    }
    return "an object";
}

const json* Field(const json& object, std::string_view key, std::string_view path, bool required,
                  ErrorSink& errors) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            errors.Error(Join(path, key), "missing required field");
        }
        return nullptr;
    }
    return &*it;
}

} // namespace

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::optional<json> Parse(std::string_view text, ErrorSink& errors) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // error.byte is the 1-based offset of the offending character.
        std::size_t offset = error.byte == 0 ? 0 : std::min<std::size_t>(error.byte - 1, text.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(
                                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
        std::size_t column =
            lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (auto colon = what.find(": ");
            colon != std::string::npos && what.rfind("[json.exception", 0) == 0) {
            what = what.substr(colon + 2);
        }
        errors.Error("", "invalid JSON at line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": " + what);
        return std::nullopt;
    }
}

void RejectUnknownKeys(const json& object, std::string_view path,
                       std::initializer_list<std::string_view> known, ErrorSink& errors) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            std::string list;
            for (std::string_view k : known) {
                list += list.empty() ? "" : ", ";
                list += k;
            }
            errors.Error(Join(path, it.key()), "unknown field (known fields: " + list + ")");
        }
    }
}

std::optional<long long> Integer(const json& object, std::string_view key, std::string_view path,
                                 bool required, ErrorSink& errors) {
    const json* value = Field(object, key, path, required, errors);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<long long>();
    }
    if (value->is_number_float()) {
        double d = value->get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e9) {
            return static_cast<long long>(d);
        }
    }
    errors.Error(Join(path, key), "must be an integer, not " + TypeName(*value));
    return std::nullopt;
}

std::optional<double> Number(const json& object, std::string_view key, std::string_view path, bool required,
                             ErrorSink& errors) {
    const json* value = Field(object, key, path, required, errors);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        errors.Error(Join(path, key), "must be a number, not " + TypeName(*value));
        return std::nullopt;
    }
    return value->get<double>();
}

std::optional<bool> Boolean(const json& object, std::string_view key, std::string_view path, bool required,
                            ErrorSink& errors) {
    const json* value = Field(object, key, path, required, errors);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        errors.Error(Join(path, key), "must be true or false, not " + TypeName(*value));
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> String(const json& object, std::string_view key, std::string_view path,
                                  bool required, ErrorSink& errors) {
    const json* value = Field(object, key, path, required, errors);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        errors.Error(Join(path, key), "must be a string, not " + TypeName(*value));
        return std::nullopt;
    }
    return value->get<std::string>();
}

const json* Array(const json& object, std::string_view key, std::string_view path, bool required,
                  ErrorSink& errors) {
    const json* value = Field(object, key, path, required, errors);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->is_array()) {
        errors.Error(Join(path, key), "must be a list, not " + TypeName(*value));
        return nullptr;
    }
    return value;
}

} // namespace Tolvane::Scripts::Levels::Json
