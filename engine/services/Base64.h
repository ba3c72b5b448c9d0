#pragma once

// Base64 encoding and decoding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Engine {

// Standard Base64 (RFC 4648 section 4): alphabet A-Z a-z 0-9 + /, '=' padding,
// no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Strict decoding: the length must be a multiple of four, only the alphabet may
// appear, '=' only as the last one or two characters, and the unused bits of the
// last group must be zero (so every text has exactly one byte sequence and vice
// versa). Anything else gives nothing.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

} // namespace Tolvane::Engine
