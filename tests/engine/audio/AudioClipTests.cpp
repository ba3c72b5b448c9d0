// 16-bit clips and clips made on demand.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <thread>

namespace Tolvane::Engine::Audio {
namespace {

using namespace Testing;

TEST(AudioClip, FloatSamplesAreStoredAsTheNearest16BitValueAndClipped) {
    struct Case {
        float in;
        std::int16_t stored;
    };
    // Full scale is 32767 in both directions, so positive and negative inputs mirror each other.
    // Infinities clip like other inputs out of range, but NaN needs its own answer: it fails every
    // ordered comparison, and converting it to an integer is undefined.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 32767},
        {-1.0f, -32767},
        {0.5f, 16384}, // 16383.5 rounds away from zero
        {-0.5f, -16384},
        {1.0f / 32767.0f, 1}, // one step
        {0.4f / 32767.0f, 0}, // below half a step: silence
        {0.6f / 32767.0f, 1},
        {1.5f, 32767}, // beyond full scale: clipped, never wrapped
        {-7.0f, -32767},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32767},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToPcm16(c.in), c.stored) << c.in;
    }
}

TEST(AudioClip, ConversionIsWithinHalfAStepOverTheWholeRange) {
    // The 20001 points run from -1 to 1 in steps of 0.0001, with both ends hit exactly. That is
    // about 3.3 stored steps apart, so the samples fall at many different distances from the
    // nearest 16-bit value.
    std::vector<float> ramp(20001);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(ramp.size() - 1);
    }
    const AudioClip clip("ramp", 1, kSampleRate, ramp);
    float worst = 0.0f;
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        worst = std::max(worst, std::fabs(clip.At(i, 0) - ramp[i]));
    }
    // Rounding to the nearest value is off by half a step at most; the small extra allows for
    // float arithmetic.
    EXPECT_LE(worst, 0.5f / kPcm16Scale + 1e-7f);
    EXPECT_EQ(clip.At(0, 0), -1.0f);
    EXPECT_EQ(clip.At(ramp.size() - 1, 0), 1.0f);
    EXPECT_EQ(clip.SampleBytes(), ramp.size() * sizeof(std::int16_t));
    EXPECT_FLOAT_EQ(clip.Peak(), 1.0f);
}

// Makes content already in 16-bit form. Frames are counted per channel, so two channels double the
// samples.
ClipContent Constant(std::size_t frames, float value, int channels = 1) {
    ClipContent content;
    content.channels = channels;
    content.samples.assign(frames * static_cast<std::size_t>(channels), FloatToPcm16(value));
    return content;
}

// A producer that holds until the test lets it go.
struct Gate {
    std::promise<void> open;
    // Shared so that more than one thread can wait, and a wait after opening returns at once. It
    // must stay below the promise it is made from, as members are initialized in order.
    std::shared_future<void> opened = open.get_future().share();
    // Atomic because the producing thread writes these while the test thread reads them.
    std::atomic<int> runs{0};
    std::atomic<bool> started{false};

    // The returned function refers to this gate, so the gate must outlive any run of it. It counts
    // the run before waiting, so a second run would be noticed even while held.
    AudioClip::Producer Producer(std::size_t frames, float value) {
        return [this, frames, value] {
            ++runs;
            started = true;
            opened.wait();
            return Constant(frames, value);
        };
    }
};

TEST(DeferredClip, IsMadeOnceByTheFirstThreadThatNeedsIt) {
    int runs = 0;
    const auto clip = AudioClip::Deferred("later", [&runs] {
        ++runs;
        return Constant(100, 0.25f);
    });
    EXPECT_FALSE(clip->IsReady());
    EXPECT_EQ(runs, 0) << "nothing is made before it is needed";
    EXPECT_EQ(clip->Frames(), 100u) << "asking for the shape makes the clip";
    EXPECT_TRUE(clip->IsReady());
    EXPECT_FALSE(clip->Produce()) << "a made clip is not made again";
    // A mono clip answers for channel 1 as well. The expected value takes the same round trip
    // through 16 bits, because 0.25 * 32767 is 8191.75 and is stored as 8192.
    EXPECT_EQ(clip->At(99, 1), Pcm16ToFloat(FloatToPcm16(0.25f)));
    EXPECT_EQ(runs, 1);
}

