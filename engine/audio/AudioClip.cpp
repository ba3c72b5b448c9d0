/*
 * Turns float or 16-bit input into interleaved PCM, held in memory, mapped or streamed, either at
 * once or on first need. Both ways end in Adopt, which checks the shape and fills the sample
 * members. A deferred clip's m_state goes from pending to making and then to ready or failed, and
 * never back. The thread that wins the first step runs the producer, while others that need the
 * samples block in Wait. Storing the final state is what publishes the samples to those threads.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipStream.h"
#include "engine/audio/MappedSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Tolvane::Engine::Audio {

namespace {

// The channel test comes first so that the remainder below never divides by zero. A deferred clip
// passes 0 samples, which leaves only its channels and rate to be tested.
void CheckShape(const std::string& name, int channels, int sampleRate, std::size_t samples) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("AudioClip " + name + ": only mono and stereo clips are supported");
    }
    if (sampleRate <= 0) {
        throw std::invalid_argument("AudioClip " + name + ": sample rate must be positive");
    }
    if (samples % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip " + name + ": sample count is not a whole number of frames");
    }
}

} // namespace

std::span<const std::int16_t> ClipContent::Samples() const {
    if (mapped) {
        return mapped->Samples();
    }
    return samples;
}

std::int16_t FloatToPcm16(float sample) {
    // NaN is the one value unequal to itself; clamp would let it through, and lround has no
    // defined result for it.
    if (!(sample == sample)) {
        return 0;
    }
    const float clipped = std::clamp(sample, -1.0f, 1.0f);
    // Halves round away from zero: 0.5 gives 16383.5 and is stored as 16384, and -0.5 as -16384.
    return static_cast<std::int16_t>(std::lround(clipped * kPcm16Scale));
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& interleaved)
    : m_name(std::move(name)) {
    CheckShape(m_name, channels, sampleRate, interleaved.size());
    ClipContent content;
    content.channels = channels;
    content.sampleRate = sampleRate;
    content.samples.resize(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), content.samples.begin(), FloatToPcm16);
    Adopt(std::move(content));
}

AudioClip::AudioClip(std::string name, ClipContent content) : m_name(std::move(name)) {
    Adopt(std::move(content));
}

AudioClip::AudioClip(std::string name, Producer producer, std::size_t knownFrames, int knownChannels,
                     int knownSampleRate)
    : m_name(std::move(name)), m_shapeKnown(knownFrames > 0), m_state(kPending),
      m_producer(std::move(producer)) {
    if (m_shapeKnown) {
        CheckShape(m_name, knownChannels, knownSampleRate, 0);
        m_channels = knownChannels;
        m_sampleRate = knownSampleRate;
        m_frames = knownFrames;
    }
}

std::shared_ptr<const AudioClip> AudioClip::Mono(std::string name, const std::vector<float>& samples,
                                                 int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), 1, sampleRate, samples);
}

std::shared_ptr<const AudioClip> AudioClip::Stereo(std::string name, const std::vector<float>& left,
                                                   const std::vector<float>& right, int sampleRate) {
    // The shorter side is padded with silence: 3 left and 5 right samples make 5 frames, where the
    // left slots of frames 3 and 4 keep the 0 from assign.
    const std::size_t frames = std::max(left.size(), right.size());
    ClipContent content;
    content.channels = 2;
    content.sampleRate = sampleRate;
    content.samples.assign(frames * 2, 0);
    for (std::size_t i = 0; i < left.size(); ++i) {
        content.samples[i * 2] = FloatToPcm16(left[i]);
    }
    for (std::size_t i = 0; i < right.size(); ++i) {
        content.samples[i * 2 + 1] = FloatToPcm16(right[i]);
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(content));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, Producer producer, std::size_t knownFrames,
                                               int knownChannels, int knownSampleRate) {
    // The private constructor is not reachable from make_shared.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(producer), knownFrames, knownChannels, knownSampleRate));
}

// A stream takes precedence over a mapping, and a mapping over plain samples; the losing holders
// are emptied. The checks come before the first member is written, so a throw leaves the clip's
// own fields as they were.
void AudioClip::Adopt(ClipContent content) const {
    if (content.stream) {
        content.channels = content.stream->Channels();
        content.sampleRate = content.stream->SampleRate();
        content.samples.clear();
        content.mapped.reset();
    } else if (content.mapped) {
        content.samples.clear();
    }
    const std::size_t count = content.Samples().size();
    CheckShape(m_name, content.channels, content.sampleRate, count);
    // A stream has no samples to count, so it reports its own frames; otherwise 9600 samples in 2
    // channels make 4800 frames.
    const std::size_t frames = content.stream ? static_cast<std::size_t>(content.stream->Frames())
                                              : count / static_cast<std::size_t>(content.channels);
    // The state test exempts clips built ready: they start with m_shapeKnown true and m_frames 0,
    // and would otherwise be compared with those defaults.
    if (m_state.load(std::memory_order_relaxed) != kReady && m_shapeKnown &&
        (frames != m_frames || content.channels != m_channels || content.sampleRate != m_sampleRate)) {
        throw std::logic_error("AudioClip " + m_name + ": made in another shape than announced");
    }
    m_channels = content.channels;
    m_sampleRate = content.sampleRate;
    m_frames = frames;
    m_samples = std::move(content.samples);
    m_mapped = std::move(content.mapped);
    // The view is taken from m_samples after the move, so it points into the storage the clip
    // itself owns.
    m_view = m_mapped ? m_mapped->Samples() : std::span<const std::int16_t>(m_samples);
    m_stream = std::move(content.stream);
}

std::size_t AudioClip::SampleBytes() const {
    // Answers 0 instead of waiting, so asking for the size never triggers the producer.
    if (!IsReady()) {
        return 0;
    }
    return m_view.size() * sizeof(std::int16_t) + (m_stream ? m_stream->RingBytes() : 0);
}

bool AudioClip::Produce() const {
    int expected = kPending;
    // The exchange lets a single thread go from pending to making; every other caller, then or
    // later, gets false and leaves the producer alone.
    if (!m_state.compare_exchange_strong(expected, kMaking, std::memory_order_acq_rel)) {
        return false;
    }
    int outcome = kReady;
    try {
        Adopt(m_producer());
    } catch (...) {
        m_error = std::current_exception();
        outcome = kFailed;
    }
    {
        // The state changes under the mutex so that a waiter cannot test the old state, miss the
        // notification and then sleep forever.
        const std::lock_guard lock(m_mutex);
        m_producer = nullptr; // frees whatever the recipe captured
        m_state.store(outcome, std::memory_order_release);
    }
    m_made.notify_all();
    return true;
}

void AudioClip::Wait() const {
    if (IsReady()) {
        return;
    }
    // The result does not matter: whether this thread made the clip, another is making it or it
    // failed earlier, the wait below ends on the final state. A failed clip rethrows the same
    // error on each call.
    Produce();
    std::unique_lock lock(m_mutex);
    m_made.wait(lock, [this] {
        const int state = m_state.load(std::memory_order_acquire);
        return state == kReady || state == kFailed;
    });
    if (m_state.load(std::memory_order_acquire) == kFailed) {
        std::rethrow_exception(m_error);
    }
}

float AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t s : Samples()) {
        // Widened to int first, since the magnitude of -32768 does not fit in 16 bits. Such a
        // sample gives a peak slightly above 1.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return static_cast<float>(peak) / kPcm16Scale;
}

} // namespace Tolvane::Engine::Audio
