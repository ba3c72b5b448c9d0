// The clip cache on disk: round trips, and every kind of damaged entry refused.

#include "engine/audio/ClipCache.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace Tolvane::Engine::Audio {
namespace {

namespace fs = std::filesystem;

// Gives a test its own cache folder, plus raw access to an entry's bytes so that it can be damaged
// behind the cache's back.
class ClipCacheTest : public ::testing::Test {
protected:
    // Naming the folder after the running test keeps tests from sharing entries, and leftovers of
    // a run that died are removed first. The folder is not created here: the first Store has to do
    // that.
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("tolvane-clip-cache-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // 1001 stereo frames, 4004 bytes of samples. The two ramps differ in slope and sign, so
    // swapped channels or shifted frames don't compare equal. The damage cases below count on this
    // size.
    static ClipContent Stereo() {
        ClipContent content;
        content.channels = 2;
        content.sampleRate = kSampleRate;
        for (int i = 0; i < 1000; ++i) {
            content.samples.push_back(static_cast<std::int16_t>(i * 37 - 18000));
            content.samples.push_back(static_cast<std::int16_t>(-i * 11));
        }
        // Frame 1000 holds both ends of the 16-bit range.
        content.samples.push_back(32767);
        content.samples.push_back(-32768);
        return content;
    }
    std::string Bytes(const fs::path& path) const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller loads it.
    void Write(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path m_folder;
};

TEST_F(ClipCacheTest, AStoredClipLoadsBackSampleForSample) {
    const ClipCache cache(m_folder);
    // Before the first Store the folder itself doesn't exist, and that too counts as Missing.
    EXPECT_EQ(cache.Load("Stone_1", 7).problem, ClipCacheProblem::Missing);
    ASSERT_TRUE(cache.Store("Stone_1", 7, Stereo()));
    const auto loaded = cache.Load("Stone_1", 7);
    ASSERT_TRUE(loaded.content) << ToString(loaded.problem);
    EXPECT_EQ(loaded.content->channels, 2);
    EXPECT_EQ(loaded.content->sampleRate, kSampleRate);
    EXPECT_TRUE(std::ranges::equal(loaded.content->Samples(), Stereo().samples));
    // On a little-endian host the samples stay in the file, mapped, not copied into the heap.
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_NE(loaded.content->mapped, nullptr);
        EXPECT_TRUE(loaded.content->samples.empty());
    }
    // Nothing but the entry is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// A clip written piece by piece from its maker (longer than one piece, not a
// whole number of them) loads back as the same samples, each asked for once.
TEST_F(ClipCacheTest, AClipStoredPieceByPieceLoadsBackWhole) {
    const ClipCache cache(m_folder);
    const std::size_t frames = 70001;
    // The multiplier is odd, so values repeat only after 65536 samples and a misplaced piece
    // shows. For i = 1 this is 7919 - 32768 = -24849: the unsigned subtraction wraps and the cast
    // brings it back into range.
    auto value = [](std::size_t i) { return static_cast<std::int16_t>((i * 7919) % 65536 - 32768); };
    std::size_t next = 0;
    ASSERT_TRUE(
        cache.Store("Music", 9, 2, kSampleRate, frames, [&](std::size_t first, std::span<std::int16_t> out) {
            EXPECT_EQ(first, next) << "pieces out of order";
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = value(first + i);
            }
            next = first + out.size();
        }));
    // Positions count samples, not frames: 70001 stereo frames make 140002.
    EXPECT_EQ(next, frames * 2);
    const auto loaded = cache.Load("Music", 9);
    ASSERT_TRUE(loaded.content) << ToString(loaded.problem);
    const auto samples = loaded.content->Samples();
    ASSERT_EQ(samples.size(), frames * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], value(i)) << i;
    }
    EXPECT_NE(cache.OpenStream("Music", 9).stream, nullptr);
}

// A clip loaded from an entry keeps sounding as it was loaded while the entry
// is written anew (another run remaking it) or removed (the cache cleared).
TEST_F(ClipCacheTest, ALoadedClipOutlivesItsEntryBeingReplacedOrRemoved) {
    const ClipCache cache(m_folder);
    ASSERT_TRUE(cache.Store("Stone_1", 7, Stereo()));
    // The content is moved out of the temporary load result, so from here on the clip is what
    // keeps the samples alive, mapped or not.
    const AudioClip clip("Stone_1", std::move(*cache.Load("Stone_1", 7).content));

    ClipContent other = Stereo();
    for (std::int16_t& sample : other.samples) {
        sample = static_cast<std::int16_t>(sample / 3);
    }
    ASSERT_TRUE(cache.Store("Stone_1", 7, other));
    EXPECT_TRUE(std::ranges::equal(clip.Samples(), Stereo().samples));
    EXPECT_TRUE(std::ranges::equal(cache.Load("Stone_1", 7).content->Samples(), other.samples));

    fs::remove_all(m_folder);
    EXPECT_TRUE(std::ranges::equal(clip.Samples(), Stereo().samples));
    EXPECT_FLOAT_EQ(clip.At(1000, 1), Pcm16ToFloat(-32768));
}

