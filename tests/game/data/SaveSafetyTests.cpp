// The ways a player's progress could be lost, each shown not to lose it:
// saves that need repair, a second game on the same folder, disks that refuse
// writes, saves that cannot be read, and symbolic links around the save.
#include "engine/services/Files.h"
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"
#include "game/data/MD5.h"
#include "game/data/SaveFile.h"
#include "tests/game/data/GameRun.h"
#include "tests/game/data/TempFolder.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

using Enums::ProgressState;
using Enums::ResourceType;

// Every file of a folder (links as "-> target"), to compare a folder before
// and after something that must not touch it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = Engine::ReadWholeFile(entry.path()).value_or("");
        } else {
            files[name] = entry.is_directory() ? "<folder>" : "<other>";
        }
    }
    return files;
}

std::string StampOf(Engine::DateTime now) {
    return Engine::FormatUtcCompact(now);
}

class SaveSafetyTest : public testing::Test {
protected:
    std::unique_ptr<GameRun> Start(const fs::path& folder) {
        return std::make_unique<GameRun>(folder, m_now, std::vector<int>{3, 2});
    }
    std::unique_ptr<GameRun> Start() { return Start(m_folder.Path()); }
    fs::path SavePath() const { return m_folder.Path() / "GameData.json"; }
    GameData Saved() const { return SaveFile::Decode(*Engine::ReadWholeFile(SavePath())); }

    // A game with progress worth keeping: 500 gold and the first two levels completed.
    void PlayAWhile(const fs::path& folder) {
        auto run = Start(folder);
        run->data.AddResource(ResourceType::Gold, 500, false);
        run->data.CompleteLevel(0, 0, 12.5f, {});
        run->data.CompleteLevel(0, 1, 20.25f, {});
    }
    static void ExpectProgressKept(const GameData& data) {
        EXPECT_EQ(data.ResourcesSlots.at(0).Count, 500);
        EXPECT_EQ(data.ChaptersList.at(0).LevelsList.at(0).CompleteTime, 12.5f);
        EXPECT_EQ(data.ChaptersList.at(0).LevelsList.at(1).CompleteTime, 20.25f);
        EXPECT_EQ(data.ChaptersList.at(0).LevelsList.at(1).ProgressState, ProgressState::Completing);
    }

    TempFolder m_folder;
    Engine::DateTime m_now = Engine::DateTimeFromUtc(2025, 7, 1, 9, 30);
};

