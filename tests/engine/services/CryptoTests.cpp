#include "engine/services/Base64.h"
#include "engine/services/Crypto.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CryptoTest, Md5MatchesTheReferenceVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) {
        EXPECT_EQ(ToHex(Md5(std::string_view(input))), digest) << input;
    }
}

// Reference ciphertexts from `openssl enc -des-ede -K <key> -nosalt -base64 -A`,
// which is also what DES-EDE3 with the key laid out as K1 K2 K1 gives.
TEST(CryptoTest, TripleDesMatchesTheReferenceCipher) {
    const std::array<std::uint8_t, 16> key = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                              0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const std::pair<const char*, const char*> cases[] = {
        {"", "3lFnVR17pg8="},
        // A whole block still gets a full block of padding.
        {"12345678", "C5+FY/ukbRfeUWdVHXumDw=="},
        {"The quick brown fox jumps over the lazy dog",
         "D1596r0Y1y3pBJehCSIaZVRb0hRgbi6Zv3EDResDAVXb69SaCR4584VxK7VDTFWF"},
    };
    for (const auto& [plain, cipher] : cases) {
        EXPECT_EQ(Base64Encode(TripleDesEncrypt(key, Bytes(plain))), cipher) << plain;
        const auto decoded = Base64Decode(cipher);
        ASSERT_TRUE(decoded.has_value());
        const auto back = TripleDesDecrypt(key, *decoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(CryptoTest, DecryptRejectsBrokenInput) {
    std::array<std::uint8_t, 16> key{};
    key.fill(0x5A);
    key[9] = 0x17;
    const auto good = TripleDesEncrypt(key, Bytes("some text of a few blocks"));

    // Empty and partial-block input.
    EXPECT_THROW(TripleDesDecrypt(key, std::span<const std::uint8_t>()), CryptoError);
    EXPECT_THROW(TripleDesDecrypt(key, std::span(good).first(good.size() - 3)), CryptoError);

    // In ECB every block deciphers on its own, so a block whose plain text ends
    // in 0x00 (or in 0x09) can be made the last block: its padding is invalid.
    for (const char last : {'\0', '\x09'}) {
        std::string plain = "ABCDEFG";
        plain += last;
        const auto blocks = TripleDesEncrypt(key, Bytes(plain));
        ASSERT_EQ(blocks.size(), 16u);
        const std::span<const std::uint8_t> badLast(blocks.data(), 8);
        EXPECT_THROW(TripleDesDecrypt(key, badLast), CryptoError);
    }
}

} // namespace
} // namespace Tolvane::Engine
