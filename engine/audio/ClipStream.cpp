/*
 * Plays a file of 16-bit frames through a ring that one worker fills and one consumer drains.
 * Start either moves m_consumed forward inside the ring or posts a frame and raises
 * m_requestEpoch; Work adopts the request and echoes it in m_servedEpoch. While the two epochs
 * differ, Has and Release turn the consumer away. Fill decodes a piece into the ring, and Work
 * then publishes it through m_written. Release raises m_consumed, which lets the worker overwrite
 * older frames.
 */
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <unistd.h>

namespace Tolvane::Engine::Audio {

namespace {

// Frames the worker reads at once.
constexpr std::size_t kChunkFrames = 4096;
// How often an idle worker looks whether the mixer has read on; the ring
// holds far more than this, so the mixer never waits for the wake-up.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

} // namespace

ClipStream::ClipStream(int fd, int channels, int sampleRate, std::uint64_t frames, std::uint64_t dataOffset,
                       std::size_t capacityFrames)
    : m_fd(fd), m_channels(channels), m_sampleRate(sampleRate), m_frames(frames), m_dataOffset(dataOffset),
      m_capacity(std::max<std::size_t>(capacityFrames, 2)) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || frames == 0) {
        ::close(fd);
        throw std::invalid_argument(
            "ClipStream: a streamed clip needs frames, one or two channels and a rate");
    }
    m_ring.assign(m_capacity * static_cast<std::size_t>(channels), 0);
    m_bytes.resize(kChunkFrames * static_cast<std::size_t>(channels) * 2);
    // Started last: the worker uses the ring and the read buffer at once.
    m_worker = std::thread([this] { Work(); });
}

ClipStream::~ClipStream() {
    {
        // Work tests m_stop under this mutex before it sleeps, so the flag cannot change between
        // that test and the wait.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Joined before the close, as the worker may still be inside pread.
    m_worker.join();
    ::close(m_fd);
}

std::uint32_t ClipStream::Start(std::uint64_t frame) {
    ++m_generation;
    const bool settled =
        m_servedEpoch.load(std::memory_order_acquire) == m_requestEpoch.load(std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const std::uint64_t begin = m_begin.load(std::memory_order_relaxed);
    // With 8192 frames written from 0 and nothing consumed, Start(0) stays in the ring, while
    // Start(9000) posts a request.
    if (settled && frame >= begin && frame < written && written - frame <= m_capacity &&
        frame >= m_consumed.load(std::memory_order_relaxed)) {
        // Already in the ring (a play from the start right after opening). Never
        // moves back: the worker may be overwriting what lies behind.
        m_consumed.store(frame, std::memory_order_release);
    } else {
        m_requestFrame.store(frame, std::memory_order_relaxed);
        // The release increment publishes the frame stored just before it to the worker's acquire
        // load.
        m_requestEpoch.fetch_add(1, std::memory_order_release);
    }
    return m_generation;
}

void ClipStream::Release(std::uint32_t generation, std::uint64_t frame) {
    // A superseded reader, or one whose request is still pending, must not free frames of the
    // current position.
    if (generation != m_generation ||
        m_servedEpoch.load(std::memory_order_acquire) != m_requestEpoch.load(std::memory_order_relaxed)) {
        return;
    }
    if (frame > m_consumed.load(std::memory_order_relaxed)) {
        m_consumed.store(frame, std::memory_order_release);
    }
}

bool ClipStream::Has(std::uint32_t generation, std::uint64_t first, std::uint64_t last) const {
    if (generation != m_generation ||
        m_servedEpoch.load(std::memory_order_acquire) != m_requestEpoch.load(std::memory_order_relaxed)) {
        return false;
    }
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    const std::uint64_t begin = m_begin.load(std::memory_order_relaxed);
    // Frames more than one capacity behind m_written are overwritten: with a capacity of 65536 and
    // 70000 written from 0, the oldest is 4464.
    const std::uint64_t oldest = written > m_capacity ? std::max(begin, written - m_capacity) : begin;
    return first >= oldest && last < written && first <= last;
}

bool ClipStream::WaitFor(std::uint32_t generation, std::uint64_t first, std::uint64_t last) {
    // The range is inclusive, so a difference equal to the capacity is one frame too many. A
    // reversed range wraps to a huge value and fails too.
    if (last - first >= m_capacity) {
        return false;
    }
    std::unique_lock lock(m_mutex);
    while (!Has(generation, first, last)) {
        if (generation != m_generation || m_stop) {
            return false;
        }
        m_wake.notify_all();
        // The worker notifies without the mutex, so the timeout bounds the delay of a missed
        // notification.
        m_filled.wait_for(lock, kPollInterval);
    }
    return true;
}

void ClipStream::Fill(std::uint64_t from, std::size_t count) {
    // A contiguous piece of both the file and the ring.
    const std::uint64_t fileFrame = from % m_frames;
    const std::size_t channels = static_cast<std::size_t>(m_channels);
    const std::size_t bytes = count * channels * 2;
    std::size_t done = 0;
    // Stereo frame 10 with data at byte 44 starts at 44 + 10 * 2 * 2 = 84.
    const auto offset = static_cast<off_t>(m_dataOffset + fileFrame * channels * 2);
    while (done < bytes) {
        const ssize_t n =
            ::pread(m_fd, m_bytes.data() + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file cut short under us reads as silence rather than stale samples.
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(done),
              m_bytes.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
    std::int16_t* out = m_ring.data() + static_cast<std::size_t>(from % m_capacity) * channels;
    for (std::size_t i = 0; i < count * channels; ++i) {
        out[i] = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(m_bytes[i * 2] | (static_cast<unsigned>(m_bytes[i * 2 + 1]) << 8)));
    }
}

void ClipStream::Work() {
    std::uint64_t served = 0;
    while (!m_stop.load(std::memory_order_relaxed)) {
        const std::uint64_t request = m_requestEpoch.load(std::memory_order_acquire);
        if (request != served) {
            const std::uint64_t frame = m_requestFrame.load(std::memory_order_relaxed);
            // These three change before m_servedEpoch is released, so a consumer that sees
            // matching epochs also sees the new positions.
            m_begin.store(frame, std::memory_order_relaxed);
            m_written.store(frame, std::memory_order_relaxed);
            m_consumed.store(frame, std::memory_order_relaxed);
            served = request;
            m_servedEpoch.store(served, std::memory_order_release);
        }
        const std::uint64_t written = m_written.load(std::memory_order_relaxed);
        // Acquire pairs with the release stores of m_consumed: the consumer is done with a slot
        // before it is overwritten.
        const std::uint64_t limit = m_consumed.load(std::memory_order_acquire) + m_capacity;
        if (written < limit) {
            const std::uint64_t toFileEnd = m_frames - written % m_frames;
            const std::uint64_t toRingEnd = m_capacity - written % m_capacity;
            // With 100000 file frames, a ring of 65536 and 98304 written, the file end allows
            // 1696; the next piece then starts at file frame 0.
            const auto count = static_cast<std::size_t>(
                std::min<std::uint64_t>({limit - written, toFileEnd, toRingEnd, kChunkFrames}));
            Fill(written, count);
            m_written.store(written + count, std::memory_order_release);
            m_filled.notify_all();
            continue;
        }
        std::unique_lock lock(m_mutex);
        // Checked again under the lock, so a stop or a new request skips the sleep.
        if (!m_stop && m_requestEpoch.load(std::memory_order_acquire) == served) {
            m_wake.wait_for(lock, kPollInterval);
        }
    }
}

} // namespace Tolvane::Engine::Audio