// A save that parses but lacks a key (as every old save would once a new
// field is added), holds a bad value, or has a key this version does not know:
// the rest is kept, the original bytes are kept aside, the player is told once.
TEST_F(SaveSafetyTest, SaveNeedingRepairKeepsTheProgressAndTheOriginal) {
    struct Case {
        const char* name;
        std::function<void(Engine::Json&)> change;
        const char* told; // part of the notice
        std::function<void(const GameData&)> check;
    };
    const Case cases[] = {
        {"missing key", [](Engine::Json& j) { j.erase("HapticEnabled"); },
         "HapticEnabled: missing; set to true", [](const GameData& d) { EXPECT_TRUE(d.HapticEnabled); }},
        {"missing list", [](Engine::Json& j) { j.erase("PlayerRewardsList"); },
         "PlayerRewardsList: missing; set to an empty list",
         [](const GameData& d) { EXPECT_EQ(d.PlayerRewardsList.size(), 2u); }},
        {"bad value", [](Engine::Json& j) { j["ResourcesSlots"][2]["Count"] = -40; },
         "ResourcesSlots[2].Count: negative count -40; set to 0",
         [](const GameData& d) { EXPECT_EQ(d.ResourcesSlots.at(2).Count, 0); }},
        {"count beyond 32 bits", [](Engine::Json& j) { j["ResourcesSlots"][1]["Count"] = 1e12; },
         "set to 2147483647", [](const GameData& d) { EXPECT_EQ(d.ResourcesSlots.at(1).Count, 2147483647); }},
        {"unknown state", [](Engine::Json& j) { j["ChaptersList"][1]["LevelsList"][1]["ProgressState"] = 9; },
         "ChaptersList[1].LevelsList[1].ProgressState: unknown value 9",
         [](const GameData& d) {
             EXPECT_EQ(d.ChaptersList.at(1).LevelsList.at(1).ProgressState, ProgressState::Locked);
         }},
        {"unknown key",
         [](Engine::Json& j) {
             j["FishingRecords"] = Engine::Json::array({1, 2});
         },
         "FishingRecords: unknown key; dropped", [](const GameData&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            fs::remove_all(entry.path());
        }
        PlayAWhile(m_folder.Path());
        Engine::Json json = Engine::ParseJson(Utils::MD5::Decrypt(*Engine::ReadWholeFile(SavePath())));
        c.change(json);
        const std::string original = Utils::MD5::Encrypt(Engine::ToPrettyJson(json));
        Engine::WriteFileDurably(SavePath(), original);

        {
            auto run = Start();
            ExpectProgressKept(run->data.GameData());
            c.check(run->data.GameData());
            const std::string aside = "GameData.json.repaired-" + StampOf(m_now);
            EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / aside), original);
            const std::string notice = run->data.TakeRecoveryNotice();
            EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
            EXPECT_NE(notice.find("the rest of your progress was kept"), std::string::npos) << notice;
            EXPECT_NE(notice.find("kept as " + aside), std::string::npos) << notice;
            EXPECT_EQ(run->data.TakeRecoveryNotice(), "");
            // The repaired record is the save now; nothing was set aside as corrupt.
            EXPECT_EQ(Saved(), run->data.GameData());
            EXPECT_EQ(Snapshot(m_folder.Path()).size(), 4u); // save, backup, repaired copy, lock
        }
        // The next start is quiet.
        auto run = Start();
        EXPECT_EQ(run->data.RecoveryNotice(), "");
        ExpectProgressKept(run->data.GameData());
    }
}

// A second start on a folder that a running game holds refuses before it
// reads or writes anything; the first game's saves go on intact. The first
// game runs in a child process.
TEST_F(SaveSafetyTest, SecondGameOnTheSameFolderRefusesAndTouchesNothing) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(go[1]);
        int status = 0;
        {
            auto run = Start();
            run->data.AddResource(ResourceType::Gold, 100, false);
            char byte = 1;
            char reply = 0;
            if (write(ready[1], &byte, 1) != 1 || read(go[0], &reply, 1) != 1) {
                status = 2;
            }
            for (int i = 0; i < 20; ++i) {
                run->data.AddResource(ResourceType::Gold, 1, false);
            }
            status = status != 0 ? status : (run->data.HasUnsavedProgress() ? 3 : 0);
        }
        _exit(status);
    }
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    const auto before = Snapshot(m_folder.Path());
    try {
        auto second = Start();
        ADD_FAILURE() << "the second game started";
    } catch (const DataFolderInUseError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("the game is already running with the data folder '" +
                               m_folder.Path().string() + "'"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("(process " + std::to_string(child) + ")"), std::string::npos) << message;
    }
    EXPECT_EQ(Snapshot(m_folder.Path()), before);

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Saved().ResourcesSlots[0].Count, 120);
    // Once the first game is gone, the folder is free again.
    auto run = Start();
    EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 120);
    EXPECT_EQ(run->data.RecoveryNotice(), "");
}

