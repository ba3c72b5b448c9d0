#pragma once

// Checked reading of the notification tables' JSON, shared by their loaders.

#include "engine/core/EnumInfo.h"
#include "engine/services/Json.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs::Tables {

// Parses `json` and hands the document to `read`; any shape error comes out
// as one std::runtime_error "<file>: <field>: <reason>".
inline void ReadTable(const std::string& file, std::string_view json,
                      const std::function<void(const Engine::Json&)>& read) {
    try {
        read(Engine::ParseJson(json));
    } catch (const Engine::JsonFormatError& error) {
        throw std::runtime_error(file + ": " + error.what());
    }
}

// Calls `read` for each object of the list under `key` of the root object,
// with the entry and its JSON path.
inline void ForEachEntry(const Engine::Json& root, const std::string& key,
                         const std::function<void(const Engine::Json&, const std::string&)>& read) {
    Engine::RequireObject(root, "");
    const Engine::Json& list = Engine::Member(root, key, "");
    Engine::RequireArray(list, key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Engine::JsonPath(key, i);
        Engine::RequireObject(list[i], path);
        read(list[i], path);
    }
}

// An enumeration member written by its name.
template <class E> E ReadEnum(const Engine::Json& object, std::string_view key, const std::string& path) {
    const std::string field = Engine::JsonPath(path, key);
    const std::string name = Engine::ReadString(Engine::Member(object, key, path), field);
    E value{};
    if (!Engine::EnumTryParse(name, value)) {
        std::string known;
        for (const auto& member : Engine::EnumMembers<E>()) {
            known += (known.empty() ? "" : ", ") + std::string(member.name);
        }
        throw Engine::JsonFormatError(field + ": unknown value \"" + name + "\" (one of " + known + ")");
    }
    return value;
}

// A string that must say something.
inline std::string ReadText(const Engine::Json& object, std::string_view key, const std::string& path) {
    const std::string field = Engine::JsonPath(path, key);
    std::string text = Engine::ReadString(Engine::Member(object, key, path), field);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        throw Engine::JsonFormatError(field + ": must not be empty");
    }
    return text;
}

// A list of strings that each say something.
inline std::vector<std::string> ReadTexts(const Engine::Json& object, std::string_view key,
                                          const std::string& path) {
    const std::string field = Engine::JsonPath(path, key);
    const Engine::Json& list = Engine::Member(object, key, path);
    Engine::RequireArray(list, field);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string itemPath = Engine::JsonPath(field, i);
        std::string text = Engine::ReadString(list[i], itemPath);
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            throw Engine::JsonFormatError(itemPath + ": must not be empty");
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace Tolvane::Scripts::Configs::Tables
