/*
 * Maps a file from its start and shares the samples inside it through a pointer that unmaps on
 * last release.
 */
#include "engine/audio/MappedSamples.h"

#include <bit>
#include <sys/mman.h>

namespace Tolvane::Engine::Audio {

std::shared_ptr<const MappedSamples> MappedSamples::Map(int fd, std::uint64_t offset, std::size_t count) {
    if constexpr (std::endian::native != std::endian::little) {
        return nullptr; // the file's byte order is not the host's: the samples need swapping
    }
    if (count == 0 || offset % alignof(std::int16_t) != 0) {
        return nullptr;
    }
    // mmap wants a page-aligned file offset, so the mapping starts at 0 and includes the header:
    // offset 44 with 1000 samples maps 2044 bytes.
    const std::size_t length = static_cast<std::size_t>(offset) + count * sizeof(std::int16_t);
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) {
        return nullptr;
    }
    const auto* samples =
        reinterpret_cast<const std::int16_t*>(static_cast<const unsigned char*>(base) + offset);
    return std::shared_ptr<const MappedSamples>(new MappedSamples(base, length, samples, count));
}

MappedSamples::~MappedSamples() {
    ::munmap(m_base, m_length);
}

} // namespace Tolvane::Engine::Audio
