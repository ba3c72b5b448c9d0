#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tolvane::Engine::Audio {
namespace {

using namespace Testing;

struct SourceFixture : ::testing::Test {
    // The source's own mix is read at unity: full-scale test tones pass unlimited.
    SourceFixture() { mixer.SetLimiterEnabled(false); }
    Mixer mixer;
    AudioSource source{mixer};
};

TEST_F(SourceFixture, PitchResamplesWithLinearInterpolation) {
    struct Case {
        float pitch;
        std::size_t frames; // frames the 1000-frame ramp lasts
    };
    const Case cases[] = {{1.0f, 1000}, {2.0f, 500}, {0.5f, 2000}, {1.25f, 800}};
    for (const Case& c : cases) {
        source.SetClip(RampClip(1000));
        source.SetPitch(c.pitch);
        source.Play();
        const auto out = Render(mixer, 2500);
        // Output frame k reads clip position k * pitch: the ramp value k * pitch / 1000.
        for (std::size_t k : {std::size_t{1}, std::size_t{7}, c.frames / 3, c.frames - 2}) {
            EXPECT_NEAR(out[k * 2], static_cast<float>(k) * c.pitch / 1000.0f, kClipStep)
                << "pitch " << c.pitch << " frame " << k;
        }
        // The right channel carries the mono clip too.
        EXPECT_EQ(out[(c.frames / 3) * 2 + 1], out[(c.frames / 3) * 2]);
        // It has ended, and only then.
        EXPECT_GT(out[(c.frames - 2) * 2], 0.99f) << c.pitch;
        EXPECT_EQ(out[(c.frames + 1) * 2], 0.0f) << c.pitch;
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(SourceFixture, PitchChangesTheHeardFrequency) {
    source.SetClip(SineClip(1000.0f, 1.0f));
    source.SetPitch(1.5f);
    source.SetLoop(true);
    source.Play();
    const auto out = Render(mixer, kSampleRate / 2);
    int crossings = 0;
    for (std::size_t i = 2; i < out.size(); i += 2) {
        crossings += (out[i - 2] < 0.0f) != (out[i] < 0.0f) ? 1 : 0;
    }
    // 1500 Hz over half a second crosses zero about 1500 times.
    EXPECT_NEAR(crossings, 1500, 3);
}

TEST_F(SourceFixture, LoopWrapsSeamlesslyAndKeepsPlaying) {
    source.SetClip(RampClip(100));
    source.SetLoop(true);
    source.Play();
    const auto out = Render(mixer, 350);
    for (std::size_t k = 0; k < 350; ++k) {
        ASSERT_NEAR(out[k * 2], static_cast<float>(k % 100) / 100.0f, kClipStep) << k;
    }
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 50.0f / kSampleRate, 1e-7f);
}

TEST_F(SourceFixture, LoopAtFractionalPitchInterpolatesAcrossTheSeam) {
    // Between the last sample (0.99) and the first (0), half way is 0.495.
    source.SetClip(RampClip(100));
    source.SetLoop(true);
    source.SetPitch(0.5f);
    source.Play();
    const auto out = Render(mixer, 201);
    EXPECT_NEAR(out[199 * 2], 0.495f, kClipStep);
    EXPECT_NEAR(out[200 * 2], 0.0f, kClipStep);
}

TEST_F(SourceFixture, TurningLoopOffLetsTheCurrentPassFinish) {
    source.SetClip(RampClip(100));
    source.SetLoop(true);
    source.Play();
    Render(mixer, 150);
    source.SetLoop(false);
    const auto out = Render(mixer, 100);
    EXPECT_NEAR(out[49 * 2], 0.99f, kClipStep);
    EXPECT_EQ(out[50 * 2], 0.0f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceFixture, PlayRestartsFromTheBeginning) {
    source.SetClip(RampClip(1000));
    source.Play();
    Render(mixer, 400);
    source.Play();
    EXPECT_EQ(source.Time(), 0.0f);
    // The restarted voice starts at 0 while the old one fades out beside it.
    const auto out = Render(mixer, 200);
    EXPECT_NEAR(out[150 * 2], 0.15f, kClipStep);
}

TEST_F(SourceFixture, OneShotsOverlapAndScaleBySourceVolume) {
    source.SetVolume(0.5f);
    source.PlayOneShot(ConstantClip(0.2f, 1000), 1.0f);
    source.PlayOneShot(ConstantClip(0.2f, 500), 2.0f);
    EXPECT_EQ(source.VoiceCount(), 2u);
    EXPECT_FALSE(source.IsPlaying()); // one-shots are not the main clip
    const auto out = Render(mixer, 1200);
    EXPECT_NEAR(out[100 * 2], 0.5f * (0.2f + 0.4f), kClipStep);
    EXPECT_NEAR(out[700 * 2], 0.5f * 0.2f, kClipStep);
    EXPECT_EQ(out[1100 * 2], 0.0f);
    EXPECT_EQ(source.VoiceCount(), 0u);
}

TEST_F(SourceFixture, StopFadesEverythingOutWithoutAClick) {
    source.SetClip(ConstantClip(0.5f, 10000));
    source.Play();
    source.PlayOneShot(ConstantClip(0.25f, 10000));
    Render(mixer, 1000);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.VoiceCount(), 0u);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 2u); // fading tails
    const auto out = Render(mixer, 200);
    EXPECT_NEAR(out[0], 0.75f * (1.0f - 1.0f / Mixer::kStopFadeFrames), 0.01f);
    EXPECT_LT(MaxStep(out), 0.75f / static_cast<float>(Mixer::kStopFadeFrames) * 1.5f);
    EXPECT_EQ(out[(Mixer::kStopFadeFrames + 1) * 2], 0.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0u);
}

TEST_F(SourceFixture, ClearingTheClipStopsAndTheSourceCanBeReused) {
    // What a pool does with a finished entity: clip cleared, volume 0, later a new clip.
    source.SetClip(ConstantClip(0.5f, 10000));
    source.Play();
    Render(mixer, 500);
    source.SetClip(nullptr);
    source.SetVolume(0.0f);
    EXPECT_FALSE(source.IsPlaying());
    Render(mixer, 500);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0u);
    source.Play(); // no clip: nothing
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(ConstantClip(0.3f, 1000));
    source.SetVolume(1.0f);
    source.Play();
    EXPECT_NEAR(Render(mixer, 10)[8], 0.3f, kClipStep);
}

