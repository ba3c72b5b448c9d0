#include "engine/audio/ClipCache.h"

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
constexpr std::size_t kHeaderBytes = 40;

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
void PutU64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
std::uint32_t GetU32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}
std::uint64_t GetU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

std::vector<unsigned char> SampleBytes(const std::vector<std::int16_t>& samples) {
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[i * 2] = static_cast<unsigned char>(v & 0xff);
        bytes[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
    }
    return bytes;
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
    std::error_code error;
    const std::filesystem::path path = PathOf(name);
    if (!std::filesystem::exists(path, error)) {
        result.problem = ClipCacheProblem::Missing;
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.problem = ClipCacheProblem::Unreadable;
        return result;
    }
    unsigned char header[kHeaderBytes];
    if (!file.read(reinterpret_cast<char*>(header), kHeaderBytes)) {
        result.problem = ClipCacheProblem::Truncated;
        return result;
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        result.problem = ClipCacheProblem::NotACache;
        return result;
    }
    if (GetU64(header + 8) != key) {
        result.problem = ClipCacheProblem::Stale;
        return result;
    }
    const std::uint32_t channels = GetU32(header + 16);
    const std::uint32_t sampleRate = GetU32(header + 20);
    const std::uint64_t frames = GetU64(header + 24);
    const std::uint64_t checksum = GetU64(header + 32);
    // A frame count that could not be in memory is a damaged header.
    if ((channels != 1 && channels != 2) || sampleRate == 0 || sampleRate > 768000 ||
        frames > (std::uint64_t{1} << 32)) {
        result.problem = ClipCacheProblem::BadShape;
        return result;
    }
    const std::size_t count = static_cast<std::size_t>(frames) * channels;
    std::vector<unsigned char> bytes(count * 2);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        result.problem = ClipCacheProblem::Truncated;
        return result;
    }
    if (file.peek() != std::char_traits<char>::eof()) {
        result.problem = ClipCacheProblem::Oversized;
        return result;
    }
    if (Hash(bytes.data(), bytes.size()) != checksum) {
        result.problem = ClipCacheProblem::BadChecksum;
        return result;
    }
    ClipContent content;
    content.channels = static_cast<int>(channels);
    content.sampleRate = static_cast<int>(sampleRate);
    content.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        content.samples[i] = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(bytes[i * 2] | (static_cast<unsigned>(bytes[i * 2 + 1]) << 8)));
    }
    result.content = std::move(content);
    result.problem = ClipCacheProblem::None;
    return result;
}

ClipCache::Streamed ClipCache::OpenStream(std::string_view name, std::uint64_t key,
                                          std::size_t capacityFrames) const {
    Streamed result;
    const std::filesystem::path path = PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.problem = errno == ENOENT ? ClipCacheProblem::Missing : ClipCacheProblem::Unreadable;
        return result;
    }
    auto fail = [&](ClipCacheProblem problem) {
        ::close(fd);
        result.problem = problem;
        return result;
    };
    // Reads exactly `size` bytes at `offset`; the count read otherwise.
    auto readAt = [fd](unsigned char* data, std::size_t size, std::uint64_t offset) {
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
    };
    unsigned char header[kHeaderBytes];
    if (readAt(header, kHeaderBytes, 0) != kHeaderBytes) {
        return fail(ClipCacheProblem::Truncated);
    }
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return fail(ClipCacheProblem::NotACache);
    }
    if (GetU64(header + 8) != key) {
        return fail(ClipCacheProblem::Stale);
    }
    const std::uint32_t channels = GetU32(header + 16);
    const std::uint32_t sampleRate = GetU32(header + 20);
    const std::uint64_t frames = GetU64(header + 24);
    const std::uint64_t checksum = GetU64(header + 32);
    if ((channels != 1 && channels != 2) || sampleRate == 0 || sampleRate > 768000 || frames == 0 ||
        frames > (std::uint64_t{1} << 32)) {
        return fail(ClipCacheProblem::BadShape);
    }
    const std::uint64_t bytes = frames * channels * 2;
    std::vector<unsigned char> piece(std::size_t{1} << 16);
    std::uint64_t hash = Hash(nullptr, 0);
    for (std::uint64_t done = 0; done < bytes;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), bytes - done));
        if (readAt(piece.data(), want, kHeaderBytes + done) != want) {
            return fail(ClipCacheProblem::Truncated);
        }
        hash = Hash(piece.data(), want, hash);
        done += want;
    }
    unsigned char extra = 0;
    if (readAt(&extra, 1, kHeaderBytes + bytes) != 0) {
        return fail(ClipCacheProblem::Oversized);
    }
    if (hash != checksum) {
        return fail(ClipCacheProblem::BadChecksum);
    }
    result.stream = std::make_shared<ClipStream>(fd, static_cast<int>(channels), static_cast<int>(sampleRate),
                                                 frames, kHeaderBytes, capacityFrames);
    result.problem = ClipCacheProblem::None;
    return result;
}

bool ClipCache::Store(std::string_view name, std::uint64_t key, const ClipContent& content) const {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::vector<unsigned char> bytes = SampleBytes(content.samples);
    unsigned char header[kHeaderBytes];
    std::memcpy(header, kMagic, sizeof kMagic);
    PutU64(header + 8, key);
    PutU32(header + 16, static_cast<std::uint32_t>(content.channels));
    PutU32(header + 20, static_cast<std::uint32_t>(content.sampleRate));
    PutU64(header + 24, content.samples.size() / static_cast<std::size_t>(content.channels));
    PutU64(header + 32, Hash(bytes.data(), bytes.size()));

    // A temporary name of its own per writer: two runs filling one cache at
    // once each rename a whole file.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path path = PathOf(name);
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(reinterpret_cast<const char*>(header), kHeaderBytes);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            file.close();
            written = !file.fail();
        }
    }
    if (written) {
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written) {
        std::filesystem::remove(temporary, error);
    }
    return written;
}

} // namespace Tolvane::Engine::Audio
