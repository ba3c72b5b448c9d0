#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SampleClock.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Tolvane::Engine::Audio {
namespace {

TEST(SampleClock, FrameDeltasAddUpToExactlySecondsTimesRate) {
    struct Case {
        double delta;
        int frames;
        std::uint64_t total;
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 48000},   // 800 per frame
        {1.0 / 144.0, 144, 48000}, // 333.33.. per frame
        {1.0 / 30.0, 300, 480000},
        {0.0137, 1000, 657600},
    };
    for (const Case& c : cases) {
        SampleClock clock(kSampleRate);
        std::uint64_t sum = 0;
        for (int i = 0; i < c.frames; ++i) {
            sum += clock.FramesFor(c.delta);
        }
        EXPECT_EQ(sum, c.total) << c.delta;
        EXPECT_EQ(clock.TotalFrames(), c.total);
    }
}

TEST(SampleClock, CarriesTheFractionFromFrameToFrame) {
    SampleClock clock(kSampleRate);
    // 1/144 s is 333.33 frames: the carry makes every third frame one longer.
    EXPECT_EQ(clock.FramesFor(1.0 / 144.0), 333u);
    EXPECT_EQ(clock.FramesFor(1.0 / 144.0), 333u);
    EXPECT_EQ(clock.FramesFor(1.0 / 144.0), 334u);
    // A paused frame renders nothing and a negative delta never takes frames back.
    EXPECT_EQ(clock.FramesFor(0.0), 0u);
    EXPECT_EQ(clock.FramesFor(-1.0), 0u);
    EXPECT_EQ(clock.FramesFor(1.0), 48000u);
}

TEST(NullAudioDevice, AdvanceRendersGameTimeWorthOfFramesIntoTheMixer) {
    Mixer mixer;
    NullAudioDevice device(mixer);
    EXPECT_FALSE(device.IsRealtime());
    AudioSource source(mixer);
    source.SetClip(Testing::ConstantClip(0.5f, 1000));
    source.Play();
    EXPECT_EQ(device.Advance(1.0 / 60.0), 800u);
    EXPECT_EQ(device.Render(10).size(), 20u);
    EXPECT_EQ(mixer.FramesRendered(), 810u);
    // The clip had 1000 frames: it ends during the next frame.
    device.Advance(1.0 / 60.0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndFallsBackWhenNoneOpens) {
    // The dummy driver pulls audio on its own thread like a sound card, without one.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Mixer mixer;
    std::string error;
    auto device = SdlAudioDevice::Open(mixer, &error);
    if (!device) {
        GTEST_SKIP() << "no SDL audio driver: " << error;
    }
    EXPECT_TRUE(device->IsRealtime());
    EXPECT_EQ(device->Name().rfind("sdl:", 0), 0u);
    device->SetPaused(true);
    device.reset();

    // Asking for a sound card that cannot open leaves a working null device.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem system;
    EXPECT_FALSE(system.IsRealtime());
    EXPECT_FALSE(system.DeviceError().empty());
    system.Update(0.5);
    EXPECT_EQ(system.GetMixer().FramesRendered(), 24000u);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
} // namespace Tolvane::Engine::Audio
