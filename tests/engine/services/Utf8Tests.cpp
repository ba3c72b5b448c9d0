#include "engine/services/Utf8.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

TEST(Utf8Test, AcceptsWellFormedAndRejectsMalformedText) {
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {"plain ascii {\"a\": 1}", true},
        {"\xC3\xA9", true},          // é
        {"\xE2\x82\xAC", true},      // €
        {"\xF0\x9F\x8C\xB2", true},  // U+1F332
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\x80", false},             // stray continuation byte
        {"\xC3", false},             // truncated
        {"\xC0\xAF", false},         // overlong '/'
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate U+D800
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"ok\xE2\x82", false}, // truncated at the end
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(IsValidUtf8(text), valid) << testing::PrintToString(std::string(text));
    }
}

} // namespace
} // namespace Tolvane::Engine
