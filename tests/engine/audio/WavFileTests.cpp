/*
 * Checks 16-bit WAV output and input, from the conversion of single samples up to a whole headless
 * audio run captured to disk. The tests that touch files share a fixture that gives each its own
 * temporary directory and deletes it afterwards. The last test steps an AudioSystem at a fixed 60
 * Hz and reads the capture back, so one expected frame number covers timing, mixing and writing
 * together.
 */
#include "engine/audio/Analysis.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace Tolvane::Engine::Audio {
namespace {

namespace fs = std::filesystem;

struct WavFixture : ::testing::Test {
    // The test's name is part of the path, so tests of this fixture do not meet in one directory.
    // The initialiser runs while the fixture is built, when gtest already knows the current test.
    fs::path dir = fs::temp_directory_path() /
                   ("tolvane_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST(WavFile, FloatToPcm16ClipsAndRounds) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // Samples are clamped to ±1 and scaled by 32767, so -32768 does not come out. 0.5 gives
    // 16383.5, which rounds away from zero to 16384, and NaN becomes silence.
    const Case cases[] = {{0.0f, 0},       {1.0f, 32767},        {-1.0f, -32767},
                          {2.0f, 32767},   {-3.0f, -32767},      {0.5f, 16384},
                          {-0.5f, -16384}, {1.0f / 32767.0f, 1}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToPcm16(c.in), c.out) << c.in;
    }
}

TEST_F(WavFixture, WrittenFileHasAStandardHeaderAndReadsBack) {
    const auto clip = AudioClip::Stereo("pair", {0.0f, 0.25f, -0.5f}, {1.0f, -1.0f, 0.125f});
    WriteWav(Path("pair.wav"), *clip);
    // A 44-byte header, then 3 frames of 2 channels at 2 bytes each: 56 bytes.
    EXPECT_EQ(fs::file_size(Path("pair.wav")), 44u + 3u * 2u * 2u);

    std::ifstream file(Path("pair.wav"), std::ios::binary);
    char header[44];
    file.read(header, 44);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 8), "WAVEfmt ");
    EXPECT_EQ(std::string(header + 36, 4), "data");
    EXPECT_EQ(static_cast<unsigned char>(header[22]), 2u);  // channels
    EXPECT_EQ(static_cast<unsigned char>(header[34]), 16u); // bits

    const auto back = ReadWav(Path("pair.wav"));
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->SampleRate(), kSampleRate);
    ASSERT_EQ(back->Frames(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // One 16-bit step is about 1/32767, so this allows roughly two steps of rounding.
        EXPECT_NEAR(back->At(i, 0), clip->At(i, 0), 1.0f / 16000.0f) << i;
        EXPECT_NEAR(back->At(i, 1), clip->At(i, 1), 1.0f / 16000.0f) << i;
    }
}

TEST_F(WavFixture, ReadRejectsWhatIsNotAWavFile) {
    {
        std::ofstream junk(Path("junk.wav"), std::ios::binary);
        junk << "this is not audio at all, just text";
    }
    EXPECT_THROW(ReadWav(Path("junk.wav")), std::runtime_error);
    EXPECT_THROW(ReadWav(Path("missing.wav")), std::runtime_error);
    WavWriter writer;
    // Open does not create missing parent directories.
    EXPECT_THROW(writer.Open((dir / "no" / "such" / "dir.wav").string(), kSampleRate, 2), std::runtime_error);
}

// A disk that takes no bytes: the writer says so, with the path and the reason.
TEST_F(WavFixture, WriteErrorsAreReported) {
    WavWriter writer;
    // On Linux this device opens normally and fails on writing, so the error can only show up
    // after Open. The streaming writer keeps it in Error(), while the one-call WriteWav throws.
    writer.Open("/dev/full", kSampleRate, 2);
    const std::vector<float> samples(2 * 48000, 0.25f);
    writer.Write(samples.data(), 48000);
    writer.Close();
    EXPECT_NE(writer.Error().find("/dev/full: No space left on device"), std::string::npos) << writer.Error();
    EXPECT_THROW(WriteWav("/dev/full", *Testing::ConstantClip(0.5f, 100)), std::runtime_error);

    WavWriter good;
    good.Open(Path("good.wav"), kSampleRate, 2);
    good.Write(samples.data(), 480);
    good.Close();
    EXPECT_EQ(good.Error(), "");
}

// The headless path: a simulated 60 Hz clock, the null device and a capture file.
TEST_F(WavFixture, HeadlessSystemCapturesExactlyTheGameTime) {
    AudioSystemOptions options;
    options.useSoundCard = false;
    options.captureWavPath = Path("run.wav");
    {
        // The inner scope ends the system, and with it the capture, before the file is read back.
        AudioSystem system(options);
        EXPECT_FALSE(system.IsRealtime());
        AudioSource source(system.GetMixer());
        source.SetClip(Testing::ConstantClip(0.5f, kSampleRate / 10));
        // 90 updates of 800 frames make 72000. Play comes before the update of frame 30, so the
        // sound starts at 30 * 800 = 24000.
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 30) {
                source.Play(); // a tap half a second in
            }
            system.Update(1.0 / 60.0);
        }
        EXPECT_EQ(system.Capture().FramesWritten(), 72000u);
    }
    const auto wav = ReadWav(Path("run.wav"));
    ASSERT_EQ(wav->Frames(), 72000u);
    // The clip is 4800 frames long: 23999 is the last silent frame, 24000 the first that sounds
    // and 28799 the last.
    EXPECT_EQ(wav->At(23999, 0), 0.0f);
    EXPECT_NEAR(wav->At(24000, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(wav->At(24000 + 4799, 1), 0.5f, 1e-3f);
    EXPECT_EQ(wav->At(24000 + 4800 + 200, 0), 0.0f);
    // What a level run checks around a tap: silence before, sound right after.
    EXPECT_EQ(Engine::Audio::WindowRms(*wav, 0.3f, 0.5f), 0.0f);
    EXPECT_NEAR(Engine::Audio::WindowRms(*wav, 0.5f, 0.6f), 0.5f, 1e-3f);
}

} // namespace
} // namespace Tolvane::Engine::Audio