TEST_F(ClipCacheTest, EveryKindOfDamageIsRefusedAndNamed) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        ClipCacheProblem expected;
        // Differs from 7, the key the entry is stored with, just where the bytes stay intact and
        // the request itself is for something else.
        std::uint64_t loadKey = 7;
    };
    // XOR with 0x40 flips one bit, so the byte is sure to change. The offset is captured by value
    // because the returned function outlives this call.
    auto flip = [](std::size_t at) {
        return [at](std::string bytes) {
            bytes.replace(at, 1, 1, static_cast<char>(bytes.at(at) ^ 0x40));
            return bytes;
        };
    };
    // The offsets below rely on this layout: format and version in bytes 0 to 7, key from 8,
    // channels at 16, sample rate at 20, frame count at 24, checksum from 32, samples from 40. If
    // the header changes, they must change with it.
    const std::size_t header = 40;
    const Case cases[] = {
        {"empty file", [](std::string) { return std::string(); }, ClipCacheProblem::Truncated},
        {"half a header", [](std::string b) { return b.substr(0, 20); }, ClipCacheProblem::Truncated},
        {"samples cut short", [](std::string b) { return b.substr(0, b.size() - 3); },
         ClipCacheProblem::Truncated},
        {"bytes after the samples", [](std::string b) { return b + "x"; }, ClipCacheProblem::Oversized},
        {"another file format", flip(1), ClipCacheProblem::NotACache},
        {"an older format version", flip(7), ClipCacheProblem::NotACache},
        {"made for another recipe", [](std::string b) { return b; }, ClipCacheProblem::Stale, 8},
        {"a key byte changed", flip(9), ClipCacheProblem::Stale},
        {"three channels",
         [](std::string b) {
             b.replace(16, 1, 1, static_cast<char>(3));
             return b;
         },
         ClipCacheProblem::BadShape},
        {"no sample rate",
         [](std::string b) {
             b.replace(20, 4, 4, '\0');
             return b;
         },
         ClipCacheProblem::BadShape},
        {"a frame count beyond reason", flip(31), ClipCacheProblem::BadShape},
        {"one frame more announced",
         [](std::string b) {
             // The count is stored low byte first: 1001 is 0x3E9, so 0xE9 becomes 0xEA with no
             // carry. The 1002 frames now announced need 4 bytes more than the file has.
             b.replace(24, 1, 1, static_cast<char>(b.at(24) + 1));
             return b;
         },
         ClipCacheProblem::Truncated},
        {"one frame fewer announced",
         [](std::string b) {
             // Now 1000 frames are announced, which leaves 4 bytes over at the end.
             b.replace(24, 1, 1, static_cast<char>(b.at(24) - 1));
             return b;
         },
         ClipCacheProblem::Oversized},
        {"a sample bit flipped", flip(header + 1001), ClipCacheProblem::BadChecksum},
        {"the last sample changed", flip(header + 4003), ClipCacheProblem::BadChecksum},
        {"the checksum changed", flip(33), ClipCacheProblem::BadChecksum},
    };
    const ClipCache cache(m_folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cache.Store("Take", 7, Stereo()));
        // The path depends on the name alone, so a load with key 8 finds this same file and must
        // reject it by the key inside.
        Write(cache.PathOf("Take"), c.damage(Bytes(cache.PathOf("Take"))));
        const auto loaded = cache.Load("Take", c.loadKey);
        EXPECT_FALSE(loaded.content);
        EXPECT_EQ(loaded.problem, c.expected) << ToString(loaded.problem);
        // Storing again repairs the entry.
        ASSERT_TRUE(cache.Store("Take", c.loadKey, Stereo()));
        EXPECT_TRUE(cache.Load("Take", c.loadKey).content);
    }
}

// A plain file stands where the parent folder is needed, so "sounds" can't be created below it.
// Store answers false, and Load reports Missing as for an entry never stored.
TEST_F(ClipCacheTest, AFolderThatCannotBeWrittenIsNotAnError) {
    Write(m_folder, "a file where the folder should be");
    const ClipCache cache(m_folder / "sounds");
    EXPECT_FALSE(cache.Store("Take", 1, Stereo()));
    EXPECT_EQ(cache.Load("Take", 1).problem, ClipCacheProblem::Missing);
    fs::remove(m_folder);
}

} // namespace
} // namespace Tolvane::Engine::Audio
