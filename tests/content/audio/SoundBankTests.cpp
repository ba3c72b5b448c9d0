/*
 * Checks the generated sounds, their on-disk cache and the game's mixer layout by examining real
 * samples instead of comparing against stored recordings. One set of tests reads a single bank
 * that is generated once and shared, so those tests must not change it. The cache tests each get
 * their own temporary folder, build several banks over it and compare both the samples and the
 * counts of takes made, loaded and rejected. The mixer tests render sines through the game's
 * groups and measure the loudness that comes out of each snapshot.
 */
#include "content/audio/GameMixer.h"
#include "content/audio/Recipes.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/Analysis.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace Tolvane::Scripts::Content::Audio {
namespace {

using Engine::Audio::AudioClip;
using Engine::Audio::AudioSource;
using Engine::Audio::ClipPtr;
using Engine::Audio::GroupParameter;
using Engine::Audio::kSampleRate;
using Engine::Audio::Mixer;
using Engine::Audio::Testing::SamplesOf;

class SoundBankTest : public ::testing::Test {
protected:
    // Generated once before the first test of the suite and deleted after the last. The tests
    // reach it through the const Bank(), so one test cannot affect what the next one sees.
    static void SetUpTestSuite() { s_bank = new SoundBank(SoundBank::Generate()); }
    static void TearDownTestSuite() {
        delete s_bank;
        s_bank = nullptr;
    }
    static const SoundBank& Bank() { return *s_bank; }

private:
    static SoundBank* s_bank;
};
SoundBank* SoundBankTest::s_bank = nullptr;

TEST_F(SoundBankTest, EverySoundIsMadeAndSoundsRight) {
    // Comparing the counts catches extra names; the loop below then looks up each known name, so a
    // missing one shows up as an empty list.
    EXPECT_EQ(Bank().Names().size(), SoundBank::KnownNames().size());
    for (const std::string& name : SoundBank::KnownNames()) {
        const auto& takes = Bank().Variations(name);
        // Must stop here on an empty list: the loop over takes would otherwise run zero times and
        // the sound would pass unchecked.
        ASSERT_FALSE(takes.empty()) << name;
        for (const ClipPtr& clip : takes) {
            SCOPED_TRACE(clip->Name());
            EXPECT_EQ(clip->SampleRate(), kSampleRate);
            // A hundredth of a second in frames, which is 480 at 48000 Hz. Anything shorter counts
            // as a sound that was not really made.
            EXPECT_GT(clip->Frames(), static_cast<std::size_t>(kSampleRate / 100));
            // The two peak limits keep a clip below full scale, so it has some headroom, and loud
            // enough to be heard.
            EXPECT_LE(clip->Peak(), 0.95f);
            EXPECT_GE(clip->Peak(), 0.25f);
            for (float s : clip->Samples()) {
                ASSERT_TRUE(std::isfinite(s));
            }
            // The music is exempt because it is longer than this and loops: its ends have to meet
            // each other, not silence. MusicIsAStereoLoopWithoutASeam covers that.
            if (name != "Music") {
                EXPECT_LT(clip->Length(), 4.0f);
                // Starts and ends at silence: no click when it begins or when it is over.
                EXPECT_LT(std::fabs(clip->At(0, 0)), 1e-3f);
                EXPECT_LT(std::fabs(clip->At(clip->Frames() - 1, 0)), 1e-3f);
                EXPECT_LT(std::fabs(clip->At(clip->Frames() - 1, 1)), 1e-3f);
            }
        }
    }
}

TEST_F(SoundBankTest, GroupedSoundsHaveDistinctTakes) {
    // These are sound names without a number; the takes behind each one carry the numbered names.
    const char* grouped[] = {"Stone", "Gravel",    "StoneStep",  "Grass",     "Wood",       "Sand",
                             "Cloth", "Rotator",   "StoneSlide", "MetalHit",  "SplashDrop", "GlassHit",
                             "UIPop", "OpenChest", "LockSound",  "GrassStep", "WoodStep"};
    for (const char* name : grouped) {
        const auto& takes = Bank().Variations(name);
        EXPECT_GE(takes.size(), 3u) << name;
        for (std::size_t a = 0; a < takes.size(); ++a) {
            // Take names count from 1 while the list counts from 0, so takes[0] of Stone is
            // Stone_1 and takes[2] is Stone_3.
            EXPECT_EQ(takes[a]->Name(), std::string(name) + "_" + std::to_string(a + 1));
            // Starting at a + 1 compares each pair once and never a take with itself: with three
            // takes the pairs are 0-1, 0-2 and 1-2.
            for (std::size_t b = a + 1; b < takes.size(); ++b) {
                EXPECT_FALSE(std::ranges::equal(takes[a]->Samples(), takes[b]->Samples()))
                    << name << " " << a << " " << b;
            }
        }
    }
}

TEST_F(SoundBankTest, SoundsTheGameNeedsArePresent) {
    for (const char* name :
         {"UIClick", "UIShow", "UIHide", "PistonIn", "PistonOut", "LevelComplete", "PositiveAction",
          "NegativeAction", "NotificationShow", "SliderPluck", "Music"}) {
        EXPECT_NE(Bank().Clip(name), nullptr) << name;
    }
}

TEST_F(SoundBankTest, ClipLooksUpBySoundOrTakeName) {
    // A bare sound name gives the first take, and a numbered name gives exactly that take, so
    // Stone_2 is index 1.
    EXPECT_EQ(Bank().Clip("Stone"), Bank().Variations("Stone").front());
    EXPECT_EQ(Bank().Clip("Stone_2"), Bank().Variations("Stone")[1]);
    // This sound's clip carries the bare name with no number added.
    EXPECT_EQ(Bank().Clip("PistonOut")->Name(), "PistonOut");
    // Neither an unknown take number nor an unknown sound falls back to something else: Clip gives
    // null and Variations gives an empty list.
    EXPECT_EQ(Bank().Clip("Stone_9"), nullptr);
    EXPECT_EQ(Bank().Clip("Bell"), nullptr);
    EXPECT_TRUE(Bank().Variations("Bell").empty());
}

TEST_F(SoundBankTest, GenerationIsDeterministic) {
    const SoundBank again = SoundBank::Generate({"Gravel", "LevelComplete", "Music", "NoSuchSound"});
    // Four names go in and three sounds come out, because the unknown one is skipped without an
    // error. Size() counts sounds, not takes, since Gravel alone has at least three takes.
    EXPECT_EQ(again.Size(), 3u);
    for (const char* name : {"Gravel", "LevelComplete", "Music"}) {
        const auto& a = Bank().Variations(name);
        const auto& b = again.Variations(name);
        // Has to be fatal, because the loop indexes b with a's size.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(std::ranges::equal(a[i]->Samples(), b[i]->Samples())) << name << " " << i;
        }
    }
}

