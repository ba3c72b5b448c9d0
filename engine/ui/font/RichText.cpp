/*
 * Splits label text into characters that each carry the style in force where they stand.
 * ParseRichText walks the bytes once: at a '<' it offers the text up to the next '>' to ApplyTag,
 * which either updates the running Style and returns true, or leaves it alone and returns false,
 * so that the '<' is decoded as an ordinary character. StripRichText makes the same walk with the
 * same ApplyTag test but keeps raw bytes, so both agree on what counts as a tag. The running style
 * and colour stack live for one call only.
 */
#include "engine/ui/font/RichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Tolvane::Engine::UI {

// The caller must pass i below text.size(). The lead byte gives the length and the top bits, and
// each further byte adds six: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9. A failure
// moves i by one byte only, so the next byte gets its own try and the caller's loop still makes
// progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int length = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

namespace {

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) {
        return false;
    }
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is skipped here.
    if (*begin == '+') {
        ++begin;
    }
    const auto result = std::from_chars(begin, end, out);
    // Parsing has to stop exactly at the end, so a partly read number such as "12x" is refused.
    return result.ec == std::errc() && result.ptr == end;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Em value of "0.15em" or "0.15" (no unit counts as em too).
bool ParseEm(std::string_view value, float& out) {
    // A bare "em" is too short to lose its suffix and then fails in ParseFloat.
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
        value.remove_suffix(2);
    }
    return ParseFloat(value, out);
}

struct Style {
    FontStyle style = FontStyle::Regular;
    std::optional<Color> color;
    float sizeScale = 1.0f;
    float absoluteSize = 0.0f;
    float voffsetEm = 0.0f;
    float monospaceEm = 0.0f;
    int boldDepth = 0;
};

// Applies a tag to the style; false when it is not a tag we know.
bool ApplyTag(std::string_view tag, Style& s, std::vector<std::optional<Color>>& colorStack) {
    std::string_view name = tag;
    std::string_view value;
    if (const auto eq = tag.find('='); eq != std::string_view::npos) {
        name = tag.substr(0, eq);
        value = tag.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
    }
    const std::string n = Lower(name);
    if (n == "b" && value.empty()) {
        ++s.boldDepth;
        s.style = FontStyle::Bold;
        return true;
    }
    if (n == "/b") {
        // Counting depth keeps the text bold until the outermost b tag closes; a stray close
        // leaves the count at zero.
        s.boldDepth = s.boldDepth > 0 ? s.boldDepth - 1 : 0;
        s.style = s.boldDepth > 0 ? FontStyle::Bold : FontStyle::Regular;
        return true;
    }
    if (n == "color") {
        const auto color = ParseColorTag(value);
        if (!color) {
            return false;
        }
        // The colour pushed is the one being replaced, so red, then blue, then one close gives red
        // again. An empty optional is pushed when no colour was set.
        colorStack.push_back(s.color);
        s.color = color;
        return true;
    }
    if (n == "/color") {
        if (!colorStack.empty()) {
            s.color = colorStack.back();
            colorStack.pop_back();
        } else {
            s.color.reset();
        }
        return true;
    }
    if (n == "size") {
        float number = 0.0f;
        if (!value.empty() && value.back() == '%') {
            if (!ParseFloat(value.substr(0, value.size() - 1), number) || number < 0.0f) {
                return false;
            }
            // 80% becomes 0.8. The absolute size is cleared because PixelSizeOf prefers it
            // whenever it is positive.
            s.sizeScale = number / 100.0f;
            s.absoluteSize = 0.0f;
            return true;
        }
        // ParseEm also accepts bare numbers, so the suffix is checked again: "1.5em" is a scale of
        // 1.5, while "40" falls through to the absolute size below.
        if (ParseEm(value, number) && value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
            s.sizeScale = number;
            s.absoluteSize = 0.0f;
            return true;
        }
        // Zero is refused, as an absoluteSize of zero stands for no absolute size.
        if (!ParseFloat(value, number) || number <= 0.0f) {
            return false;
        }
        s.absoluteSize = number;
        return true;
    }
    if (n == "/size") {
        // Sizes are not stacked: closing an inner size tag returns to the label's own size, not to
        // the outer tag's.
        s.sizeScale = 1.0f;
        s.absoluteSize = 0.0f;
        return true;
    }
    if (n == "voffset") {
        float em = 0.0f;
        if (!ParseEm(value, em)) {
            return false;
        }
        // Measured in ems of the size in force where the tag stands.
        s.voffsetEm = em * s.sizeScale;
        return true;
    }
    if (n == "/voffset") {
        s.voffsetEm = 0.0f;
        return true;
    }
    if (n == "mspace") {
        float em = 0.0f;
        if (!ParseEm(value, em) || em < 0.0f) {
            return false;
        }
        s.monospaceEm = em;
        return true;
    }
    if (n == "/mspace") {
        s.monospaceEm = 0.0f;
        return true;
    }
    return false;
}

} // namespace

std::optional<Color> ParseColorTag(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 1 and stays there when only six digits are given. FF8000 gives 1, 128 /
        // 255 = 0.502 and 0.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            const int hi = HexDigit(hex[i * 2]);
            const int lo = HexDigit(hex[i * 2 + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    const std::string n = Lower(value);
    if (n == "white") {
        return Color(1, 1, 1, 1);
    }
    if (n == "black") {
        return Color(0, 0, 0, 1);
    }
    if (n == "red") {
        return Color(1, 0, 0, 1);
    }
    if (n == "green") {
        return Color(0, 1, 0, 1);
    }
    if (n == "blue") {
        return Color(0, 0, 1, 1);
    }
    if (n == "yellow") {
        return Color(1, 0.92f, 0.016f, 1);
    }
    if (n == "orange") {
        return Color(1, 0.5f, 0, 1);
    }
    return std::nullopt;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool richText) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    Style style;
    std::vector<std::optional<Color>> colorStack;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // A stray '<' ahead of a real tag would otherwise swallow it: a span with a second
                // '<' is refused, the first is shown as text and the second gets its own try.
                if (tag.find('<') == std::string_view::npos && ApplyTag(tag, style, colorStack)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        StyledChar c;
        c.codepoint = DecodeUtf8(text, i);
        c.style = style.style;
        c.color = style.color;
        c.sizeScale = style.sizeScale;
        c.absoluteSize = style.absoluteSize;
        c.voffsetEm = style.voffsetEm;
        c.monospaceEm = style.monospaceEm;
        out.push_back(c);
    }
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    Style style;
    std::vector<std::optional<Color>> colorStack;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // The style and stack only give ApplyTag somewhere to write; its return value is
                // all that counts here.
                if (tag.find('<') == std::string_view::npos && ApplyTag(tag, style, colorStack)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Bytes are copied undecoded, so invalid UTF-8 comes through unchanged, where
        // ParseRichText would give U+FFFD.
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

} // namespace Tolvane::Engine::UI
