// Audio clips: 16-bit PCM blocks, ready at once or made on demand.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Tolvane::Engine::Audio {

// Sample rate the whole audio layer works at: clips are made at it and the mixer
// renders at it (an SDL device converts when the hardware wants another rate).
inline constexpr int kSampleRate = 48000;

// Full scale of a 16-bit sample: +1.0 is stored as 32767, -1.0 as -32767.
inline constexpr float kPcm16Scale = 32767.0f;

// 16-bit sample value for a float sample: clipped to [-1, 1], rounded to
// nearest; NaN becomes silence.
std::int16_t FloatToPcm16(float sample);
inline float Pcm16ToFloat(std::int16_t sample) {
    return static_cast<float>(sample) * (1.0f / kPcm16Scale);
}

class ClipStream;
class MappedSamples;

// What a clip holds once it is made: interleaved 16-bit samples in memory, or
// mapped from a file (then `samples` stays empty), or a stream of them from a
// file (then `samples` stays empty and the stream gives the shape).
struct ClipContent {
    int channels = 1;
    int sampleRate = kSampleRate;
    std::vector<std::int16_t> samples;
    std::shared_ptr<const MappedSamples> mapped;
    std::shared_ptr<ClipStream> stream;

    // The interleaved samples, wherever they are held (empty for a stream).
    std::span<const std::int16_t> Samples() const;
};

// A block of 16-bit PCM, mono or stereo, interleaved. Clips are immutable once
// made and shared between sources (and the audio thread) by shared_ptr, so a
// clip stays alive while any voice still reads it.
//
// A clip may be deferred: it has a name at once and its samples later, made by
// its producer on whichever thread gets to it first (a worker that makes every
// sound in the background, or the first caller that needs the samples). Every
// accessor of the samples waits until they are made, so a caller never sees a
// half-made clip; IsReady tells without waiting.
class AudioClip {
public:
    // A ready clip from float samples in [-1, 1] (converted to 16 bits).
    AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& interleaved);
    // A ready clip from 16-bit samples.
    AudioClip(std::string name, ClipContent content);

    static std::shared_ptr<const AudioClip> Mono(std::string name, const std::vector<float>& samples,
                                                 int sampleRate = kSampleRate);
    static std::shared_ptr<const AudioClip> Stereo(std::string name, const std::vector<float>& left,
                                                   const std::vector<float>& right,
                                                   int sampleRate = kSampleRate);

    using Producer = std::function<ClipContent()>;
    // A clip made later by `producer`. When the shape is known up front
    // (`knownFrames` > 0), Frames, Length, Channels and SampleRate answer
    // without waiting, and the producer must make exactly that shape.
    static std::shared_ptr<AudioClip> Deferred(std::string name, Producer producer,
                                               std::size_t knownFrames = 0, int knownChannels = 1,
                                               int knownSampleRate = kSampleRate);

    const std::string& Name() const { return m_name; }
    int Channels() const {
        WaitForShape();
        return m_channels;
    }
    int SampleRate() const {
        WaitForShape();
        return m_sampleRate;
    }
    std::size_t Frames() const {
        WaitForShape();
        return m_frames;
    }
    // Nominal length in seconds at pitch 1.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(SampleRate()); }
    // The interleaved samples, held in memory or mapped from a file (empty for a streamed clip).
    std::span<const std::int16_t> Samples() const {
        Wait();
        return m_view;
    }
    // Sample of one channel as a float; a mono clip answers the same value for either channel.
    float At(std::size_t frame, int channel) const {
        Wait();
        const std::size_t index = frame * static_cast<std::size_t>(m_channels) +
                                  static_cast<std::size_t>(channel < m_channels ? channel : 0);
        // A streamed clip holds no samples here.
        return index < m_view.size() ? Pcm16ToFloat(m_view[index]) : 0.0f;
    }
    // A streamed clip's stream (its Samples are empty; voices read the
    // stream); null for a clip held in memory.
    ClipStream* Stream() const {
        Wait();
        return m_stream.get();
    }
    // Largest absolute sample value (0 for a streamed clip, whose samples are not in memory).
    float Peak() const;
    // Bytes of sample memory the clip holds, in the heap or mapped (0 until it is made).
    std::size_t SampleBytes() const;

    // True once the samples are made (never waits).
    bool IsReady() const { return m_state.load(std::memory_order_acquire) == kReady; }
    // Waits until the samples are made. When nobody is making them yet, this
    // thread makes them. Rethrows what the producer threw.
    void Wait() const;
    // Makes the samples on this thread if nobody has started them; returns
    // false when they were already made or are being made elsewhere. A
    // producer's failure is kept for Wait to rethrow.
    bool Produce() const;

private:
    enum State : int { kPending = 0, kMaking = 1, kReady = 2, kFailed = 3 };

    AudioClip(std::string name, Producer producer, std::size_t knownFrames, int knownChannels,
              int knownSampleRate);
    void Adopt(ClipContent content) const;
    void WaitForShape() const {
        if (!m_shapeKnown) {
            Wait();
        }
    }

    std::string m_name;
    // Shape and samples are written once, by whichever thread makes the clip,
    // before m_state turns ready (the shape up front when it is known).
    mutable int m_channels = 1;
    mutable int m_sampleRate = kSampleRate;
    mutable std::size_t m_frames = 0;
    bool m_shapeKnown = true;
    mutable std::vector<std::int16_t> m_samples;
    mutable std::shared_ptr<const MappedSamples> m_mapped;
    mutable std::span<const std::int16_t> m_view; // m_samples or m_mapped's
    mutable std::shared_ptr<ClipStream> m_stream;
    mutable std::atomic<int> m_state{kReady};
    mutable Producer m_producer;
    mutable std::exception_ptr m_error;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_made;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Tolvane::Engine::Audio
