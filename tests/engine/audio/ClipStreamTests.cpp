// Streamed clips: played from the cache file exactly as from memory, and refused when damaged.

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Audio {
namespace {

namespace fs = std::filesystem;

class ClipStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("tolvane-clip-stream-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A loop whose end and start differ sharply, so a seam read wrong shows.
    static ClipContent Loop(int channels, std::size_t frames) {
        ClipContent content;
        content.channels = channels;
        for (std::size_t i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                content.samples.push_back(
                    static_cast<std::int16_t>((static_cast<int>(i) * (37 + c * 11)) % 60000 - 30000));
            }
        }
        return content;
    }

    // What a looping (or one-shot) source renders from `clip`, in pieces of `piece` frames.
    static std::vector<float> Play(ClipPtr clip, bool loop, float pitch, std::size_t frames,
                                   std::size_t piece) {
        Mixer mixer;
        AudioSource source(mixer);
        source.SetClip(std::move(clip));
        source.SetLoop(loop);
        source.SetPitch(pitch);
        source.Play();
        std::vector<float> out(frames * 2);
        for (std::size_t done = 0; done < frames; done += piece) {
            mixer.Render(out.data() + done * 2, std::min(piece, frames - done));
        }
        return out;
    }

    fs::path m_folder;
};

TEST_F(ClipStreamTest, AStreamedClipSoundsExactlyAsTheSameClipInMemory) {
    struct Case {
        const char* name;
        int channels;
        bool loop;
        float pitch;
        std::size_t capacity;
    };
    // Rings far smaller than the clip, so the ring and the seam are both crossed many times.
    const Case cases[] = {
        {"stereo loop", 2, true, 1.0f, 1000},         {"mono loop", 1, true, 1.0f, 777},
        {"stereo loop, slow", 2, true, 0.5f, 600},    {"stereo one-shot to its end", 2, false, 1.0f, 512},
        {"mono one-shot, fast", 1, false, 2.0f, 512},
    };
    constexpr std::size_t kFrames = 3001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipCache cache(m_folder);
        ASSERT_TRUE(cache.Store(c.name, 7, Loop(c.channels, kFrames)));
        auto opened = cache.OpenStream(c.name, 7, c.capacity);
        ASSERT_EQ(opened.problem, ClipCacheProblem::None);
        ClipContent streamed;
        streamed.stream = opened.stream;
        const auto fromDisk = std::make_shared<const AudioClip>("disk", std::move(streamed));
        const auto inMemory = std::make_shared<const AudioClip>("memory", Loop(c.channels, kFrames));
        EXPECT_EQ(fromDisk->Frames(), kFrames);
        EXPECT_EQ(fromDisk->Channels(), c.channels);
        EXPECT_TRUE(fromDisk->Samples().empty()) << "a streamed clip holds only its ring";
        EXPECT_EQ(fromDisk->SampleBytes(), c.capacity * static_cast<std::size_t>(c.channels) * 2);

        const std::size_t frames = kFrames * 4 + 123;
        const std::vector<float> expected = Play(inMemory, c.loop, c.pitch, frames, 441);
        const std::vector<float> actual = Play(fromDisk, c.loop, c.pitch, frames, 441);
        ASSERT_EQ(actual.size(), expected.size());
        std::size_t firstDifference = expected.size();
        for (std::size_t i = 0; i < expected.size() && firstDifference == expected.size(); ++i) {
            if (c.pitch == 1.0f ? actual[i] != expected[i] : std::fabs(actual[i] - expected[i]) > 1e-6f) {
                firstDifference = i;
            }
        }
        EXPECT_EQ(firstDifference, expected.size()) << "frame " << firstDifference / 2;
    }
}

