// Clip samples read straight from a file mapped into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Tolvane::Engine::Audio {

// 16-bit samples of a file mapped read-only into memory. The kernel pages
// them in as they are read and may drop them again, so a clip nobody plays
// costs no memory and one played now and then only the pages it touches.
// The mapping keeps its own reference to the file: it stays valid after the
// descriptor is closed and after the file is unlinked or another file is
// renamed over its name (the way cache entries are replaced).
class MappedSamples {
public:
    // Maps `count` little-endian samples that start `offset` bytes into the
    // open file `fd` (`offset` even). Null when the file cannot be mapped, or
    // on a host whose samples are not little-endian: the caller reads the
    // samples into memory instead.
    static std::shared_ptr<const MappedSamples> Map(int fd, std::uint64_t offset, std::size_t count);

    MappedSamples(const MappedSamples&) = delete;
    MappedSamples& operator=(const MappedSamples&) = delete;
    ~MappedSamples();

    std::span<const std::int16_t> Samples() const { return {m_samples, m_count}; }
    std::size_t MappedBytes() const { return m_length; }

private:
    MappedSamples(void* base, std::size_t length, const std::int16_t* samples, std::size_t count)
        : m_base(base), m_length(length), m_samples(samples), m_count(count) {}

    void* m_base;
    std::size_t m_length;
    const std::int16_t* m_samples;
    std::size_t m_count;
};

} // namespace Tolvane::Engine::Audio
