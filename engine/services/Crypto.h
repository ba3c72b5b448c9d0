#pragma once

// Crypto services on OpenSSL: digests, triple DES, hex.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine {

// A cipher operation failed: wrong input length, bad padding, or the
// cryptographic library could not provide the algorithm.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 (RFC 1321) of a byte string.
Md5Digest Md5(std::span<const std::uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);

// Lower-case hexadecimal of a byte string.
std::string ToHex(std::span<const std::uint8_t> bytes);

// Two-key triple DES (EDE: key 1 = key 3 = the first eight bytes, key 2 = the
// last eight) in ECB mode with PKCS#7 padding, in one pass over the input.
std::vector<std::uint8_t> TripleDesEncrypt(const std::array<std::uint8_t, 16>& key,
                                           std::span<const std::uint8_t> plain);
// Throws CryptoError when the input is not a whole number of blocks or its
// padding is not valid PKCS#7.
std::vector<std::uint8_t> TripleDesDecrypt(const std::array<std::uint8_t, 16>& key,
                                           std::span<const std::uint8_t> cipher);

} // namespace Tolvane::Engine
