/*
 * Tests the synthesis building blocks by measuring the buffers they produce: pitch, decay, range,
 * envelope levels and reverb tail. Pitch is measured by a local autocorrelation estimator that the
 * pluck, resonator and oscillator tests share, so its accuracy limits how tight their tolerances
 * can be. The expected values come from formulas or from a second way to reach the same sound,
 * such as playing a loop several times over.
 */
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Instruments.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillators.h"
#include "engine/audio/synth/Reverb.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Audio::Synth {
namespace {

// Fundamental of a periodic signal by autocorrelation over a window.
float EstimateHz(const Buffer& b, std::size_t from, std::size_t window, float minHz, float maxHz) {
    // The highest frequency gives the shortest lag. The buffer must reach past from + window +
    // maxLag, because the refinement also reads one lag beyond the best.
    const auto minLag = static_cast<std::size_t>(kRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(kRate / minHz);
    double best = -1e30;
    std::size_t bestLag = minLag;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) {
            sum += static_cast<double>(b[i]) * b[i + lag];
        }
        // The strict comparison keeps the shorter lag on a tie.
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // Parabolic refinement around the best whole lag.
    auto at = [&](std::size_t lag) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) {
            sum += static_cast<double>(b[i]) * b[i + lag];
        }
        return sum;
    };
    const double l = at(bestLag - 1);
    const double c = at(bestLag);
    const double r = at(bestLag + 1);
    // This is the vertex of the parabola through the three sums. With l = 8, c = 10, r = 9 it is
    // 0.5 * -1 / -3 = 0.17, a shift towards the larger neighbour. At 987.77 Hz the period is 48.59
    // samples, and the whole lag 49 alone would be 14 cents flat. A silent buffer would make the
    // divisor zero.
    const double shift = 0.5 * (l - r) / (l - 2.0 * c + r);
    return kRate / static_cast<float>(static_cast<double>(bestLag) + shift);
}

TEST(Synth, PluckIsInTuneAcrossTheRange) {
    for (float hz : {55.0f, 110.0f, 261.63f, 440.0f, 987.77f}) {
        const Buffer b = Pluck(hz, 0.5f, {0.4f, 0.8f, 0.2f, 7});
        // Measuring starts 4800 samples in, past the attack.
        const float measured = EstimateHz(b, 4800, 4800, hz * 0.8f, hz * 1.25f);
        // Within 3 cents.
        EXPECT_NEAR(1200.0f * std::log2(measured / hz), 0.0f, 3.0f) << hz;
        EXPECT_NEAR(Peak(b), 0.9f, 1e-4f);
    }
}

TEST(Synth, ResonatorModeDecaysWithItsTimeConstant) {
    // The last field is the time constant in seconds: the ring falls by a factor of e every 0.1 s.
    const Mode mode{1.0f, 1.0f, 0.1f};
    Buffer impulse(1, 1.0f);
    const Buffer b = Resonate(impulse, 1000.0f, std::span(&mode, 1), 0.5f);
    auto peakNear = [&](float seconds) {
        // The maximum over a whole period does not depend on the phase at which the window starts.
        const std::size_t at = FramesOf(seconds);
        float p = 0.0f;
        for (std::size_t i = at; i < at + 48; ++i) { // one period of 1 kHz
            p = std::max(p, std::fabs(b[i]));
        }
        return p;
    };
    // Dividing by the starting peak cancels the level, leaving e^-1 = 0.368 here and e^-2 = 0.135
    // below.
    EXPECT_NEAR(peakNear(0.1f) / peakNear(0.0f), std::exp(-1.0f), 0.02f);
    EXPECT_NEAR(peakNear(0.2f) / peakNear(0.0f), std::exp(-2.0f), 0.02f);
    EXPECT_NEAR(EstimateHz(b, 0, 2400, 800.0f, 1250.0f), 1000.0f, 1.0f);
}

TEST(Synth, OscillatorsHaveTheirFrequencyAndRange) {
    Oscillator sine;
    Oscillator saw;
    Buffer s(kSampleRate / 2);
    Buffer w(kSampleRate / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = sine.Sine(440.0f);
        w[i] = saw.Saw(440.0f);
    }
    EXPECT_NEAR(EstimateHz(s, 0, 4800, 300.0f, 600.0f), 440.0f, 0.5f);
    EXPECT_NEAR(EstimateHz(w, 0, 4800, 300.0f, 600.0f), 440.0f, 0.5f);
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_LT(Peak(w), 1.2f); // the band-limiting overshoots a little at the step
    EXPECT_NEAR(NoteHz(69.0f), 440.0f, 1e-3f);
    // Nine semitones below A: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(NoteHz(60.0f), 261.626f, 1e-2f);
}

