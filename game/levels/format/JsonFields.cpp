/*
 * Parses JSON text and reads typed fields from it, turning each failure into an ErrorSink entry
 * with a JSON path instead of an exception. Parse comes first and yields the document; the typed
 * readers then fetch their value through Field, which deals with absent keys, and check its type
 * themselves. A reader's empty result therefore means either an absent optional field or a
 * recorded error, and callers that must tell the two apart compare the sink's error count. Text
 * that is well formed but holds a number too large for a double is parsed a second time by
 * PathTracker, only to find where that number stands.
 */
#include "game/levels/format/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tolvane::Scripts::Levels::Json {

namespace {

// Words for the "must be ..., not ..." messages, article included. The integer test has to come
// before the general number test, because is_number() is true for integers as well.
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
    // What is left for parsed text once the tests above have failed is an object.
    return "an object";
}

// Finds the member and reports it only when it is both absent and required. A key that is present
// with the value null counts as present, so the caller's type check refuses it, even for an
// optional field.
const json* Field(const json& object, std::string_view key, std::string_view path, bool required,
                  ErrorSink& errors) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            errors.Error(Join(path, key), "missing required field");
        }
        return nullptr;
    }
    // Points into the document, so the result is valid only while the parsed root lives and is not
    // changed.
    return &*it;
}

// Follows a SAX parse to know the JSON path of the value being read, so that a
// value the parser cannot hold (a number beyond a double, such as 1e400) is
// reported where it stands.
class PathTracker : public nlohmann::json_sax<json> {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        m_frames.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& key) override {
        m_frames.back().Key = key;
        return true;
    }
    bool end_object() override {
        // The closed container is itself a value of its parent, so its frame is removed first and
        // Value() then advances the parent's index. In the other order the count would go to the
        // wrong frame.
        m_frames.pop_back();
        return Value();
    }
    bool start_array(std::size_t) override {
        m_frames.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override {
        m_frames.pop_back();
        return Value();
    }
    // The parser also calls this for a number out of range. The path is saved at once, while the
    // frames still describe the value being read, and returning false ends the pass.
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) override {
        m_errorPath = Path();
        m_errorToken = token;
        return false;
    }

    const std::string& ErrorPath() const { return m_errorPath; }
    const std::string& ErrorToken() const { return m_errorToken; }

private:
    struct Frame {
        bool IsArray;
        std::size_t Index; // of the next element
        std::string Key;   // of the member being read
    };

    // Runs after a complete value. Only lists count: after two elements Index is 2, the number of
    // the element that comes next and so the one to name if it fails. Object members are named by
    // key() instead.
    bool Value() {
        if (!m_frames.empty() && m_frames.back().IsArray) {
            ++m_frames.back().Index;
        }
        return true;
    }
    // Joins the open frames from the outside in. A list at index 0 under "layers", then a list at
    // index 3 under "objects", then the key "dropSpeed" give "layers[0].objects[3].dropSpeed".
    std::string Path() const {
        std::string path;
        for (const Frame& frame : m_frames) {
            path = frame.IsArray ? Index(path, frame.Index) : Join(path, frame.Key);
        }
        return path;
    }

    std::vector<Frame> m_frames;
    std::string m_errorPath;
    std::string m_errorToken;
};

} // namespace

// Adds the quotation marks only; quotes or control characters inside the text are not escaped.
// Meant for messages, not for writing JSON.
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
        // The line number is one more than the count of line breaks before the offending
        // character.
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
    } catch (const json::exception&) {
        // The text is JSON, but holds a value the parser cannot represent
        // (a number beyond a double). A second, path-tracking pass names it.
        PathTracker tracker;
        // The return value is not needed: the first pass has already failed, and the tracker holds
        // the path and the number's text.
        json::sax_parse(text.begin(), text.end(), &tracker);
        errors.Error(tracker.ErrorPath(),
                     "the number " + tracker.ErrorToken() + " is out of range (beyond what a double holds)");
        return std::nullopt;
    }
}

// Reports each unknown key on its own and lists the accepted ones, so a misspelt optional field is
// not silently ignored.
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

// Besides integer literals, takes numbers written with a fraction or exponent if their value is
// whole.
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
        // 2.0 and 1e3 pass as 2 and 1000, while 2.5 is refused. The bound applies to this branch
        // only and keeps the cast within range: 1e9 is refused although 1000000000, an integer
        // literal, is accepted above.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e9) {
            return static_cast<long long>(d);
        }
    }
    errors.Error(Join(path, key), "must be an integer, not " + TypeName(*value));
    return std::nullopt;
}

// Integer literals are accepted too and converted to double.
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

// Strict about the type: 0, 1 and "true" are refused.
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

// Checks only that the value is a list; the elements may be of any type and are for the caller to
// check.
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
