// Little-endian integers in byte buffers, as the sound files on disk store them.
#pragma once

#include <cstdint>

namespace Tolvane::Engine::Audio {

inline void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // 0x11223344 is stored as 44 33 22 11, whatever the host's byte order.
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

inline void PutU64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

inline std::uint16_t GetU16(const unsigned char* p) {
    // Both bytes are promoted to int, so the shift keeps the high byte and the result fits 16
    // bits.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU32(const unsigned char* p) {
    std::uint32_t v = 0;
    // Runs from the last byte down, so p[0] ends up lowest.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Reads eight bytes unchecked; the caller must provide them.
inline std::uint64_t GetU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

} // namespace Tolvane::Engine::Audio
