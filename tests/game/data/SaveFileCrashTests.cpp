#include "game/data/GameDataRules.h"
#include "game/data/SaveFile.h"
#include "tests/game/data/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

// Every state the writer goes through: the new game with `gold` gold, so a
// loaded record names the state it is.
GameData State(int gold) {
    GameData data = CreateNewGame({4, 4, 4}, Engine::DateTimeFromUtc(2025, 1, 1));
    data.ResourcesSlots[0].Count = gold;
    data.ChaptersList[gold % 3].LevelsList[gold % 4].CompleteTime = static_cast<float>(gold) * 0.25f;
    return data;
}

int GoldOf(const GameData& data) {
    return data.ResourcesSlots.at(0).Count;
}

// A child process starts the way the game does (load the save, or start from
// state 0), then saves state after state, reporting each finished save on a
// pipe, until it is killed with SIGKILL at a random moment. After every kill
// the save must load without any recovery, be one of the written states, and
// be no older than the last state the child reported. The random delay only
// picks where the kill lands; the checks hold wherever that is.
TEST(SaveCrashTest, KilledWriterAlwaysLeavesAWrittenState) {
    TempFolder folder;
    const auto path = folder.Path() / "GameData.json";
    const Engine::FakeClock clock(Engine::DateTimeFromUtc(2025, 1, 1));
    std::mt19937 random(7u);
    std::uniform_int_distribution<long> delayMicros(0, 1500);

    int lastGold = -1;
    constexpr int kKills = 300;
    for (int kill = 0; kill < kKills; ++kill) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            SaveFile save(path, clock);
            SaveLoadResult loaded = save.Load();
            int gold = loaded.Data ? GoldOf(*loaded.Data) : 0;
            for (;;) {
                ++gold;
                save.Write(State(gold));
                const char done = 1;
                if (write(channel[1], &done, 1) != 1) {
                    _exit(2);
                }
            }
        }
        close(channel[1]);
        char done = 0;
        ASSERT_EQ(read(channel[0], &done, 1), 1) << "the writer died before its first save";
        const timespec pause{0, delayMicros(random) * 1000};
        nanosleep(&pause, nullptr);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
        close(channel[0]);

        SaveFile save(path, clock);
        const SaveLoadResult loaded = save.Load();
        ASSERT_TRUE(loaded.Problems.empty()) << "kill " << kill << ": " << loaded.Problems.front();
        ASSERT_TRUE(loaded.Data.has_value());
        const int gold = GoldOf(*loaded.Data);
        ASSERT_EQ(*loaded.Data, State(gold)) << "kill " << kill;
        // The child reported at least one save after loading `lastGold`.
        ASSERT_GT(gold, lastGold) << "kill " << kill;
        const auto backup = Engine::ReadWholeFile(save.BackupPath());
        if (backup) {
            const GameData previous = SaveFile::Decode(*backup);
            EXPECT_EQ(previous, State(GoldOf(previous)));
            EXPECT_LE(GoldOf(previous), gold);
        }
        lastGold = gold;
    }
    EXPECT_GE(lastGold, kKills);
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
