/*
 * Turns a level file into a definition paired with its rules model, and quotes text for JSON that
 * is written by hand. Loading stops with nullopt when the reader gives no level or the model's
 * limits are exceeded, with the reasons already printed.
 */
#include "app/tolvane-levels/CommandSupport.h"

#include <cstdio>
#include <ostream>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;

std::optional<LoadedLevel> LoadForSolving(const std::string& file, std::ostream& errors) {
    LevelReadResult read = LoadLevel(file);
    for (const FormatError& warning : read.Warnings) {
        errors << "warning: " << warning.Message() << "\n";
    }
    for (const FormatError& error : read.Errors) {
        errors << "error: " << error.Message() << "\n";
    }
    if (!read.Level) {
        return std::nullopt;
    }
    LoadedLevel loaded;
    loaded.Definition = std::move(*read.Level);
    try {
        loaded.Model = std::make_unique<RulesModel>(loaded.Definition);
    } catch (const ModelLimitError& error) {
        errors << "error: " << file << ": " << error.what() << "\n";
        return std::nullopt;
    }
    return loaded;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, UTF-8 bytes are negative and would pass for control characters
            // without the cast.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace Tolvane::LevelTools
