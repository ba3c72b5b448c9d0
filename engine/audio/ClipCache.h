// A folder of made clips on disk: 16-bit samples under a key, checked on load.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tolvane::Engine::Audio {

// Why a cached clip could not be used.
enum class ClipCacheProblem {
    None,        // loaded
    Missing,     // no file
    Unreadable,  // the file could not be read
    Truncated,   // shorter than its header, or than the samples it announces
    Oversized,   // longer than the samples it announces
    NotACache,   // wrong magic or format version
    Stale,       // made for another key (another recipe or generator)
    BadShape,    // channel count or sample rate that no clip has
    BadChecksum, // the samples are not the ones that were written
};
const char* ToString(ClipCacheProblem problem);

// Clips made once and kept between runs. Each entry is one file,
// "<folder>/<name>.clip": a header (magic and format version, the key the
// clip was made for, its shape, a checksum of the samples) and the
// little-endian 16-bit samples. A load answers the clip only when every part
// of the file checks out; otherwise the caller makes the clip again and
// stores it over the old file. Stores write a temporary file and rename it
// over the entry, so a reader never sees half a file.
class ClipCache {
public:
    explicit ClipCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path PathOf(std::string_view name) const;

    struct Loaded {
        std::optional<ClipContent> content;
        ClipCacheProblem problem = ClipCacheProblem::Missing;
    };
    Loaded Load(std::string_view name, std::uint64_t key) const;
    struct Streamed {
        std::shared_ptr<ClipStream> stream;
        ClipCacheProblem problem = ClipCacheProblem::Missing;
    };
    // Checks an entry as Load does, reading it piece by piece, and answers a
    // stream of it that keeps the file open (a later store renames another
    // file over the name and leaves it intact).
    Streamed OpenStream(std::string_view name, std::uint64_t key,
                        std::size_t capacityFrames = ClipStream::kDefaultCapacityFrames) const;
    // Writes the entry; returns false (and leaves no temporary file) when the
    // folder cannot be written: a cache that cannot be kept is not an error.
    bool Store(std::string_view name, std::uint64_t key, const ClipContent& content) const;
    // Fills `out` with the interleaved samples that start at sample `first`.
    using SampleSource = std::function<void(std::size_t first, std::span<std::int16_t> out)>;
    // Writes an entry of `frames` frames whose samples `source` makes piece
    // by piece, so a long clip is stored without a 16-bit copy of it in memory.
    bool Store(std::string_view name, std::uint64_t key, int channels, int sampleRate, std::size_t frames,
               const SampleSource& source) const;

    // 64-bit FNV-1a, the checksum and key hash of the cache.
    static std::uint64_t Hash(const void* data, std::size_t bytes,
                              std::uint64_t seed = 1469598103934665603ull);
    static std::uint64_t Hash(std::string_view text, std::uint64_t seed = 1469598103934665603ull) {
        return Hash(text.data(), text.size(), seed);
    }

private:
    std::filesystem::path m_folder;
};

} // namespace Tolvane::Engine::Audio