// A mount made for one test and undone at its end. Mounting needs the
// privilege to; without it the test is skipped with the reason.
class Mount {
public:
    bool Tmpfs(const fs::path& at, const std::string& options, std::string& why) {
        if (::mount("tolvane-test", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return false;
        }
        m_at = at;
        return true;
    }
    // `at` itself, seen read-only from now on.
    bool ReadOnly(const fs::path& at, std::string& why) {
        if (::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = std::string("cannot bind-mount: ") + std::strerror(errno);
            return false;
        }
        m_at = at;
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why = std::string("cannot remount read-only: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    void Undo() {
        if (!m_at.empty()) {
            ::umount2(m_at.c_str(), MNT_DETACH);
            m_at.clear();
        }
    }
    ~Mount() { Undo(); }

private:
    fs::path m_at;
};

// Fills a file system up to the last byte.
void FillUp(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

// A disk that refuses the save: the game goes on with the change in memory,
// says why once, keeps the previous save as it was, reports unsaved progress
// at the end, and saves everything once the disk takes writes again.
TEST_F(SaveSafetyTest, FullDiskIsToldAndTheProgressSavedLater) {
    const fs::path disk = m_folder.Path() / "disk";
    fs::create_directory(disk);
    Mount mount;
    std::string why;
    if (!mount.Tmpfs(disk, "size=256k", why)) {
        GTEST_SKIP() << why;
    }
    PlayAWhile(disk);
    auto run = Start(disk);
    const std::string before = *Engine::ReadWholeFile(disk / "GameData.json");
    FillUp(disk / "filler");

    run->data.AddResource(ResourceType::Gold, 7, false);
    EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 507);
    EXPECT_TRUE(run->data.HasUnsavedProgress());
    EXPECT_NE(run->data.TakeSaveFailureNotice().find("No space left on device"), std::string::npos);
    EXPECT_EQ(Engine::ReadWholeFile(disk / "GameData.json"), before);
    EXPECT_FALSE(run->data.SaveBeforeExit());
    EXPECT_NE(run->data.SaveFailure().find("No space left on device"), std::string::npos);

    fs::remove(disk / "filler");
    EXPECT_TRUE(run->data.SaveBeforeExit());
    EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(disk / "GameData.json")).ResourcesSlots[0].Count, 507);
    run.reset();
    // No temporary file was left on the full disk.
    for (const auto& entry : fs::directory_iterator(disk)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// A save that needs repair on a disk with no room for a copy of the
// original: the repaired record is played, but the original is not written
// over, and the player is told both.
TEST_F(SaveSafetyTest, RepairWithoutRoomForTheOriginalLeavesItInPlace) {
    const fs::path disk = m_folder.Path() / "disk";
    fs::create_directory(disk);
    Mount mount;
    std::string why;
    if (!mount.Tmpfs(disk, "size=256k", why)) {
        GTEST_SKIP() << why;
    }
    PlayAWhile(disk);
    Engine::Json json =
        Engine::ParseJson(Utils::MD5::Decrypt(*Engine::ReadWholeFile(disk / "GameData.json")));
    json.erase("SoundEnabled");
    const std::string original = Utils::MD5::Encrypt(Engine::ToPrettyJson(json));
    Engine::WriteFileDurably(disk / "GameData.json", original);
    FillUp(disk / "filler");

    auto run = Start(disk);
    ExpectProgressKept(run->data.GameData());
    const std::string notice = run->data.RecoveryNotice();
    EXPECT_NE(notice.find("SoundEnabled: missing; set to true"), std::string::npos) << notice;
    EXPECT_NE(notice.find("could not be kept aside"), std::string::npos) << notice;
    run->data.AddResource(ResourceType::Gold, 1, false);
    EXPECT_FALSE(run->data.SaveBeforeExit());
    fs::remove(disk / "filler");
    EXPECT_FALSE(run->data.SaveBeforeExit());
    EXPECT_EQ(Engine::ReadWholeFile(disk / "GameData.json"), original);
}

// A folder that turns read-only while the game runs, and one that is
// read-only from the start (root ignores permission bits, so a read-only
// bind mount makes it so).
TEST_F(SaveSafetyTest, ReadOnlyFolderIsToldAndNothingIsLost) {
    PlayAWhile(m_folder.Path());
    {
        auto run = Start();
        Mount mount;
        std::string why;
        if (!mount.ReadOnly(m_folder.Path(), why)) {
            GTEST_SKIP() << why;
        }
        run->data.AddResource(ResourceType::Gold, 1, false);
        EXPECT_TRUE(run->data.HasUnsavedProgress());
        EXPECT_NE(run->data.SaveFailureNotice().find("Read-only file system"), std::string::npos)
            << run->data.SaveFailureNotice();
        EXPECT_FALSE(run->data.SaveBeforeExit());
        mount.Undo();
        EXPECT_TRUE(run->data.SaveBeforeExit());
        EXPECT_EQ(Saved().ResourcesSlots[0].Count, 501);
    }
    const auto saved = Snapshot(m_folder.Path());
    Mount mount;
    std::string why;
    ASSERT_TRUE(mount.ReadOnly(m_folder.Path(), why)) << why;
    auto run = Start();
    EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 501);
    run->data.AddResource(ResourceType::Gold, 1, false);
    EXPECT_FALSE(run->data.SaveBeforeExit());
    EXPECT_EQ(Snapshot(m_folder.Path()), saved);
}

// Folders squatting on the names the save uses: at the old fixed temporary
// name it does no harm now; at the backup name only the backup is lost, the
// save goes on, and that is said once.
TEST_F(SaveSafetyTest, FoldersAtTheTemporaryAndBackupNames) {
    PlayAWhile(m_folder.Path());
    fs::create_directory(m_folder.Path() / "GameData.json.tmp");
    fs::remove(m_folder.Path() / "GameData.json.bak");
    fs::create_directory(m_folder.Path() / "GameData.json.bak");
    auto run = Start();
    run->data.AddResource(ResourceType::Gold, 1, false);
    run->data.AddResource(ResourceType::Gold, 1, false);
    EXPECT_FALSE(run->data.HasUnsavedProgress());
    EXPECT_EQ(Saved().ResourcesSlots[0].Count, 502);
    int told = 0;
    for (const std::string& line : run->Warnings()) {
        told += line.find("could not keep its backup") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "GameData.json.tmp"));
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "GameData.json.bak"));
}