TEST(Synth, RngIsDeterministicAndInRange) {
    Rng a(42);
    Rng b(42);
    Rng c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Unit();
        EXPECT_EQ(x, b.Unit());
        differs = differs || x != c.Unit();
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        const int k = a.Int(3, 7);
        // The result is dropped; the call keeps b at the same number of draws as a, so that the
        // next Unit() can match. The upper bound of Int is exclusive.
        b.Int(3, 7);
        EXPECT_GE(k, 3);
        EXPECT_LT(k, 7);
    }
    EXPECT_TRUE(differs);
}

TEST(Synth, AdsrPassesThroughItsStages) {
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t;
        float value;
    };
    // With the note held for 1 s, the level rises to 1 at 0.1, falls to 0.5 at 0.3, holds until
    // 1.0 and is gone at 1.4. Halfway through the release it is 0.5 * 0.5² = 0.125 and not 0.25,
    // so the release is a squared curve.
    const Case cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f},   {0.1f, 1.0f}, {0.3f, 0.5f}, {0.8f, 0.5f},
                          {1.0f, 0.5f},  {1.2f, 0.125f}, {1.4f, 0.0f}, {3.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(env.At(c.t, 1.0f), c.value, 1e-4f) << c.t;
    }
    EXPECT_FLOAT_EQ(env.Length(1.0f), 1.4f);
}

TEST(Synth, CircularReverbMatchesAnEndlesslyPlayedLoop) {
    // A loop with a burst near its end, whose room tail must reach the start.
    Stereo loop;
    loop.Resize(FramesOf(0.6f));
    const Buffer burst = NoiseBurst(0.05f, 0.001f, 0.01f, 200.0f, 4000.0f, 5);
    MixInto(loop.left, burst, FramesOf(0.5f));
    MixInto(loop.right, burst, FramesOf(0.5f));
    const ReverbParams room{0.5f, 0.5f, 0.3f, 1.0f, 1.0f};
    const Stereo circular = ApplyReverb(loop, room, true);

    Stereo endless;
    // MixInto lengthens its target as needed, so the four copies land end to end in an empty
    // buffer.
    for (int copy = 0; copy < 4; ++copy) {
        MixInto(endless.left, loop.left, loop.left.size() * static_cast<std::size_t>(copy));
        MixInto(endless.right, loop.right, loop.right.size() * static_cast<std::size_t>(copy));
    }
    const Stereo played = ApplyReverb(endless, room);
    const std::size_t n = loop.left.size();
    float worst = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // The fourth copy is compared, since by then the tails of three earlier passes have built
        // up as they would in an endless loop.
        worst = std::max(worst, std::fabs(circular.left[i] - played.left[3 * n + i]));
    }
    EXPECT_LT(worst, 2e-3f);
    // And the start really does carry the tail: it is not silent before the burst.
    EXPECT_GT(std::fabs(circular.left[FramesOf(0.05f)]) + std::fabs(circular.left[FramesOf(0.1f)]), 1e-5f);
}

TEST(Synth, BufferHelpersMixAndShape) {
    Buffer target(4, 1.0f);
    // Index 3 becomes 1 + 1 * 0.5 = 1.5. Index 4 lies past the end, so the buffer grows by a zero
    // and gets 2 * 0.5 = 1.
    MixInto(target, Buffer{1.0f, 2.0f}, 3, 0.5f);
    EXPECT_EQ(target, (Buffer{1.0f, 1.0f, 1.0f, 1.5f, 1.0f}));
    Buffer ramp{1.0f, 1.0f, 1.0f, 1.0f};
    Normalize(ramp, 0.5f);
    EXPECT_EQ(Peak(ramp), 0.5f);
    Buffer silent(10, 0.0f);
    // Silence has no peak to scale by; it must stay silent and not turn into NaN.
    Normalize(silent, 0.9f);
    EXPECT_EQ(Peak(silent), 0.0f);
}

} // namespace
} // namespace Tolvane::Engine::Audio::Synth
