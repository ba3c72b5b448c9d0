#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibel.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace Tolvane::Engine::Audio {
namespace {

using namespace Testing;

// A mixer with master > effects > (steps) and master > music, playing a constant 0.5 into a group.
struct MixerFixture : ::testing::Test {
    Mixer mixer;
    MixerGroup& effects = mixer.AddGroup("Sfx");
    MixerGroup& steps = mixer.AddGroup("Steps", &effects);
    MixerGroup& music = mixer.AddGroup("Music");
    AudioSource source{mixer};

    void PlayConstant(MixerGroup* group, float value = 0.5f) {
        source.SetClip(ConstantClip(value, kSampleRate * 4));
        source.SetOutputGroup(group);
        source.SetLoop(true);
        source.Play();
    }
    // Level of the last frame after rendering `frames`.
    float LevelAfter(std::size_t frames) { return Render(mixer, frames)[frames * 2 - 2]; }
};

TEST_F(MixerFixture, GroupLevelsMultiplyAlongTheChain) {
    struct Case {
        float master;
        float effects;
        float steps;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.5f},      {-6.0206f, 0.0f, 0.0f, 0.25f}, {0.0f, -6.0206f, -6.0206f, 0.125f},
        {-20.0f, 0.0f, 6.0206f, 0.1f}, {0.0f, -80.0f, 0.0f, 0.0f},
    };
    PlayConstant(&steps);
    for (const Case& c : cases) {
        mixer.Master().SetVolumeDb(c.master);
        effects.SetVolumeDb(c.effects);
        steps.SetVolumeDb(c.steps);
        // The first block ramps from the previous levels; the second is settled.
        EXPECT_NEAR(LevelAfter(Mixer::kBlockFrames * 2), c.expected, 1e-4f)
            << c.master << " " << c.effects << " " << c.steps;
    }
}

TEST_F(MixerFixture, SourcesOnOtherGroupsAreNotAffected) {
    PlayConstant(&music);
    effects.SetVolumeDb(-80.0f);
    // Within one step of the clip's 16-bit samples.
    EXPECT_NEAR(LevelAfter(256), 0.5f, 1.0f / kPcm16Scale);
}

TEST_F(MixerFixture, LevelChangesAreRampedOverOneBlock) {
    PlayConstant(&effects);
    Render(mixer, 256);
    effects.SetVolumeDb(-80.0f);
    const auto out = Render(mixer, Mixer::kBlockFrames);
    // Falls from 0.5 to 0 in even steps, never in one jump.
    EXPECT_LT(MaxStep(out), 0.5f / static_cast<float>(Mixer::kBlockFrames) + 1e-5f);
    EXPECT_NEAR(out[out.size() - 2], 0.0f, 1e-6f);
}

TEST_F(MixerFixture, ExposedParameterSetsGetsAndRejectsUnknownNames) {
    mixer.ExposeParameter("MasterVolume", mixer.Master(), GroupParameter::VolumeDb);
    PlayConstant(&effects);
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -40.0f));
    EXPECT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, -40.0f);
    EXPECT_NEAR(LevelAfter(256), 0.005f, 1e-5f);
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_EQ(LevelAfter(256), 0.0f);
    // Out of range values are held to the mixer's range.
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -500.0f));
    EXPECT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, kSilenceDb);

    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Volume", value));
}

TEST_F(MixerFixture, SnapshotTransitionMovesLevelLinearlyInDecibels) {
    auto& normal = mixer.AddSnapshot("Normal");
    auto& quiet = mixer.AddSnapshot("Quiet");
    quiet.Set(effects, GroupParameter::VolumeDb, -20.0f);
    mixer.TransitionTo(normal, 0.0f);
    PlayConstant(&effects);

    mixer.TransitionTo(quiet, 1.0f);
    EXPECT_TRUE(mixer.IsTransitioning());
    EXPECT_EQ(mixer.CurrentSnapshot(), "Quiet");
    Render(mixer, kSampleRate / 4);
    EXPECT_NEAR(effects.VolumeDb(), -5.0f, 1e-3f);
    Render(mixer, kSampleRate / 4);
    EXPECT_NEAR(effects.VolumeDb(), -10.0f, 1e-3f);
    EXPECT_NEAR(LevelAfter(1), 0.5f * DbToGain(-10.0f), 2e-3f);
    Render(mixer, kSampleRate / 2);
    EXPECT_FLOAT_EQ(effects.VolumeDb(), -20.0f);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_NEAR(LevelAfter(256), 0.05f, 1e-5f);

    // Back, at once.
    mixer.TransitionTo(normal, 0.0f);
    EXPECT_EQ(effects.VolumeDb(), 0.0f);
    EXPECT_FALSE(mixer.IsTransitioning());
}