// A save that exists but cannot be read is not corruption: it stays where it
// is, nothing is written over it, the player is told, and the backup's
// progress is played meanwhile.
TEST_F(SaveSafetyTest, UnreadableSaveIsLeftInPlace) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> makeUnreadable;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "Too many levels"},
    };
    if (geteuid() != 0) {
        cases.push_back({"no permission",
                         [](const fs::path& p) {
                             Engine::WriteFileDurably(p, "x");
                             chmod(p.c_str(), 0);
                         },
                         "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            fs::remove_all(entry.path());
        }
        PlayAWhile(m_folder.Path());
        fs::remove(SavePath());
        c.makeUnreadable(SavePath());
        const auto before = Snapshot(m_folder.Path());

        auto run = Start();
        const std::string notice = run->data.TakeRecoveryNotice();
        EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
        EXPECT_NE(notice.find("left as it is"), std::string::npos) << notice;
        // The backup holds the game before the last change: the first level completed.
        EXPECT_EQ(run->data.GetResourceCount(ResourceType::Gold), 500);
        run->data.AddResource(ResourceType::Gold, 1, false);
        EXPECT_TRUE(run->data.HasUnsavedProgress());
        EXPECT_NE(run->data.SaveFailure().find("not written over"), std::string::npos)
            << run->data.SaveFailure();
        EXPECT_FALSE(run->data.SaveBeforeExit());
        auto after = Snapshot(m_folder.Path());
        after.erase("GameData.json.lock");
        auto expected = before;
        expected.erase("GameData.json.lock");
        EXPECT_EQ(after, expected);
    }
}

