// Whole runs with sound, mixed on the frame clock and written to a WAV file:
// what a player would hear.

#include "engine/audio/Analysis.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/grid/GridObject.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/GameRuntime.h"
#include "tests/e2e/Fixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace Tolvane;

namespace {

// Must be called while a test is running, since the test's name is part of the path. The suffix
// keeps apart several folders used by one test.
std::filesystem::path TestFolder(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("tolvane-audio-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + what);
}

// One headless game whose mixed sound goes to a WAV file in a folder of its own. The destructor
// deletes that folder, so the capture must be read while the run is still alive.
struct SoundRun {
    // Stays ahead of wav, which is initialised from it: members are initialised in the order of
    // declaration.
    std::filesystem::path folder;
    std::string wav;
    std::unique_ptr<Scripts::Main::GameRuntime> runtime;
    std::unique_ptr<Engine::HeadlessPlatform> platform;

    // `soundCache`: the folder where made sounds are kept (none when empty).
    explicit SoundRun(const std::filesystem::path& soundCache = {}, const std::string& name = "")
        : folder(TestFolder(name)), wav((folder / "run.wav").string()) {
        std::filesystem::create_directories(folder);
        Scripts::Main::GameOptions options;
        options.sound = true;
        options.audioOut = wav;
        options.dataDir = folder / "save";
        options.soundCacheDir = soundCache;
        // The same starting time for each run, so that the real time of day cannot make two
        // captures differ.
        options.fixedClockTicks = 638'000'000'000'000'000LL;
        runtime = std::make_unique<Scripts::Main::GameRuntime>(options);
        runtime->Logger().SetEcho(false);
        // The one-level catalogue is put in place before Boot, so the game starts with it.
        Scripts::Levels::FillLevelsConfigWithLevel(
            runtime->Levels(), Scripts::Testing::ParseFixture(Scripts::Testing::kOnePush));
        runtime->Boot();
        platform = std::make_unique<Engine::HeadlessPlatform>(runtime->Scene());
    }
    ~SoundRun() {
        // The platform was built on the runtime's scene, so it goes first.
        platform.reset();
        runtime.reset();
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // a destructor must not let escape.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Finishes the WAV file and reads it back.
    Engine::Audio::ClipPtr Finish() {
        // The file is complete only after the shutdown, so this comes before reading, and the run
        // should not be stepped afterwards.
        runtime->Audio()->Shutdown();
        return Engine::Audio::ReadWav(wav);
    }
};

} // namespace

TEST(AudioRun, APistonTapIsAudibleInTheCapture) {
    SoundRun run;
    auto& controller = run.runtime->Controller<Scripts::Controllers::MainGameController>();
    controller.InstantiateLevel(0, 0);
    // Let the pop-in sounds of the appearance fade completely.
    run.platform->StepSeconds(3.0);
    // Scene time serves as a position in the recording, because the sound is mixed on the same
    // frame clock.
    const double tapAt = run.runtime->Scene().Time().UnscaledNow();
    Scripts::GridObjects::GridObject* piston = nullptr;
    for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
        if (object->ClassName() == "PistonObject") {
            piston = object;
        }
    }
    ASSERT_NE(piston, nullptr);
    piston->HandleTap();
    run.platform->StepSeconds(1.5);
    const auto clip = run.Finish();
    ASSERT_TRUE(clip);
    // Half a second before the tap is compared with 0.7 s after it. For a tap at 3.0 s the windows
    // are 2.5 to 3.0 and 3.0 to 3.7, well within the 4.5 s that were stepped.
    const float quiet =
        Engine::Audio::WindowRms(*clip, static_cast<float>(tapAt) - 0.5f, static_cast<float>(tapAt));
    const float around =
        Engine::Audio::WindowRms(*clip, static_cast<float>(tapAt), static_cast<float>(tapAt) + 0.7f);
    EXPECT_GT(around, 0.005f) << "the piston's sounds are heard";
    // The comparison is relative, so leftover sound raises the bar: a quiet level of 0.002 demands
    // more than 0.0081 afterwards.
    EXPECT_GT(around, 4.0f * quiet + 1e-4f) << "and they stand out from the quiet before the tap";
}

TEST(AudioRun, TheMusicLoopsWithoutAClick) {
    SoundRun run;
    run.runtime->StartMusic();
    // Past the end of the first play of the loop, and a little beyond.
    run.platform->StepSeconds(36.0);
    const auto clip = run.Finish();
    ASSERT_TRUE(clip);
    // The loop's length in seconds. The 36 s stepped above reach past the last window used here,
    // which ends at 34.5 s.
    const float loopLength = 32.0f;
    const auto rate = static_cast<std::size_t>(clip->SampleRate());
    EXPECT_GT(Engine::Audio::WindowRms(*clip, loopLength + 0.5f, loopLength + 2.5f), 0.005f)
        << "the music goes on after its first play";
    // A tenth of a second centred on the seam; at 48000 Hz that is roughly frames 1533600 to
    // 1538400.
    const float seam = Engine::Audio::MaxKink(*clip, static_cast<std::size_t>((loopLength - 0.05f) * rate),
                                              static_cast<std::size_t>((loopLength + 0.05f) * rate));
    // Four seconds from inside the loop show how sharp the music's own changes are. The seam may
    // exceed that by half, plus a small floor.
    const float elsewhere = Engine::Audio::MaxKink(*clip, 10 * rate, 14 * rate);
    EXPECT_LE(seam, elsewhere * 1.5f + 1e-4f) << "the seam is no sharper than the music itself";
}

// A run hears the same thing whether its sounds were made before it started,
// are made in the background while it plays, are made as they are first
// played, or come from the cache of an earlier run: the capture is the same
// byte for byte.
TEST(AudioRun, TheCaptureIsTheSameWithAColdOrAWarmSoundCache) {
    // Lies outside the folders of the runs, because each run deletes its own when it ends and the
    // warm run needs what the cold one stored. It is cleared first so the cold run really starts
    // without sounds.
    const std::filesystem::path cache = TestFolder("-cache");
    std::filesystem::remove_all(cache);
    // Plays the same scene each time and returns the whole WAV file as bytes; the cache folder and
    // the background flag are what vary. The name gives each run a separate folder.
    auto capture = [&](const std::filesystem::path& soundCache, bool background, const std::string& name) {
        SoundRun run(soundCache, name);
        if (background) {
            run.runtime->StartSoundGeneration();
        }
        run.runtime->StartMusic();
        auto& controller = run.runtime->Controller<Scripts::Controllers::MainGameController>();
        controller.InstantiateLevel(0, 0);
        run.platform->StepSeconds(1.0);
        for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
            if (object->ClassName() == "PistonObject") {
                object->HandleTap();
            }
        }
        run.platform->StepSeconds(1.5);
        // Shuts down to complete the file, then reads it before run is destroyed and its folder
        // with it.
        run.runtime->Audio()->Shutdown();
        std::ifstream file(run.wav, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string cold = capture(cache, true, "-cold");
    // The 44 bytes of a WAV header plus two seconds of two-channel, two-byte samples make 384044.
    // The 2.5 s that were stepped should come to about 480044, so the bound leaves half a second
    // of slack.
    ASSERT_GT(cold.size(), 44u + 2u * 2u * 48000u * 2u) << "two and a half seconds of stereo";
    // Without this check the warm run could find an empty cache, make its sounds afresh and still
    // match.
    ASSERT_TRUE(std::filesystem::exists(cache / "sounds" / "Music.clip")) << "the sounds were kept";
    const std::string warm = capture(cache, false, "-warm");
    const std::string onFirstUse = capture({}, false, "-uncached");
    std::filesystem::remove_all(cache);
    // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes of
    // binary data.
    EXPECT_TRUE(cold == warm) << "cold and warm cache";
    EXPECT_TRUE(cold == onFirstUse) << "background and first-use generation";
}
