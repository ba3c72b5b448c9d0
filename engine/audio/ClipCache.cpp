/*
 * Stores 16-bit clips as files and gives them back only after checking them from end to end. Load
 * and OpenStream both go through OpenChecked, which hands over an open descriptor on success; Load
 * then maps or reads the samples and closes it, while OpenStream passes it on to a ClipStream.
 * Both Store forms end in the piecewise one, which writes a temporary file, fills in the checksum
 * last and renames the result into place. Reader and writer share the header offsets, the byte
 * order and the chained hash, so these must change together.
 */
#include "engine/audio/ClipCache.h"

#include "engine/audio/LittleEndian.h"
#include "engine/audio/MappedSamples.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace Tolvane::Engine::Audio {

namespace {

// "TLVCLIP" and the format version; a new layout takes a new version.
constexpr char kMagic[8] = {'T', 'L', 'V', 'C', 'L', 'I', 'P', 1};
// Magic 8, key 8, channels 4, sample rate 4, frames 8 and checksum 8 bytes make 40. The samples
// start right after, so this is also their file offset.
constexpr std::size_t kHeaderBytes = 40;

// The header's fields once its magic, key and shape have been checked.
struct ClipHeader {
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint64_t frames = 0;
    std::uint64_t checksum = 0;
};

// Checks a read header against the expected key. A frame count that could not
// be in memory is a damaged header; `needFrames` also refuses an empty clip.
ClipCacheProblem ReadHeader(const unsigned char* header, std::uint64_t key, bool needFrames,
                            ClipHeader& out) {
    // The magic includes the version byte, so a file of another layout is turned away before its
    // other fields are interpreted.
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return ClipCacheProblem::NotACache;
    }
    if (GetU64(header + 8) != key) {
        return ClipCacheProblem::Stale;
    }
    out.channels = GetU32(header + 16);
    out.sampleRate = GetU32(header + 20);
    out.frames = GetU64(header + 24);
    out.checksum = GetU64(header + 32);
    // The frame limit also keeps later arithmetic in range: 2^32 frames of two channels at 2 bytes
    // each are 2^34 bytes, far below what 64 bits hold.
    if ((out.channels != 1 && out.channels != 2) || out.sampleRate == 0 || out.sampleRate > 768000 ||
        (needFrames && out.frames == 0) || out.frames > (std::uint64_t{1} << 32)) {
        return ClipCacheProblem::BadShape;
    }
    return ClipCacheProblem::None;
}

// Splits samples into low byte, then high byte, so the file is the same whatever the host's byte
// order. The unsigned cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF.
std::vector<unsigned char> SampleBytes(std::span<const std::int16_t> samples) {
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[i * 2] = static_cast<unsigned char>(v & 0xff);
        bytes[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
    }
    return bytes;
}