TEST_F(SoundBankTest, MusicIsAStereoLoopWithoutASeam) {
    const ClipPtr music = Bank().Clip("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_GE(music->Length(), 20.0f);
    EXPECT_LE(music->Length(), 40.0f);

    // Play it looped across the seam and look for a kink there that is unlike the music itself.
    Mixer mixer;
    // Declared after the mixer it is attached to, so it is destroyed before it.
    AudioSource source(mixer);
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    const std::size_t n = music->Frames();
    std::vector<float> all;
    // One second of interleaved stereo: 48000 frames of two samples each.
    std::vector<float> chunk(2 * 48000);
    // Renders whole seconds until at least one second past the seam is captured. For a loop of 32
    // s, n is 1536000 and 33 chunks are rendered, so the reads at n + 1000 below stay inside the
    // capture.
    for (std::size_t rendered = 0; rendered < n + 48000; rendered += 48000) {
        mixer.Render(chunk.data(), 48000);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    const auto played = std::make_shared<AudioClip>("played", 2, kSampleRate, std::move(all));
    // Looks at 48 frames on either side of the seam, about two milliseconds in all, and compares
    // that with a full second from the middle of the loop. The 1e-4 floor keeps the limit from
    // shrinking to nothing if that middle second is very smooth.
    const float atSeam = Engine::Audio::MaxKink(*played, n - 48, n + 48);
    const float typical = Engine::Audio::MaxKink(*played, n / 2 - 24000, n / 2 + 24000);
    EXPECT_LT(atSeam, std::max(typical, 1e-4f));
    for (int channel = 0; channel < 2; ++channel) {
        // The player hears exactly the clip again after the seam.
        EXPECT_EQ(played->At(n + 1000, channel), music->At(1000, channel));
    }
    // No gap anywhere: every second of the loop carries sound.
    for (int second = 0; second + 1 < static_cast<int>(music->Length()); ++second) {
        EXPECT_GT(
            Engine::Audio::WindowRms(*music, static_cast<float>(second), static_cast<float>(second + 1)),
            0.02f)
            << "second " << second;
    }
}

TEST(GameMixer, HasTheGroupsParameterAndSnapshotsTheGameUses) {
    Mixer mixer;
    BuildGameMixer(mixer);
    for (const char* group : {kSfxGroup, kUiGroup, kMusicGroup}) {
        ASSERT_NE(mixer.FindGroup(group), nullptr) << group;
        // Each group hangs directly under the master, so what is done to the master reaches all
        // three.
        EXPECT_EQ(mixer.FindGroup(group)->Parent(), &mixer.Master());
    }
    for (const char* snapshot : {"Unmuted", "Muted", "Midpass"}) {
        EXPECT_NE(mixer.FindSnapshot(snapshot), nullptr) << snapshot;
    }
    EXPECT_EQ(mixer.CurrentSnapshot(), "Unmuted");
    // Starts at a value other than the expected one, so a GetFloat that wrote nothing would be
    // noticed. Zero does not mean silence here: the next test hears sound through a mixer built
    // the same way.
    float master = 1.0f;
    EXPECT_TRUE(mixer.GetFloat(kMasterVolume, master));
    EXPECT_EQ(master, 0.0f);
}

TEST(GameMixer, MidpassMuffles_TheMusicAndMutedSilencesAll) {
    Mixer mixer;
    BuildGameMixer(mixer);
    auto* musicGroup = mixer.FindGroup(kMusicGroup);
    auto* sfxGroup = mixer.FindGroup(kSfxGroup);
    AudioSource music(mixer);
    AudioSource sfx(mixer);
    music.SetClip(Engine::Audio::Testing::SineClip(4000.0f, 1.0f));
    music.SetOutputGroup(musicGroup);
    music.SetLoop(true);
    // Just the music is started at first; sfx is set up but stays stopped, so the first two
    // measurements contain the music alone.
    music.Play();
    sfx.SetClip(Engine::Audio::Testing::SineClip(4000.0f, 1.0f));
    sfx.SetOutputGroup(sfxGroup);
    sfx.SetLoop(true);

    const float open = Engine::Audio::Testing::Rms(Engine::Audio::Testing::Render(mixer, 9600), 0, 4800);
    mixer.TransitionTo(*mixer.FindSnapshot("Midpass"), 0.1f);
    // This render is thrown away. Its 9600 frames last 0.2 s at 48000 Hz, which lets the 0.1 s
    // transition finish before the loudness is measured.
    Engine::Audio::Testing::Render(mixer, 9600);
    const float muffled = Engine::Audio::Testing::Rms(Engine::Audio::Testing::Render(mixer, 9600));
    EXPECT_LT(muffled, open * 0.1f);

    music.Stop();
    sfx.Play();
    // Still under Midpass and with the same sine as the music, so the difference in loudness comes
    // from the group it plays through.
    const float effects = Engine::Audio::Testing::Rms(Engine::Audio::Testing::Render(mixer, 9600), 0, 4800);
    EXPECT_GT(effects, 0.3f); // the effects are not muffled

    mixer.TransitionTo(*mixer.FindSnapshot("Muted"), 0.0f);
    // A short discarded render lets the immediate switch take effect; after it the output must be
    // exactly zero, not merely quiet.
    Engine::Audio::Testing::Render(mixer, 256);
    EXPECT_EQ(Engine::Audio::Testing::Rms(Engine::Audio::Testing::Render(mixer, 4800)), 0.0f);
}

} // namespace
} // namespace Tolvane::Scripts::Content::Audio

