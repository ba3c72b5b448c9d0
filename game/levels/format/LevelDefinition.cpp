/*
 * Finds objects by cell, steps positions across the grid, converts taps to and from their text
 * form, and builds the messages of format errors. The two tap parsers work in layers, the list
 * parser cutting the text at commas and handing each piece to the single one. Both give nullopt
 * for malformed text and check the form only, not whether the cell exists.
 */
#include "game/levels/format/LevelDefinition.h"

#include "game/levels/format/FormatError.h"

#include <charconv>

namespace Tolvane::Scripts::Levels {

// Scans the layer's whole object list on each call. The pointers lead into Objects and are invalid
// once that vector grows or is moved from element by element, so call it when the layer is
// complete.
std::vector<const ObjectDefinition*> LayerDefinition::ObjectsAt(int row, int column) const {
    std::vector<const ObjectDefinition*> list;
    for (const ObjectDefinition& object : Objects) {
        if (object.Row == row && object.Column == column) {
            list.push_back(&object);
        }
    }
    return list;
}

void StepPosition(ObjectSide side, int n, int& row, int& column) {
    switch (side) {
    case ObjectSide::Forward:
        row -= n;
        break;
    case ObjectSide::Right:
        column += n;
        break;
    case ObjectSide::Backward:
        row += n;
        break;
    case ObjectSide::Left:
        column -= n;
        break;
    }
}

std::string ToString(const TapPosition& tap) {
    return std::to_string(tap.Layer) + ":" + std::to_string(tap.Row) + ":" + std::to_string(tap.Column);
}

std::string ToString(const std::vector<TapPosition>& taps) {
    std::string text;
    for (const TapPosition& tap : taps) {
        if (!text.empty()) {
            text += ",";
        }
        text += ToString(tap);
    }
    return text;
}

// Takes exactly three non-negative numbers: "0:2:1" gives layer 0, row 2, column 1, while "0:2",
// "0:2:1x" and "0: 2:1" are refused.
std::optional<TapPosition> ParseTapPosition(std::string_view text) {
    int values[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, error] = std::from_chars(p, end, values[i]);
        // A number too large for an int fails here as well. The error is tested first because a
        // failed from_chars leaves the value unset.
        if (error != std::errc() || values[i] < 0) {
            return std::nullopt;
        }
        p = next;
        if (i < 2) {
            if (p == end || *p != ':') {
                return std::nullopt;
            }
            ++p;
        }
    }
    if (p != end) {
        return std::nullopt;
    }
    return TapPosition{values[0], values[1], values[2]};
}

// Empty or blank text is a valid list of no taps. Spaces around a tap are dropped, but an empty
// piece is an error, so "0:2:1," fails at its trailing comma.
std::optional<std::vector<TapPosition>> ParseTapList(std::string_view text) {
    std::vector<TapPosition> taps;
    while (!text.empty() && (text.front() == ' ')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return taps;
    }
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        auto tap = ParseTapPosition(part);
        if (!tap) {
            return std::nullopt;
        }
        taps.push_back(*tap);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return taps;
}

std::string FormatError::Message() const {
    if (Path.empty()) {
        return File + ": " + Reason;
    }
    return File + ": " + Path + ": " + Reason;
}

namespace {
std::string JoinMessages(const std::vector<FormatError>& errors) {
    std::string text;
    for (const FormatError& error : errors) {
        if (!text.empty()) {
            text += "\n";
        }
        text += error.Message();
    }
    return text;
}
} // namespace

// The base class is initialised first, so the messages are joined before the list is moved into
// the member.
FormatException::FormatException(std::vector<FormatError> errors)
    : std::runtime_error(JoinMessages(errors)), m_errors(std::move(errors)) {}

} // namespace Tolvane::Scripts::Levels