TEST(DeferredClip, AReaderWaitsForTheThreadMakingIt) {
    Gate gate;
    const auto clip = AudioClip::Deferred("slow", gate.Producer(480, 0.5f));
    std::thread worker([&] { EXPECT_TRUE(clip->Produce()); });
    // The worker must be inside the producer before the reader starts; otherwise the reader could
    // become the thread that makes the clip.
    while (!gate.started) {
        std::this_thread::yield();
    }
    // Forced onto its own thread: a deferred task would not start until get, and the timed wait
    // would not report a timeout.
    auto reader = std::async(std::launch::async, [&] { return clip->Samples().size(); });
    // The reader cannot finish while the clip is being made...
    EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // Returns at once instead of waiting, or the test would hang here with the gate still closed.
    EXPECT_FALSE(clip->Produce()) << "another thread is making it";
    gate.open.set_value();
    // ...and sees the whole clip once it is.
    EXPECT_EQ(reader.get(), 480u);
    worker.join();
    EXPECT_EQ(gate.runs, 1);
}

TEST(DeferredClip, AKnownShapeAnswersWithoutMakingTheClip) {
    Gate gate;
    // The frame and channel counts are given up front. The gate stays closed during the queries,
    // so one that needed the content would block for good.
    const auto clip = AudioClip::Deferred("loop", gate.Producer(9600, 0.5f), 9600, 1);
    EXPECT_EQ(clip->Frames(), 9600u);
    // 9600 frames at 48,000 per second.
    EXPECT_FLOAT_EQ(clip->Length(), 0.2f);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(gate.runs, 0);
    // Opened before Wait, because no other thread is making the clip and Wait has to run the
    // producer here.
    gate.open.set_value();
    clip->Wait();
    EXPECT_TRUE(clip->IsReady());
}

TEST(DeferredClip, AProducerThatFailsOrBreaksItsShapeIsReportedToEveryReader) {
    const auto failing =
        AudioClip::Deferred("broken", []() -> ClipContent { throw std::runtime_error("no"); });
    EXPECT_THROW(failing->Wait(), std::runtime_error);
    EXPECT_THROW(failing->Frames(), std::runtime_error) << "and again on the next read";
    // Promises 20 frames but delivers 10. Answers already given from the promised shape would be
    // wrong, so the mismatch counts as a failure.
    const auto misshapen = AudioClip::Deferred(
        "misshapen", [] { return Constant(10, 0.1f); }, 20, 1);
    EXPECT_THROW(misshapen->Wait(), std::logic_error);
}

TEST(DeferredClip, AFrameDrivenMixerWaitsForAPlayedClipARealtimeOneQueuesIt) {
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "frame-driven" : "realtime");
        Gate gate;
        const auto clip = AudioClip::Deferred("late", gate.Producer(4800, 0.5f), 4800, 1);
        Mixer mixer;
        mixer.SetWaitsForClips(waits);
        AudioSource source(mixer);
        source.SetClip(clip);
        source.Play();
        if (waits) {
            // The render blocks until the clip is there, then plays it from its start.
            auto render = std::async(std::launch::async, [&] { return Render(mixer, 256); });
            EXPECT_EQ(render.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
            gate.open.set_value();
            // The render may be making the clip already or waiting for someone to. With the gate
            // open, this call covers both cases.
            clip->Produce();
            const auto out = render.get();
            EXPECT_NEAR(out[0], 0.5f, 1.0f / kPcm16Scale);
        } else {
            // Silence while the clip is made, then the clip from its start: not skipped, not garbage.
            std::thread maker([&] { clip->Produce(); });
            while (!gate.started) {
                std::this_thread::yield();
            }
            // The gate opens only after this call, so a realtime render that waited for the clip
            // would never return.
            const auto early = Render(mixer, 256);
            EXPECT_EQ(Rms(early), 0.0f);
            EXPECT_TRUE(source.IsPlaying()) << "the play is queued, not dropped";
            gate.open.set_value();
            maker.join();
            const auto late = Render(mixer, 4800);
            EXPECT_NEAR(late[0], 0.5f, 1.0f / kPcm16Scale);
            // Output is interleaved stereo, so this is the left sample of the last of 4800 frames.
            // Had the 256 silent frames used up part of the clip, it would have ended before this
            // point.
            EXPECT_NEAR(late[2 * 4799], 0.5f, 1.0f / kPcm16Scale) << "the whole clip is heard";
        }
    }
}

} // namespace
} // namespace Tolvane::Engine::Audio