TEST_F(MixerFixture, SnapshotRetargetedMidwayStartsFromTheCurrentValue) {
    auto& a = mixer.AddSnapshot("A");
    auto& b = mixer.AddSnapshot("B");
    b.Set(music, GroupParameter::VolumeDb, -40.0f);
    mixer.TransitionTo(b, 1.0f);
    Render(mixer, kSampleRate / 2); // halfway: -20 dB
    mixer.TransitionTo(a, 0.5f);
    Render(mixer, kSampleRate / 4);
    EXPECT_NEAR(music.VolumeDb(), -10.0f, 1e-3f);
    Render(mixer, kSampleRate / 4);
    EXPECT_EQ(music.VolumeDb(), 0.0f);
}

TEST_F(MixerFixture, CutoffTransitionMovesInOctaves) {
    music.Set(GroupParameter::LowpassHz, 16000.0f);
    auto& open = mixer.AddSnapshot("Open");
    auto& muffled = mixer.AddSnapshot("Muffled");
    muffled.Set(music, GroupParameter::LowpassHz, 1000.0f);
    EXPECT_EQ(open.Get(music, GroupParameter::LowpassHz), 16000.0f);
    mixer.TransitionTo(muffled, 1.0f);
    Render(mixer, kSampleRate / 2);
    // Halfway in octaves between 16 kHz and 1 kHz is 4 kHz.
    EXPECT_NEAR(music.Get(GroupParameter::LowpassHz), 4000.0f, 1.0f);
}

TEST_F(MixerFixture, ExposedParameterIsNoLongerMovedBySnapshotsUntilCleared) {
    mixer.ExposeParameter("MasterVolume", mixer.Master(), GroupParameter::VolumeDb);
    auto& loud = mixer.AddSnapshot("Loud");
    auto& soft = mixer.AddSnapshot("Soft");
    soft.Set(mixer.Master(), GroupParameter::VolumeDb, -30.0f);
    loud.Set(mixer.Master(), GroupParameter::VolumeDb, -3.0f);
    mixer.SetFloat("MasterVolume", -12.0f);
    mixer.TransitionTo(soft, 0.0f);
    float value = 0.0f;
    mixer.GetFloat("MasterVolume", value);
    EXPECT_EQ(value, -12.0f);
    EXPECT_TRUE(mixer.ClearFloat("MasterVolume"));
    mixer.GetFloat("MasterVolume", value);
    EXPECT_EQ(value, -30.0f);
    mixer.TransitionTo(loud, 0.0f);
    mixer.GetFloat("MasterVolume", value);
    EXPECT_EQ(value, -3.0f);
}

TEST_F(MixerFixture, FindSnapshotAndGroupAnswerNullForUnknownNames) {
    mixer.AddSnapshot("Unmuted");
    EXPECT_NE(mixer.FindSnapshot("Unmuted"), nullptr);
    EXPECT_EQ(mixer.FindSnapshot("Midpass"), nullptr);
    EXPECT_EQ(mixer.FindGroup("Music"), &music);
    EXPECT_EQ(mixer.FindGroup("Master"), &mixer.Master());
    EXPECT_EQ(mixer.FindGroup("Voice"), nullptr);
}

TEST_F(MixerFixture, ObjectsOfAnotherMixerAreRejected) {
    Mixer other;
    auto& foreign = other.AddGroup("Foreign");
    auto& snapshot = mixer.AddSnapshot("S");
    EXPECT_THROW(snapshot.Set(foreign, GroupParameter::VolumeDb, 0.0f), std::invalid_argument);
    EXPECT_THROW(mixer.AddGroup("Child", &foreign), std::invalid_argument);
    EXPECT_THROW(other.TransitionTo(snapshot, 0.0f), std::invalid_argument);
}

// Level of a steady sine through the music group, measured after the filter settles.
float SineLevel(float hz, float lowpassHz, float highpassHz) {
    Mixer mixer;
    auto& music = mixer.AddGroup("Music");
    music.Set(GroupParameter::LowpassHz, lowpassHz);
    music.Set(GroupParameter::HighpassHz, highpassHz);
    AudioSource source(mixer);
    source.SetClip(SineClip(hz, 1.0f, 0.5f));
    source.SetOutputGroup(&music);
    source.SetLoop(true);
    source.Play();
    Render(mixer, 4800);
    return Rms(Render(mixer, 9600)) / (0.5f / std::numbers::sqrt2_v<float>);
}