// Symbolic links around the save: players keep saves in synced folders, and
// a link must never get an unrelated file written over.
TEST_F(SaveSafetyTest, SymbolicLinks) {
    struct Case {
        const char* name;
        // Prepares the folder after a first save of 500 gold; `elsewhere` is another folder.
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> setUp;
        std::function<void(const fs::path& folder, const fs::path& elsewhere, const SaveLoadResult&)> check;
    };
    const Case cases[] = {
        {"save is a link into a synced folder",
         [](const fs::path& folder, const fs::path& elsewhere) {
             fs::rename(folder / "GameData.json", elsewhere / "GameData.json");
             fs::create_symlink(elsewhere / "GameData.json", folder / "GameData.json");
         },
         [](const fs::path& folder, const fs::path& elsewhere, const SaveLoadResult& loaded) {
             EXPECT_TRUE(loaded.Problems.empty());
             EXPECT_TRUE(fs::is_symlink(folder / "GameData.json"));
             EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(elsewhere / "GameData.json"))
                           .ResourcesSlots[0]
                           .Count,
                       501);
             // The backup is a file of its own holding the replaced bytes.
             EXPECT_FALSE(fs::is_symlink(folder / "GameData.json.bak"));
             EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(folder / "GameData.json.bak"))
                           .ResourcesSlots[0]
                           .Count,
                       500);
         }},
        {"link at the old temporary name",
         [](const fs::path& folder, const fs::path& elsewhere) {
             Engine::WriteFileDurably(elsewhere / "unrelated", "keep me");
             fs::create_symlink(elsewhere / "unrelated", folder / "GameData.json.tmp");
         },
         [](const fs::path& folder, const fs::path& elsewhere, const SaveLoadResult&) {
             EXPECT_EQ(Engine::ReadWholeFile(elsewhere / "unrelated"), "keep me");
             EXPECT_TRUE(fs::is_symlink(folder / "GameData.json.tmp"));
         }},
        {"link at the backup name",
         [](const fs::path& folder, const fs::path& elsewhere) {
             Engine::WriteFileDurably(elsewhere / "unrelated", "keep me");
             fs::remove(folder / "GameData.json.bak");
             fs::create_symlink(elsewhere / "unrelated", folder / "GameData.json.bak");
         },
         [](const fs::path& folder, const fs::path& elsewhere, const SaveLoadResult&) {
             EXPECT_EQ(Engine::ReadWholeFile(elsewhere / "unrelated"), "keep me");
             EXPECT_FALSE(fs::is_symlink(folder / "GameData.json.bak"));
             EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(folder / "GameData.json.bak"))
                           .ResourcesSlots[0]
                           .Count,
                       500);
         }},
        {"dangling save link with a good backup",
         [](const fs::path& folder, const fs::path& elsewhere) {
             fs::remove(folder / "GameData.json");
             fs::create_symlink(elsewhere / "GameData.json", folder / "GameData.json");
         },
         [](const fs::path& folder, const fs::path& elsewhere, const SaveLoadResult& loaded) {
             EXPECT_TRUE(loaded.RestoredFromBackup);
             // The backup stays a file with its bytes; the save is written through the link.
             EXPECT_FALSE(fs::is_symlink(folder / "GameData.json.bak"));
             EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(folder / "GameData.json.bak"))
                           .ResourcesSlots[0]
                           .Count,
                       0);
             EXPECT_TRUE(fs::is_symlink(folder / "GameData.json"));
             EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(elsewhere / "GameData.json"))
                           .ResourcesSlots[0]
                           .Count,
                       1);
         }},
    };
    const Engine::FakeClock clock(m_now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder elsewhere;
        SaveFile save(folder.Path() / "GameData.json", clock);
        GameData data = CreateNewGame({2}, m_now);
        save.Write(data);
        data.ResourcesSlots[0].Count = 500;
        save.Write(data);
        c.setUp(folder.Path(), elsewhere.Path());

        SaveFile again(folder.Path() / "GameData.json", clock);
        const SaveLoadResult loaded = again.Load();
        ASSERT_TRUE(loaded.Data.has_value());
        GameData next = *loaded.Data;
        next.ResourcesSlots[0].Count += 1;
        again.Write(next);
        c.check(folder.Path(), elsewhere.Path(), loaded);
    }
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