TEST_F(SourceFixture, SettingsAreClamped) {
    source.SetPitch(-2.0f);
    EXPECT_EQ(source.Pitch(), 0.0f);
    source.SetPitch(100.0f);
    EXPECT_EQ(source.Pitch(), AudioSource::kMaxPitch);
    source.SetPitch(std::nanf(""));
    EXPECT_EQ(source.Pitch(), 1.0f);
    source.SetSpatialBlend(3.0f);
    EXPECT_EQ(source.SpatialBlend(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
}

TEST_F(SourceFixture, SpatialBlendRollsOffLinearlyAndPans) {
    struct Case {
        float blend;
        glm::vec3 position;
        float left;
        float right;
    };
    // Min distance 1, max 11, listener at the origin facing +Z with +X to its right.
    const Case cases[] = {
        {0.0f, {100.0f, 0.0f, 0.0f}, 1.0f, 1.0f}, // flat: position ignored
        {1.0f, {0.0f, 0.0f, 0.5f}, 1.0f, 1.0f},   // inside the min distance, straight ahead
        {1.0f, {0.0f, 0.0f, 6.0f}, 0.5f, 0.5f},   // half way out
        {1.0f, {0.0f, 0.0f, 11.0f}, 0.0f, 0.0f},  // at the max distance
        {1.0f, {0.0f, 0.0f, 50.0f}, 0.0f, 0.0f},  // beyond it
        {1.0f, {6.0f, 0.0f, 0.0f}, 0.0f, 0.5f},   // hard right, half way
        {0.5f, {0.0f, 0.0f, 11.0f}, 0.5f, 0.5f},  // half blended at the max distance
        {0.5f, {-0.5f, 0.0f, 0.0f}, 1.0f, 0.5f},  // half blended, near, hard left
    };
    source.SetMinDistance(1.0f);
    source.SetMaxDistance(11.0f);
    source.SetClip(ConstantClip(1.0f, 100000));
    source.SetLoop(true);
    source.Play();
    for (const Case& c : cases) {
        source.SetSpatialBlend(c.blend);
        source.SetPosition(c.position);
        const auto out = Render(mixer, Mixer::kBlockFrames * 2);
        EXPECT_NEAR(out[out.size() - 2], c.left, 1e-4f)
            << c.blend << " " << c.position.x << "," << c.position.z;
        EXPECT_NEAR(out[out.size() - 1], c.right, 1e-4f)
            << c.blend << " " << c.position.x << "," << c.position.z;
    }
}

TEST_F(SourceFixture, StereoClipsKeepTheirChannels) {
    source.SetClip(AudioClip::Stereo("pair", std::vector<float>(100, 0.25f), std::vector<float>(100, -0.5f)));
    source.Play();
    const auto out = Render(mixer, 10);
    EXPECT_NEAR(out[10], 0.25f, kClipStep);
    EXPECT_NEAR(out[11], -0.5f, kClipStep);
}

TEST(AudioSourceLifetime, DestroyingAPlayingSourceFadesItOut) {
    Mixer mixer;
    auto source = std::make_unique<AudioSource>(mixer);
    source->SetClip(ConstantClip(0.5f, 10000));
    source->Play();
    Render(mixer, 100);
    source.reset();
    const auto out = Render(mixer, 200);
    EXPECT_GT(out[0], 0.4f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0u);
}

TEST(AudioSourceLifetime, SourceOutlivingItsMixerIsSilentAndSafe) {
    auto mixer = std::make_unique<Mixer>();
    AudioSource source(*mixer);
    source.SetClip(ConstantClip(0.5f, 100));
    source.Play();
    mixer.reset();
    EXPECT_EQ(source.GetMixer(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.PlayOneShot(ConstantClip(0.5f, 100));
    source.SetVolume(0.3f);
    EXPECT_EQ(source.VoiceCount(), 0u);
}

} // namespace
} // namespace Tolvane::Engine::Audio
