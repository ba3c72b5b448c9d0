/*
 * Checks the JSON helpers in both directions: floats to text and back, pretty printing, and typed
 * reads that report where a document is wrong. Round trips are compared by bit pattern, so even
 * the sign of zero has to survive. The failing reads are compared with the whole exception text,
 * which makes its wording part of what callers may rely on.
 */
#include "engine/services/Json.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace Tolvane::Engine {
namespace {

// Takes the full way through text: number, pretty print, parse, checked read. The "v" is just the
// path that ReadFloat would name in an error.
float RoundTrip(float value) {
    return ReadFloat(ParseJson(ToPrettyJson(FloatToJson(value))), "v");
}

TEST(JsonTest, FloatsAreWrittenShortestAndReadBackExactly) {
    // Widened to double, 0.1f would print as 0.10000000149011612, so the writer has to find the
    // shortest digits for a float. Whole values keep their ".0" and so still read as fractional
    // numbers.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {42.5f, "42.5"}, {10.0f, "10.0"}, {0.0f, "0.0"}, {-3.25f, "-3.25"}, {1e-7f, "1e-07"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FloatToJson(value).dump(), text);
    }
    // The edges are the largest, smallest normal and smallest subnormal float, and negative zero.
    // 16777217 is 2^24 + 1, which has no float form, so the literal becomes 16777216. 59.999996f
    // is the float just below 60, which too few digits would turn into 60.
    const float edges[] = {std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -0.0f,
                           16777217.0f,
                           59.999996f};
    for (const float value : edges) {
        // As values -0.0f equals 0.0f, so a plain comparison would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(RoundTrip(value)), std::bit_cast<std::uint32_t>(value))
            << value;
    }
    // A broad sample of bit patterns, seeded for repeatability.
    std::mt19937 random(20240611u);
    for (int i = 0; i < 50'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Random bits also form NaNs and infinities, which FloatToJson refuses by throwing.
        if (!std::isfinite(value)) {
            continue;
        }
        // ASSERT ends the test at the first mismatch instead of reporting thousands.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(RoundTrip(value)), std::bit_cast<std::uint32_t>(value))
            << value;
    }
}

TEST(JsonTest, NonFiniteFloatsHaveNoJsonForm) {
    EXPECT_THROW(FloatToJson(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(FloatToJson(std::numeric_limits<float>::infinity()), std::invalid_argument);
    // A double beyond the float range is refused on reading.
    EXPECT_THROW(ReadFloat(ParseJson("1e39"), "v"), JsonFormatError);
}

TEST(JsonTest, PrettyTextKeepsInsertionOrder) {
    // The keys are added out of alphabetical order, so a sorting container would give Alpha, Mid,
    // Zeta and fail.
    Json document;
    document["Zeta"] = 1;
    document["Alpha"] = Json::array({true, false});
    document["Mid"] = Json::object();
    EXPECT_EQ(
        ToPrettyJson(document),
        "{\n    \"Zeta\": 1,\n    \"Alpha\": [\n        true,\n        false\n    ],\n    \"Mid\": {}\n}");
}

TEST(JsonTest, CheckedReadsNameThePathAndTheProblem) {
    // "big" and "neg" lie one step outside the 32-bit range, while "ok" is exactly its lower end
    // and must pass. "one" is refused although 1.0 is a whole value: the written form decides.
    const Json document = ParseJson(R"({"a": {"big": 2147483648, "neg": -2147483649, "one": 1.0,
        "text": "1", "flag": 1, "ok": -2147483648, "list": [1]}})");
    const Json& a = Member(document, "a", "");
    EXPECT_EQ(ReadInt32(Member(a, "ok", "a"), "a.ok"), std::numeric_limits<std::int32_t>::min());
    const std::pair<std::function<void()>, std::string> failures[] = {
        {[&] { ReadInt32(Member(a, "big", "a"), "a.big"); },
         "a.big: integer 2147483648 is out of the 32-bit range"},
        {[&] { ReadInt32(Member(a, "neg", "a"), "a.neg"); },
         "a.neg: integer -2147483649 is out of the 32-bit range"},
        {[&] { ReadInt32(Member(a, "one", "a"), "a.one"); },
         "a.one: expected an integer, found a fractional number"},
        {[&] { ReadInt32(Member(a, "text", "a"), "a.text"); }, "a.text: expected an integer, found a string"},
        {[&] { ReadBool(Member(a, "flag", "a"), "a.flag"); },
         "a.flag: expected true or false, found an integer"},
        {[&] { ReadString(Member(a, "list", "a"), "a.list"); }, "a.list: expected a string, found an array"},
        {[&] { Member(a, "gone", "a"); }, "a.gone: missing"},
        {[&] { RequireArray(a, "a"); }, "a: expected an array, found an object"},
    };
    for (const auto& [read, message] : failures) {
        try {
            read();
            // Reached only when the read did not throw. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << message;
        } catch (const JsonFormatError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    EXPECT_THROW(ParseJson("{\"a\": }"), JsonFormatError);
    // A number too large for a double is refused like a syntax error.
    EXPECT_THROW(ParseJson("[1e400]"), JsonFormatError);
    // The byte FF cannot occur in UTF-8, so text that is not valid UTF-8 is refused at parsing.
    EXPECT_THROW(ParseJson("\"\xFF\""), JsonFormatError);
    // An empty parent adds no leading dot, and an index goes in brackets straight after the name.
    EXPECT_EQ(JsonPath(JsonPath(JsonPath("", "ChaptersList"), 2), "Index"), "ChaptersList[2].Index");
}

} // namespace
} // namespace Tolvane::Engine
