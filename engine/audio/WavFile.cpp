/*
 * Converts between audio samples and RIFF/WAVE files. The writer puts down a provisional header,
 * appends samples as little-endian 16-bit values while counting frames, then returns to the start
 * on Close to fill in the sizes. Write failures are remembered rather than thrown, and WriteWav
 * turns them into an exception once the file is closed. ReadWav loads the whole file, walks its
 * chunks and converts the samples to 16 bits.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Tolvane::Engine::Audio {

namespace {

// 12 bytes of RIFF/WAVE tag, 24 of fmt chunk and 8 of data chunk header.
constexpr std::size_t kWavHeaderBytes = 44;

// The RIFF size leaves out its own 8 leading bytes, hence 36 plus the data. For 48000 Hz stereo
// the byte rate is 192000 and a frame takes 4 bytes.
void FillHeader(unsigned char* h, int sampleRate, int channels, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1); // PCM
    PutU16(h + 22, static_cast<std::uint16_t>(channels));
    PutU32(h + 24, static_cast<std::uint32_t>(sampleRate));
    PutU32(h + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(h + 32, static_cast<std::uint16_t>(channels * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}

} // namespace

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    // Completes a file still open from an earlier call. Its error is cleared further down, so a
    // caller reusing the writer must read Error() before opening again.
    Close();
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) {
        throw std::runtime_error("Cannot create WAV file " + path + ": " + std::strerror(errno));
    }
    m_path = path;
    m_channels = channels;
    m_frames = 0;
    unsigned char header[kWavHeaderBytes];
    FillHeader(header, sampleRate, channels, 0);
    m_error.clear();
    if (std::fwrite(header, 1, kWavHeaderBytes, m_file) != kWavHeaderBytes) {
        NoteError("cannot write");
    }
    // Keep the sample rate for the final header.
    m_buffer.clear();
    m_buffer.reserve(4096);
    m_sampleRate = sampleRate;
}

void WavWriter::Write(const float* interleaved, std::size_t frames) {
    if (m_file == nullptr || frames == 0) {
        return;
    }
    const std::size_t count = frames * static_cast<std::size_t>(m_channels);
    m_buffer.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_buffer[i] = FloatToPcm16(interleaved[i]);
    }
    WriteSamples(m_buffer.data(), count);
    m_frames += frames;
}

void WavWriter::WritePcm16(const std::int16_t* interleaved, std::size_t frames) {
    if (m_file == nullptr || frames == 0) {
        return;
    }
    WriteSamples(interleaved, frames * static_cast<std::size_t>(m_channels));
    m_frames += frames;
}

// Converts through a fixed buffer of 2048 samples, so 5000 samples go out as 2048, 2048 and 904.
// The first short write ends the call.
void WavWriter::WriteSamples(const std::int16_t* samples, std::size_t count) {
    // Little-endian on disk whatever the host order.
    unsigned char bytes[4096];
    for (std::size_t at = 0; at < count;) {
        const std::size_t n = std::min(count - at, sizeof bytes / 2);
        for (std::size_t i = 0; i < n; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[at + i]);
            bytes[i * 2] = static_cast<unsigned char>(v & 0xff);
            bytes[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
        if (std::fwrite(bytes, 2, n, m_file) != n) {
            NoteError("cannot write");
            return;
        }
        at += n;
    }
}

void WavWriter::Close() {
    if (m_file == nullptr) {
        return;
    }
    const std::uint64_t bytes = m_frames * static_cast<std::uint64_t>(m_channels) * 2u;
    unsigned char header[kWavHeaderBytes];
    // The size fields hold 32 bits. The cap leaves room for the 36 bytes FillHeader adds, so the
    // RIFF size cannot wrap around on a very long recording.
    FillHeader(header, m_sampleRate, m_channels,
               static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xffffffd0u)));
    // Buffered writes fail late: the flush and the close report them too.
    if (std::fflush(m_file) != 0) {
        NoteError("cannot write");
    }
    if (std::fseek(m_file, 0, SEEK_SET) != 0 ||
        std::fwrite(header, 1, kWavHeaderBytes, m_file) != kWavHeaderBytes || std::fflush(m_file) != 0) {
        NoteError("cannot complete the header of");
    }
    if (std::fclose(m_file) != 0) {
        NoteError("cannot close");
    }
    // Cleared even after a failure, so a second Close, or the destructor's, returns at once.
    m_file = nullptr;
}

// Keeps only the first error, since later ones tend to follow from it. It reads errno, so call it
// right after the failing operation.
void WavWriter::NoteError(const char* operation) {
    if (m_error.empty()) {
        m_error = std::string(operation) + " the WAV file " + m_path + ": " + std::strerror(errno);
    }
}

void WriteWav(const std::string& path, const AudioClip& clip) {
    if (clip.Stream() != nullptr) {
        // Its samples are in its cache file, not in memory.
        throw std::invalid_argument("WriteWav: " + clip.Name() + " is streamed from its file");
    }
    WavWriter writer;
    writer.Open(path, clip.SampleRate(), clip.Channels());
    writer.WritePcm16(clip.Samples().data(), clip.Frames());
    // Closed explicitly, not left to the destructor, because errors from the flush and the final
    // header must be known before the check below.
    writer.Close();
    if (!writer.Error().empty()) {
        throw std::runtime_error(writer.Error());
    }
}

ClipPtr ReadWav(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("Cannot open WAV file " + path + ": " + std::strerror(errno));
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    auto fail = [&](const std::string& why) { return std::runtime_error("WAV file " + path + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw fail("not a RIFF/WAVE file");
    }
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* c = bytes.data() + at;
        const std::size_t size = GetU32(c + 4);
        // A chunk may claim more bytes than the file holds; only those present are used.
        const std::size_t available = std::min(size, bytes.size() - at - 8);
        // The fields read here end 16 bytes into the chunk body, so a shorter one is ignored.
        if (std::memcmp(c, "fmt ", 4) == 0 && available >= 16) {
            format = GetU16(c + 8);
            channels = GetU16(c + 10);
            sampleRate = static_cast<int>(GetU32(c + 12));
            bits = GetU16(c + 22);
        } else if (std::memcmp(c, "data", 4) == 0) {
            data = c + 8;
            dataBytes = available;
        }
        // Chunks are padded to an even length: one of 5 bytes at offset 12 puts the next at 26.
        at += 8 + size + (size & 1u);
    }
    // Zero channels also means that no usable fmt chunk was found.
    if (data == nullptr || channels == 0) {
        throw fail("missing fmt or data chunk");
    }
    if (channels != 1 && channels != 2) {
        throw fail("only mono and stereo files are supported");
    }
    ClipContent content;
    content.channels = channels;
    content.sampleRate = sampleRate;
    std::vector<std::int16_t>& samples = content.samples;
    if (format == 1 && bits == 16) {
        samples.resize(dataBytes / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(GetU16(data + i * 2));
        }
    } else if (format == 3 && bits == 32) {
        samples.resize(dataBytes / 4);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::uint32_t v = GetU32(data + i * 4);
            float f;
            // Copies the bit pattern into the float; a cast would convert the integer's value
            // instead.
            std::memcpy(&f, &v, 4);
            samples[i] = FloatToPcm16(f);
        }
    } else {
        throw fail("unsupported sample format (16-bit PCM or 32-bit float expected)");
    }
    // Drops an incomplete last frame: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<const AudioClip>(path, std::move(content));
}

} // namespace Tolvane::Engine::Audio