// Reads exactly `size` bytes at `offset`; the count read otherwise.
std::size_t ReadAt(int fd, unsigned char* data, std::size_t size, std::uint64_t offset) {
    // pread may return fewer bytes than asked for, so the loop goes on from where it stopped and
    // retries after a signal. End of file and a read error both end it, and callers see them alike
    // as a short count.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// An open entry whose every part checked out, or why it did not.
struct CheckedEntry {
    int fd = -1;
    ClipHeader fields;
    ClipCacheProblem problem = ClipCacheProblem::Missing;
};

// Opens an entry and checks it whole: header, key, shape, length and the
// checksum of its samples, read piece by piece so that checking a large entry
// costs no more memory than a small one. On success the caller owns `fd`.
CheckedEntry OpenChecked(const std::filesystem::path& path, std::uint64_t key, bool needFrames) {
    CheckedEntry entry;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file there, or no folder (a file in the folder's place).
        entry.problem =
            errno == ENOENT || errno == ENOTDIR ? ClipCacheProblem::Missing : ClipCacheProblem::Unreadable;
        return entry;
    }
    // Each failure after the open leaves through here, so the file is closed exactly once and the
    // returned entry still has fd at -1.
    auto fail = [&](ClipCacheProblem problem) {
        ::close(fd);
        entry.problem = problem;
        return entry;
    };
    unsigned char header[kHeaderBytes];
    if (ReadAt(fd, header, kHeaderBytes, 0) != kHeaderBytes) {
        return fail(ClipCacheProblem::Truncated);
    }
    if (const ClipCacheProblem problem = ReadHeader(header, key, needFrames, entry.fields);
        problem != ClipCacheProblem::None) {
        return fail(problem);
    }
    const std::uint64_t bytes = entry.fields.frames * entry.fields.channels * 2;
    std::vector<unsigned char> piece(std::size_t{1} << 16);
    // Hashing no bytes gives the plain seed. Each piece then continues from the hash so far, which
    // equals hashing all the samples at once, so the piece sizes of reader and writer need not
    // agree.
    std::uint64_t hash = ClipCache::Hash(nullptr, 0);
    for (std::uint64_t done = 0; done < bytes;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), bytes - done));
        if (ReadAt(fd, piece.data(), want, kHeaderBytes + done) != want) {
            return fail(ClipCacheProblem::Truncated);
        }
        hash = ClipCache::Hash(piece.data(), want, hash);
        done += want;
    }
    unsigned char extra = 0;
    // One byte is asked for just past the announced samples; getting it means that the file is
    // longer than its header says.
    if (ReadAt(fd, &extra, 1, kHeaderBytes + bytes) != 0) {
        return fail(ClipCacheProblem::Oversized);
    }
    if (hash != entry.fields.checksum) {
        return fail(ClipCacheProblem::BadChecksum);
    }
    entry.fd = fd;
    entry.problem = ClipCacheProblem::None;
    return entry;
}

// The checked entry's samples read into memory.
bool ReadSamples(int fd, std::size_t count, std::vector<std::int16_t>& samples) {
    std::vector<unsigned char> bytes(count * 2);
    if (ReadAt(fd, bytes.data(), bytes.size(), kHeaderBytes) != bytes.size()) {
        return false;
    }
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(bytes[i * 2] | (static_cast<unsigned>(bytes[i * 2 + 1]) << 8)));
    }
    return true;
}

} // namespace

const char* ToString(ClipCacheProblem problem) {
    switch (problem) {
    case ClipCacheProblem::None:
        return "loaded";
    case ClipCacheProblem::Missing:
        return "missing";
    case ClipCacheProblem::Unreadable:
        return "unreadable";
    case ClipCacheProblem::Truncated:
        return "truncated";
    case ClipCacheProblem::Oversized:
        return "oversized";
    case ClipCacheProblem::NotACache:
        return "not a clip cache file";
    case ClipCacheProblem::Stale:
        return "stale";
    case ClipCacheProblem::BadShape:
        return "bad shape";
    case ClipCacheProblem::BadChecksum:
        return "bad checksum";
    }
    return "unknown";
}