namespace Tolvane::Scripts::Content::Audio {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty cache folder and options that point at it. Banks created in a test body
// are destroyed before TearDown removes the folder, which matters because the music may still be
// reading its file there.
class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own per run: builds of several checkouts may test at once.
        std::string pattern = (fs::temp_directory_path() / "tolvane-sound-cache-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the pattern holds the
        // real path afterwards. m_folder is set after success, so a failure here leaves it empty
        // and TearDown has no folder to remove.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_options.cacheFolder = m_folder;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Every take's samples by its name.
    using TakeSamples = std::map<std::string, std::vector<std::int16_t>>;
    // Copies the samples out of the bank, so the result stays valid when the files behind the bank
    // change later.
    static TakeSamples SamplesOfBank(const SoundBank& bank) {
        TakeSamples samples;
        for (const std::string& name : bank.Names()) {
            for (const ClipPtr& take : bank.Variations(name)) {
                samples[take->Name()] = SamplesOf(*take);
            }
        }
        return samples;
    }
    static void ExpectSameSamples(const TakeSamples& expected, const SoundBank& b) {
        const TakeSamples actual = SamplesOfBank(b);
        // Equal counts plus finding each expected name means both banks hold the same takes. A
        // missing name makes at() throw, which also fails the test.
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [name, samples] : expected) {
            EXPECT_EQ(actual.at(name), samples) << name;
        }
    }
    static void ExpectSameSamples(const SoundBank& a, const SoundBank& b) {
        ExpectSameSamples(SamplesOfBank(a), b);
    }

