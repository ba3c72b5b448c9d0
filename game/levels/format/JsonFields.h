// Small helpers for reading typed JSON fields while recording errors with their JSON path.
// Shared by the level and catalogue readers.
#pragma once

#include "game/levels/format/FormatError.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvane::Scripts::Levels::Json {

using nlohmann::json;

inline std::string Join(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}
inline std::string Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// Parses text; on a syntax error records it (with line and column) and returns nullopt.
std::optional<json> Parse(std::string_view text, ErrorSink& errors);

// Records an error for every key of `object` that is not in `known`.
void RejectUnknownKeys(const json& object, std::string_view path,
                       std::initializer_list<std::string_view> known, ErrorSink& errors);

// Typed field access: nullopt when the key is absent (an error when `required`) or of the wrong
// type (always an error).
std::optional<long long> Integer(const json& object, std::string_view key, std::string_view path,
                                 bool required, ErrorSink& errors);
std::optional<double> Number(const json& object, std::string_view key, std::string_view path, bool required,
                             ErrorSink& errors);
std::optional<bool> Boolean(const json& object, std::string_view key, std::string_view path, bool required,
                            ErrorSink& errors);
std::optional<std::string> String(const json& object, std::string_view key, std::string_view path,
                                  bool required, ErrorSink& errors);
// Returns the array (or nullptr) after checking its type.
const json* Array(const json& object, std::string_view key, std::string_view path, bool required,
                  ErrorSink& errors);

std::string Quoted(std::string_view text);

} // namespace Tolvane::Scripts::Levels::Json