// Passing an earlier result as the seed continues that hash. The product wraps modulo 2^64 by
// design of FNV. Changing this function would make the checksums of existing entries fail.
std::uint64_t ClipCache::Hash(const void* data, std::size_t bytes, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < bytes; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

std::filesystem::path ClipCache::PathOf(std::string_view name) const {
    return m_folder / (std::string(name) + ".clip");
}

ClipCache::Loaded ClipCache::Load(std::string_view name, std::uint64_t key) const {
    Loaded result;
    // The false lets an entry with zero frames load as an empty clip; OpenStream passes true and
    // answers BadShape for the same file.
    CheckedEntry entry = OpenChecked(PathOf(name), key, false);
    if (entry.problem != ClipCacheProblem::None) {
        result.problem = entry.problem;
        return result;
    }
    const auto& fields = entry.fields;
    const std::size_t count = static_cast<std::size_t>(fields.frames) * fields.channels;
    ClipContent content;
    content.channels = static_cast<int>(fields.channels);
    content.sampleRate = static_cast<int>(fields.sampleRate);
    // Mapped where the host can: the samples stay in the file until played.
    content.mapped = MappedSamples::Map(entry.fd, kHeaderBytes, count);
    // If mapping gives null, the samples are read into content.samples instead. The descriptor is
    // closed on either path, before the result is looked at.
    const bool read = content.mapped != nullptr || ReadSamples(entry.fd, count, content.samples);
    ::close(entry.fd);
    if (!read) {
        result.problem = ClipCacheProblem::Unreadable;
        return result;
    }
    result.content = std::move(content);
    result.problem = ClipCacheProblem::None;
    return result;
}

ClipCache::Streamed ClipCache::OpenStream(std::string_view name, std::uint64_t key,
                                          std::size_t capacityFrames) const {
    Streamed result;
    const CheckedEntry entry = OpenChecked(PathOf(name), key, true);
    if (entry.problem != ClipCacheProblem::None) {
        result.problem = entry.problem;
        return result;
    }
    const auto& fields = entry.fields;
    // The descriptor goes to the stream here and must not be closed in this function, unlike in
    // Load.
    result.stream = std::make_shared<ClipStream>(entry.fd, static_cast<int>(fields.channels),
                                                 static_cast<int>(fields.sampleRate), fields.frames,
                                                 kHeaderBytes, capacityFrames);
    result.problem = ClipCacheProblem::None;
    return result;
}

bool ClipCache::Store(std::string_view name, std::uint64_t key, const ClipContent& content) const {
    const std::span<const std::int16_t> samples = content.Samples();
    // The span counts interleaved samples, so 8820 of them in stereo are 4410 frames. The channel
    // count must not be zero.
    return Store(name, key, content.channels, content.sampleRate,
                 samples.size() / static_cast<std::size_t>(content.channels),
                 [samples](std::size_t first, std::span<std::int16_t> out) {
                     std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first), out.size(),
                                 out.begin());
                 });
}

bool ClipCache::Store(std::string_view name, std::uint64_t key, int channels, int sampleRate,
                      std::size_t frames, const SampleSource& source) const {
    std::error_code error;
    // A failure here is not tested, because opening the temporary file then fails and Store
    // returns false.
    std::filesystem::create_directories(m_folder, error);
    unsigned char header[kHeaderBytes];
    std::memcpy(header, kMagic, sizeof kMagic);
    PutU64(header + 8, key);
    PutU32(header + 16, static_cast<std::uint32_t>(channels));
    PutU32(header + 20, static_cast<std::uint32_t>(sampleRate));
    PutU64(header + 24, frames);
    PutU64(header + 32, 0); // the checksum, written once the samples are

    // A temporary name of its own per writer: two runs filling one cache at
    // once each rename a whole file.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path path = PathOf(name);
    std::filesystem::path temporary = path;
    // The process id separates running programs and the counter separates calls within one, as in
    // "rain.clip.tmp812-0". The file sits beside the entry, so the rename stays within one folder.
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(reinterpret_cast<const char*>(header), kHeaderBytes);
            const std::size_t total = frames * static_cast<std::size_t>(channels);
            // Holds at most 32768 samples. A total of 70000 is written as 32768, 32768 and 4464,
            // and the source is asked for them in ascending order. With no samples the loop never
            // runs.
            std::vector<std::int16_t> piece(std::min<std::size_t>(total, std::size_t{1} << 15));
            std::uint64_t hash = Hash(nullptr, 0);
            for (std::size_t first = 0; first < total && file; first += piece.size()) {
                const std::span<std::int16_t> out(piece.data(), std::min(piece.size(), total - first));
                source(first, out);
                const std::vector<unsigned char> bytes = SampleBytes(out);
                hash = Hash(bytes.data(), bytes.size(), hash);
                file.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
            }
            unsigned char checksum[8];
            PutU64(checksum, hash);
            // Goes back to the checksum field at offset 32, which held zero until the hash of all
            // the samples was known.
            file.seekp(32);
            file.write(reinterpret_cast<const char*>(checksum), sizeof checksum);
            // Closing flushes what is still buffered, so the state is tested only afterwards; a
            // full disk may not show before that.
            file.close();
            written = !file.fail();
        }
    }
    if (written) {
        // Renaming replaces an older entry in one step, and it happens only once the new file is
        // complete and closed.
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written) {
        std::filesystem::remove(temporary, error);
    }
    return written;
}

} // namespace Tolvane::Engine::Audio
