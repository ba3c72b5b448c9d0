// Streamed clips: 16-bit samples read from a cache file a little ahead of the mixer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Tolvane::Engine::Audio {

// A long clip played from its file instead of from memory. A worker thread
// reads the file's little-endian 16-bit frames into a small ring a little
// ahead of the mixer; the mixer only reads the ring and moves atomics, so the
// audio callback never waits on the disk nor allocates.
//
// The stream yields an endless sequence of frames: sequence frame k is the
// file's frame k mod Frames(), so a looping voice reads across the seam
// without a gap. Only one voice reads a stream at a time: Start hands out a
// new generation, and a voice of an older one (a fading tail) reads nothing.
// Every consumer call must come from one thread at a time (the mixer calls
// them under its lock).
class ClipStream {
public:
    // About 1.4 s at 48 kHz: room for the game thread's longest stalls.
    static constexpr std::size_t kDefaultCapacityFrames = std::size_t{1} << 16;

    // Takes ownership of `fd`, open for reading, whose samples start at
    // `dataOffset`. Starts filling from frame 0 at once.
    ClipStream(int fd, int channels, int sampleRate, std::uint64_t frames, std::uint64_t dataOffset,
               std::size_t capacityFrames = kDefaultCapacityFrames);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    std::uint64_t Frames() const { return m_frames; }
    std::size_t CapacityFrames() const { return m_capacity; }
    // Bytes of sample memory the stream holds (its ring).
    std::size_t RingBytes() const { return m_ring.size() * sizeof(std::int16_t); }

    // --- Consumer side (the mixer) ------------------------------------------
    // A new reader from sequence frame `frame`; returns its generation.
    std::uint32_t Start(std::uint64_t frame);
    // Whether `generation` is the stream's reader.
    bool IsCurrent(std::uint32_t generation) const { return generation == m_generation; }
    // Frames below `frame` are no longer needed by reader `generation`.
    void Release(std::uint32_t generation, std::uint64_t frame);
    // Whether sequence frames [first, last] are in the ring for `generation`.
    bool Has(std::uint32_t generation, std::uint64_t first, std::uint64_t last) const;
    // Waits until Has holds; false when the generation is superseded or the
    // range can never fit the ring. For frame-driven renders only.
    bool WaitFor(std::uint32_t generation, std::uint64_t first, std::uint64_t last);
    // One sample of sequence frame `frame` (which Has vouched for).
    std::int16_t At(std::uint64_t frame, int channel) const {
        return m_ring[static_cast<std::size_t>(frame % m_capacity) * static_cast<std::size_t>(m_channels) +
                      static_cast<std::size_t>(channel < m_channels ? channel : 0)];
    }

private:
    void Work();
    void Fill(std::uint64_t from, std::size_t count);

    int m_fd;
    int m_channels;
    int m_sampleRate;
    std::uint64_t m_frames;
    std::uint64_t m_dataOffset;
    std::size_t m_capacity;
    std::vector<std::int16_t> m_ring;
    std::vector<unsigned char> m_bytes; // the worker's read buffer

    // Written by the consumer.
    std::uint32_t m_generation = 0;
    std::atomic<std::uint64_t> m_consumed{0};
    std::atomic<std::uint64_t> m_requestFrame{0};
    std::atomic<std::uint64_t> m_requestEpoch{0};
    // Written by the worker: the ring holds sequence frames [m_begin, m_written).
    std::atomic<std::uint64_t> m_begin{0};
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_servedEpoch{0};

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_filled;
    std::thread m_worker;
};

} // namespace Tolvane::Engine::Audio