TEST_F(ClipStreamTest, ARestartReadsFromTheStartAndTheOldVoiceFadesToNothing) {
    const ClipCache cache(m_folder);
    ASSERT_TRUE(cache.Store("loop", 1, Loop(2, 2000)));
    ClipContent streamed;
    streamed.stream = cache.OpenStream("loop", 1, 700).stream;
    ASSERT_TRUE(streamed.stream);
    const auto clip = std::make_shared<const AudioClip>("disk", std::move(streamed));
    const auto reference = std::make_shared<const AudioClip>("memory", Loop(2, 2000));

    // Both played for a while, then restarted: the restarted play is heard
    // from the clip's start (the in-memory one also has a fading tail, which
    // the stream cannot give: it is cut at once).
    auto run = [](ClipPtr c) {
        Mixer mixer;
        mixer.SetLimiterEnabled(false); // the tail's sum would turn the limiter down for a while
        AudioSource source(mixer);
        source.SetClip(c);
        source.SetLoop(true);
        source.Play();
        std::vector<float> out(5000 * 2);
        mixer.Render(out.data(), 5000);
        source.Play();
        mixer.Render(out.data(), 5000);
        EXPECT_EQ(mixer.ActiveVoiceCount(), 1u);
        return std::pair{out, source.Time()};
    };
    const auto [memoryOut, memoryTime] = run(reference);
    const auto [diskOut, diskTime] = run(clip);
    EXPECT_FLOAT_EQ(diskTime, memoryTime) << "the place within the loop, not the frames since the start";
    // Past the in-memory tail's fade the two agree exactly.
    for (std::size_t i = Mixer::kStopFadeFrames * 2; i < diskOut.size(); ++i) {
        ASSERT_EQ(diskOut[i], memoryOut[i]) << "frame " << i / 2;
    }
}

TEST_F(ClipStreamTest, ARealtimeRenderNeverWaitsForTheDisk) {
    // A ring too small for even one block never has the frames a block
    // needs: a realtime render goes on at once with silence and the voice
    // keeps its place (a frame-driven render would wait for them instead).
    const ClipCache cache(m_folder);
    ASSERT_TRUE(cache.Store("loop", 1, Loop(2, 2000)));
    ClipContent streamed;
    streamed.stream = cache.OpenStream("loop", 1, 8).stream;
    ASSERT_TRUE(streamed.stream);
    Mixer mixer;
    mixer.SetWaitsForClips(false);
    AudioSource source(mixer);
    source.SetClip(std::make_shared<const AudioClip>("disk", std::move(streamed)));
    source.SetLoop(true);
    source.Play();
    const std::vector<float> out = Testing::Render(mixer, 4096);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(ClipStreamTest, ADamagedOrMissingEntryGivesNoStream) {
    const ClipCache cache(m_folder);
    const auto store = [&] { ASSERT_TRUE(cache.Store("music", 5, Loop(2, 1500))); };
    const fs::path path = cache.PathOf("music");
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::uint64_t key;
        ClipCacheProblem problem;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(path); }, 5, ClipCacheProblem::Missing},
        {"stale", [] {}, 6, ClipCacheProblem::Stale},
        {"cut short", [&] { fs::resize_file(path, fs::file_size(path) - 2); }, 5,
         ClipCacheProblem::Truncated},
        {"header only", [&] { fs::resize_file(path, 20); }, 5, ClipCacheProblem::Truncated},
        {"longer", [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "xx"; }, 5,
         ClipCacheProblem::Oversized},
        {"a sample changed",
         [&] {
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             file.seekp(1000);
             file.put('\x7f');
         },
         5, ClipCacheProblem::BadChecksum},
        {"not a cache", [&] { std::ofstream(path, std::ios::binary) << std::string(4096, 'Z'); }, 5,
         ClipCacheProblem::NotACache},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store();
        c.damage();
        const auto opened = cache.OpenStream("music", c.key);
        EXPECT_EQ(opened.problem, c.problem);
        EXPECT_FALSE(opened.stream);
        // The in-memory load refuses the same entry for the same reason.
        EXPECT_EQ(cache.Load("music", c.key).problem, c.problem);
    }
}

} // namespace
} // namespace Tolvane::Engine::Audio