    // A sound with several takes, a short single one and the streamed music, so that the different
    // ways of storing a sound are all used.
    const std::vector<std::string> m_names{"Gravel", "UIClick", "Music"};
    fs::path m_folder;
    SoundBankOptions m_options;
};

TEST_F(SoundCacheTest, ASecondBankLoadsEveryTakeThatTheFirstMade) {
    const SoundBank first = SoundBank::Generate(m_names, m_options);
    const SoundBankStats made = first.Stats();
    // The folder starts out empty, so nothing can be loaded and each take has to be made.
    EXPECT_EQ(made.made, made.takes);
    EXPECT_EQ(made.fromCache, 0u);
    const SoundBank second = SoundBank::Generate(m_names, m_options);
    EXPECT_EQ(second.Stats().fromCache, made.takes);
    EXPECT_EQ(second.Stats().made, 0u);
    ExpectSameSamples(first, second);
    // And what a bank without a cache makes is the same again.
    ExpectSameSamples(first, SoundBank::Generate(m_names));
}

TEST_F(SoundCacheTest, DamagedStaleAndMissingEntriesAreMadeAgainAndRepaired) {
    const SoundBank original = SoundBank::Generate(m_names, m_options);
    const std::size_t takes = original.Stats().takes;
    // Gravel_1 and Gravel_2 are both spoiled below, so at least two takes must exist.
    ASSERT_GE(original.Variations("Gravel").size(), 2u);
    // Read now: the streamed music reads its file, which is damaged in place below.
    const TakeSamples originalSamples = SamplesOfBank(original);
    // Truncated, overwritten with noise, another take's entry, and gone.
    fs::resize_file(m_folder / "Gravel_1.clip", fs::file_size(m_folder / "Gravel_1.clip") / 2);
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next bank looks at it.
    std::ofstream(m_folder / "Music.clip", std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    // This entry is whole and readable but belongs to another take, so a check for damage alone
    // would accept it. The copy has to come before UIClick.clip is removed.
    fs::copy_file(m_folder / "UIClick.clip", m_folder / "Gravel_2.clip",
                  fs::copy_options::overwrite_existing);
    fs::remove(m_folder / "UIClick.clip");

    const SoundBank repaired = SoundBank::Generate(m_names, m_options);
    // Rejected are the halved Gravel_1, the overwritten Music and the swapped Gravel_2. UIClick
    // has no file to reject, so it adds to the takes made but not to the rejections: three against
    // four.
    EXPECT_EQ(repaired.Stats().rejected, 3u);
    EXPECT_EQ(repaired.Stats().made, 4u);
    EXPECT_EQ(repaired.Stats().fromCache, takes - 4);
    ExpectSameSamples(originalSamples, repaired);

    const SoundBank again = SoundBank::Generate(m_names, m_options);
    EXPECT_EQ(again.Stats().fromCache, takes) << "every entry was written back whole";
}

TEST_F(SoundCacheTest, APreparedBankMakesNothingUntilAskedThenEverything) {
    SoundBank bank = SoundBank::Prepare(m_names, m_options);
    EXPECT_FALSE(bank.AllReady());
    EXPECT_EQ(bank.Stats().made + bank.Stats().fromCache, 0u);
    EXPECT_EQ(bank.SampleBytes(), 0u);
    // The music's length is known before it is made: a looping play can be set up.
    EXPECT_EQ(bank.Clip("Music")->Frames(),
              static_cast<std::size_t>(MusicLoopSeconds() * kSampleRate + 0.5f));
    // Asking for the clip and its length has not caused it to be made.
    EXPECT_FALSE(bank.Clip("Music")->IsReady());
    // A take asked for is made on the spot.
    EXPECT_GT(bank.Clip("UIClick")->Frames(), 0u);
    EXPECT_TRUE(bank.Clip("UIClick")->IsReady());
    bank.StartGenerating(2);
    // Generation goes on after StartGenerating returns, so the totals below hold only after this
    // wait.
    bank.WaitAll();
    EXPECT_TRUE(bank.AllReady());
    // UIClick, made on demand earlier, is counted once and not made again by the generation that
    // followed.
    EXPECT_EQ(bank.Stats().made, bank.Stats().takes);
    EXPECT_GT(bank.SampleBytes(), 0u);
    ExpectSameSamples(bank, SoundBank::Generate(m_names));
}

TEST_F(SoundCacheTest, TheMusicPlaysFromItsCacheFileAndIsHeldWholeWithoutOne) {
    // Frames times two channels times two bytes. A loop of 32 s at 48000 Hz is 6144000 bytes, so
    // the limit of a twentieth below is 307200.
    const std::size_t wholeBytes = MusicLoopFrames() * 2 * sizeof(std::int16_t);
    // Made and stored, then loaded: both times read from the file.
    const SoundBank made = SoundBank::Generate({"Music"}, m_options);
    const SoundBank loaded = SoundBank::Generate({"Music"}, m_options);
    EXPECT_EQ(loaded.Stats().fromCache, 1u);
    for (const SoundBank* bank : {&made, &loaded}) {
        const ClipPtr music = bank->Clip("Music");
        // Holds for the bank that made the music as well: once stored, it is read from the file
        // and not kept whole.
        EXPECT_NE(music->Stream(), nullptr);
        EXPECT_EQ(music->Frames(), MusicLoopFrames());
        EXPECT_LT(bank->SampleBytes(), wholeBytes / 20) << "only a ring of the loop is in memory";
    }
    // A cache folder that cannot be made (a file is in the way): the loop is kept in memory.
    std::ofstream(m_folder / "blocked") << "x";
    SoundBankOptions blocked;
    // The parent of this path is a regular file, so the folder cannot be created. Generate must
    // still succeed, just without a cache.
    blocked.cacheFolder = m_folder / "blocked" / "sounds";
    const SoundBank inMemory = SoundBank::Generate({"Music"}, blocked);
    EXPECT_EQ(inMemory.Clip("Music")->Stream(), nullptr);
    EXPECT_EQ(inMemory.SampleBytes(), wholeBytes);
    // Where the samples are held must not change them: memory and file give identical audio.
    ExpectSameSamples(inMemory, made);
    ExpectSameSamples(inMemory, loaded);
}

TEST_F(SoundCacheTest, KeysDifferPerTake) {
    // Different takes need different keys, or an entry copied to the wrong name could pass for the
    // right one. The same name must give the same key, or a later bank would not find what an
    // earlier one stored.
    EXPECT_NE(SoundBank::KeyOf("Gravel_1"), SoundBank::KeyOf("Gravel_2"));
    EXPECT_EQ(SoundBank::KeyOf("Music"), SoundBank::KeyOf("Music"));
}

} // namespace
} // namespace Tolvane::Scripts::Content::Audio