TEST(MixerFilters, LowAndHighPassShapeTheGroup) {
    // Open filters leave the signal alone.
    EXPECT_NEAR(SineLevel(5000.0f, 22000.0f, 10.0f), 1.0f, 0.01f);
    // A 1 kHz low-pass keeps 200 Hz and takes 5 kHz down by about 28 dB (12 dB per octave).
    EXPECT_NEAR(SineLevel(200.0f, 1000.0f, 10.0f), 1.0f, 0.02f);
    EXPECT_LT(SineLevel(5000.0f, 1000.0f, 10.0f), 0.05f);
    // At the cutoff a Butterworth section is 3 dB down.
    EXPECT_NEAR(SineLevel(1000.0f, 1000.0f, 10.0f), 0.7071f, 0.02f);
    // A 500 Hz high-pass takes 60 Hz away and keeps 4 kHz.
    EXPECT_LT(SineLevel(60.0f, 22000.0f, 500.0f), 0.03f);
    EXPECT_NEAR(SineLevel(4000.0f, 22000.0f, 500.0f), 1.0f, 0.02f);
}

TEST_F(MixerFixture, FilterOpeningAndClosingDoesNotClick) {
    source.SetClip(SineClip(300.0f, 1.0f, 0.5f));
    source.SetOutputGroup(&music);
    source.SetLoop(true);
    source.Play();
    auto& open = mixer.AddSnapshot("Open");
    auto& closed = mixer.AddSnapshot("Closed");
    closed.Set(music, GroupParameter::LowpassHz, 800.0f);
    std::vector<float> all;
    auto append = [&](std::size_t frames) {
        const auto part = Render(mixer, frames);
        all.insert(all.end(), part.begin(), part.end());
    };
    append(4800);
    mixer.TransitionTo(closed, 0.2f);
    append(14400);
    mixer.TransitionTo(open, 0.2f);
    append(14400);
    // A 300 Hz sine at 0.5 moves at most about 0.02 per sample; a click would jump far more.
    EXPECT_LT(MaxStep(all), 0.025f);
}

TEST_F(MixerFixture, CaptureSinkSeesEveryRenderedFrame) {
    PlayConstant(&effects, 0.25f);
    std::size_t captured = 0;
    float last = 0.0f;
    mixer.SetCaptureSink([&](const float* data, std::size_t frames) {
        captured += frames;
        last = data[frames * 2 - 1];
    });
    Render(mixer, 100);
    Render(mixer, 1000);
    EXPECT_EQ(captured, 1100u);
    EXPECT_EQ(mixer.FramesRendered(), 1100u);
    EXPECT_NEAR(last, 0.25f, 1.0f / kPcm16Scale);
}

// Many loud sources at once: the master limiter holds the sum at its ceiling
// (no sample reaches full scale), the tones keep their shape, and once the
// loud part ends the level comes back to unity within a few release times.
TEST_F(MixerFixture, TheLimiterKeepsLoudSumsBelowFullScaleAndReleases) {
    std::vector<std::unique_ptr<AudioSource>> loud;
    for (int i = 0; i < 8; ++i) {
        loud.push_back(std::make_unique<AudioSource>(mixer));
        loud.back()->PlayOneShot(SineClip(220.0f * static_cast<float>(i + 1), 0.5f, 0.9f), 1.0f);
    }
    const auto burst = Render(mixer, kSampleRate / 2);
    float peak = 0.0f;
    for (float sample : burst) {
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-4f);
    EXPECT_GT(peak, Mixer::kLimiterCeiling * 0.9f) << "the limiter turns down, not off";
    loud.clear();
    Render(mixer, static_cast<std::size_t>(kSampleRate * Mixer::kLimiterReleaseSeconds * 8.0f));
    // A quiet signal afterwards passes at its own level.
    PlayConstant(&music, 0.5f);
    EXPECT_NEAR(LevelAfter(256), 0.5f, 2e-3f);
}

TEST_F(MixerFixture, FadeInRisesFromSilenceOverItsTime) {
    PlayConstant(&music, 0.5f);
    mixer.FadeIn(0.1f);
    const auto out = Render(mixer, kSampleRate / 5);
    EXPECT_LT(std::fabs(out[0]), 1e-3f);
    // Half way through the fade: half the level.
    EXPECT_NEAR(out[static_cast<std::size_t>(kSampleRate / 20) * 2], 0.25f, 5e-3f);
    EXPECT_LT(MaxStep(out), 0.5f / (kSampleRate * 0.1f) + 1e-4f);
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
}

TEST(MixerDeterminism, SameCallsRenderTheSameSamples) {
    auto run = [] {
        Mixer mixer;
        auto& group = mixer.AddGroup("Sfx");
        group.Set(GroupParameter::LowpassHz, 3000.0f);
        auto& snapshot = mixer.AddSnapshot("Low");
        snapshot.Set(group, GroupParameter::LowpassHz, 500.0f);
        AudioSource a(mixer);
        AudioSource b(mixer);
        a.SetClip(SineClip(440.0f, 0.3f));
        a.SetPitch(1.37f);
        a.SetOutputGroup(&group);
        a.Play();
        b.PlayOneShot(SineClip(660.0f, 0.2f), 0.5f);
        mixer.TransitionTo(snapshot, 0.1f);
        return Render(mixer, 20000);
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace Tolvane::Engine::Audio
