#pragma once

// Rich text: labels' tags read into styled characters.

#include "engine/core/MathTypes.h"
#include "engine/ui/font/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine::UI {

// One character of a label after its rich-text tags have been read, with the
// style in force where it stands.
struct StyledChar {
    char32_t codepoint = 0;
    FontStyle style = FontStyle::Regular;
    std::optional<Color> color;
    // Size relative to the label's size (<size=80%>) ...
    float sizeScale = 1.0f;
    // ... or an absolute size in canvas units (<size=40>), when positive.
    float absoluteSize = 0.0f;
    // Baseline raised by this many times the label's size (<voffset=0.15em>).
    float voffsetEm = 0.0f;
    // Every character advances by this many ems of its own size (<mspace=0.6em>); 0: off.
    float monospaceEm = 0.0f;
};

// Reads the tags the game's texts use:
//   <b> </b>                       bold
//   <color=#RRGGBBAA> <color=#RRGGBB> <color=red> </color>
//   <size=80%> <size=40> </size>   relative or absolute (canvas units) size
//   <voffset=0.15em> </voffset>    raised baseline, in ems of the label's size
//   <mspace=0.6em> <mspace=0.6> </mspace>   monospaced advance; a number
//                                  without unit is in ems too
// Tags left open run to the end of the text. Anything that is not one of
// these tags (or is malformed) is shown as plain text. Invalid UTF-8 bytes
// become U+FFFD.
std::vector<StyledChar> ParseRichText(std::string_view text, bool richText = true);

// The text without its tags (what a log line or a test compares).
std::string StripRichText(std::string_view text);

// Decodes one UTF-8 sequence at `i`, advancing it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// "#RRGGBBAA", "#RRGGBB" or a few colour names; nothing when unreadable.
std::optional<Color> ParseColorTag(std::string_view value);

} // namespace Tolvane::Engine::UI
