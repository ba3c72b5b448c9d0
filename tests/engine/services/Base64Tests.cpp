/*
 * Checks Base64 text in both directions: known pairs are encoded and decoded back, a long byte run
 * covers the two special characters, and malformed text must decode to an empty optional.
 */
#include "engine/services/Base64.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded) << plain;
        const auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, UsesPlusAndSlashAndNoLineBreaks) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(300);
    for (int i = 0; i < 300; ++i) {
        // The values fall from 255 to 0 and start again at 255. The first three, FF FE FD, split
        // into the six-bit groups 63, 63, 59, 61, which are the characters "//79" expected below.
        bytes.push_back(static_cast<std::uint8_t>(255 - i % 256));
    }
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 4), "//79");
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_EQ(Base64Decode(text), bytes);
}

TEST(Base64Test, RejectsAnythingButCanonicalText) {
    const char* cases[] = {
        "Zg=",      // length not a multiple of four
        "Zg==Zg==", // padding before the end
        "Z===",     // three padding characters
        "Zh==",     // unused bits set
        "Zm9=",     // unused bits set
        "Zm9v\n",   // line break
        "Zm9v\nZm9v",
        "Zm-v", // URL-safe alphabet
        "Zm_v",
        "Zm9v ", // blank
        "=Zm9",  // padding first
    };
    for (const char* text : cases) {
        // Decoding is strict, so each byte string has one accepted spelling: "Zg==" is "f", while
        // "Zh==" differs only in bits that a single byte leaves unused.
        EXPECT_FALSE(Base64Decode(text).has_value()) << text;
    }
}

} // namespace
} // namespace Tolvane::Engine
