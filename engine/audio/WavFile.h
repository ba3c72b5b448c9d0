// Reading and writing 16-bit WAV files.
#pragma once

// WAV writer: 16-bit PCM streamed into a RIFF/WAVE file.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Tolvane::Engine::Audio {

// Streams 16-bit PCM into a RIFF/WAVE file. The header is written at Open with
// empty sizes and patched by Close, so a run that is cut short still leaves a
// file that most players read up to the last written block.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Throws std::runtime_error naming the path when the file cannot be created.
    void Open(const std::string& path, int sampleRate, int channels);
    bool IsOpen() const { return m_file != nullptr; }
    // Appends interleaved float frames; values outside [-1, 1] are clipped.
    void Write(const float* interleaved, std::size_t frames);
    // Appends interleaved 16-bit frames as they are.
    void WritePcm16(const std::int16_t* interleaved, std::size_t frames);
    // Patches the sizes and closes the file; safe to call twice.
    void Close();

    std::uint64_t FramesWritten() const { return m_frames; }
    const std::string& Path() const { return m_path; }
    // The first write error since Open (a full disk, an I/O error), with the
    // path and the system's reason; "" while every byte was written. Complete
    // only after Close, which flushes.
    const std::string& Error() const { return m_error; }

private:
    void NoteError(const char* operation);
    void WriteSamples(const std::int16_t* samples, std::size_t count);

    std::FILE* m_file = nullptr;
    std::string m_path;
    int m_channels = 0;
    int m_sampleRate = 0;
    std::uint64_t m_frames = 0;
    std::vector<std::int16_t> m_buffer;
    std::string m_error;
};

// Writes a clip as a 16-bit WAV file; throws std::runtime_error when the disk refuses.
void WriteWav(const std::string& path, const AudioClip& clip);

// Reads a 16-bit PCM or 32-bit float WAV file (mono or stereo) into a clip named
// after the path. Throws std::runtime_error with the path and the reason.
ClipPtr ReadWav(const std::string& path);

} // namespace Tolvane::Engine::Audio
