/*
 * Covers the file services on a real temporary folder, with the weight on what can go wrong: names
 * already occupied by folders or links, files that are not regular, a lock that is already held,
 * and a process that dies in mid-replace. A replace is seen to write a temporary file, keep a
 * backup, and rename the new file over the target, reporting each step to an optional callback.
 * Failures of the replace itself throw, while a failed backup comes back in the result. The folder
 * lookups at the end use a made-up environment.
 */
#include "engine/services/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tolvane::Engine {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, removed with its content afterwards. Several tests
// compare the full listing of that folder, so it must start out empty.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tolvane-files-XXXXXX").string();
        // The call fills in the X's in place, so the string holds the real folder name only from
        // here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(FilesTest, ReadsWholeFilesAndReportsMissingOnes) {
    EXPECT_EQ(ReadWholeFile(m_folder / "absent"), std::nullopt);
    const std::string big(100'000, 'x');
    WriteFileDurably(m_folder / "big", big);
    EXPECT_EQ(ReadWholeFile(m_folder / "big"), big);
    // A folder where a file is expected is a failure, not "missing".
    fs::create_directory(m_folder / "dir");
    // Reading tells three cases apart: content, an empty optional for a missing file, and an
    // exception for something that is there but cannot be read as a file.
    EXPECT_THROW(ReadWholeFile(m_folder / "dir"), FileError);
    EXPECT_FALSE(FileExists(m_folder / "dir"));
}

TEST_F(FilesTest, ReplaceKeepsThePreviousContentAsBackup) {
    const fs::path file = m_folder / "save";
    const ReplaceOptions options{".bak", {}};
    ReplaceFileDurably(file, "first", options);
    EXPECT_EQ(ReadWholeFile(file), "first");
    // With no earlier file there is nothing to back up, and no empty backup is made.
    EXPECT_FALSE(FileExists(m_folder / "save.bak")); // nothing was replaced yet

    ReplaceFileDurably(file, "second", options);
    ReplaceFileDurably(file, "third", options);
    EXPECT_EQ(ReadWholeFile(file), "third");
    // Only the content just replaced is kept; "first" is gone after the third write.
    EXPECT_EQ(ReadWholeFile(m_folder / "save.bak"), "second");
    // No working files are left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save", "save.bak"}));
}

TEST_F(FilesTest, FailedReplaceLeavesTheTargetUntouched) {
    const fs::path file = m_folder / "save";
    ReplaceFileDurably(file, "kept");
    // A folder where the target is cannot be replaced by a file.
    fs::create_directory(m_folder / "folder");
    // A file cannot be renamed over a folder, so the replace throws and the folder stays.
    EXPECT_THROW(ReplaceFileDurably(m_folder / "folder", "lost", {".bak", {}}), FileError);
    EXPECT_TRUE(fs::is_directory(m_folder / "folder"));
    EXPECT_THROW(ReplaceFileDurably(m_folder / "no-such-folder" / "save", "x"), FileError);
    EXPECT_EQ(ReadWholeFile(file), "kept");
    // Nothing is left behind by the failed attempts.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The exact listing also proves that the failed replace removed its temporary file and left no
    // "folder.bak".
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "save"}));
}

// Whatever squats on the names a replace might use (a folder or a link at
// the old fixed temporary name, a folder at the backup name) neither stops
// the replace nor gets written through; a backup that cannot be kept is
// reported and the new content is in place all the same.
TEST_F(FilesTest, SquattersNeitherStopAReplaceNorGetWrittenThrough) {
    const fs::path file = m_folder / "save";
    const fs::path unrelated = m_folder / "unrelated";
    // This file is the target of the link below. Its text is compared at the end, so a write that
    // went through the link would show.
    WriteFileDurably(unrelated, "someone else's");
    ReplaceFileDurably(file, "one");
    fs::create_directory(m_folder / "save.tmp");
    // The name carries this process's id, so the link sits among the names that a replace run by
    // this process might use.
    fs::create_symlink(unrelated, m_folder / ("save.tmp-" + std::to_string(getpid()) + "-0-00000000"));
    // No BackupProblem means that the backup was kept, in spite of the folder and the link.
    EXPECT_FALSE(ReplaceFileDurably(file, "two", {".bak", {}}).BackupProblem.has_value());
    EXPECT_EQ(ReadWholeFile(file), "two");
    EXPECT_EQ(ReadWholeFile(m_folder / "save.bak"), "one");

    fs::remove(m_folder / "save.bak");
    // A folder now holds the backup name, so the old content cannot be saved there.
    fs::create_directory(m_folder / "save.bak");
    // The target is still replaced. The caller learns of the lost backup from the result, not from
    // an exception, and has to look at it.
    const ReplaceResult result = ReplaceFileDurably(file, "three", {".bak", {}});
    ASSERT_TRUE(result.BackupProblem.has_value());
    EXPECT_NE(result.BackupProblem->find("save.bak"), std::string::npos) << *result.BackupProblem;
    EXPECT_EQ(ReadWholeFile(file), "three");
    EXPECT_TRUE(fs::is_directory(m_folder / "save.bak"));
    EXPECT_EQ(ReadWholeFile(unrelated), "someone else's");
    // The leftovers of stopped replaces are regular files; links are not touched.
    WriteFileDurably(m_folder / "save.tmp-1-2-3", "stale");
    // The return value is the number of files removed. The folder "save.tmp" and the link also
    // match the start of the name, but are not counted.
    EXPECT_EQ(RemoveStaleTemporaries(file), 1);
    EXPECT_FALSE(fs::exists(m_folder / "save.tmp-1-2-3"));
    EXPECT_TRUE(fs::is_symlink(m_folder / ("save.tmp-" + std::to_string(getpid()) + "-0-00000000")));
}

TEST_F(FilesTest, RefusesToReadWhatIsNotARegularFile) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a careless read would
    // hang here instead of failing.
    ASSERT_EQ(mkfifo((m_folder / "fifo").c_str(), 0644), 0);
    // The link's target is its own name, so resolving it never ends and the system reports an
    // error.
    fs::create_symlink("loop", m_folder / "loop");
    WriteFileDurably(m_folder / "big", std::string(1000, 'x'));
    struct Case {
        fs::path path;
        std::size_t limit;
        const char* reason;
    };
    // Each row must fail for its own reason. /dev/zero has no end, so it has to be refused by its
    // type; "big" has 1000 bytes, one more than its limit of 999.
    const Case cases[] = {
        {m_folder / "fifo", 100, "not a regular file"},
        {"/dev/zero", 100, "not a regular file"},
        {m_folder / "loop", 100, "Too many levels of symbolic links"},
        {m_folder / "big", 999, "larger than 999 bytes"},
    };
    for (const Case& c : cases) {
        // Caught by hand because EXPECT_THROW would check the type but not the message.
        try {
            ReadWholeFile(c.path, c.limit);
            ADD_FAILURE() << c.path << " was read";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // The limit is inclusive: 1000 bytes pass a limit of 1000.
    EXPECT_EQ(ReadWholeFile(m_folder / "big", 1000)->size(), 1000u);
}

TEST_F(FilesTest, RenameErrorsNameSourceThenDestination) {
    // The rename of the new content over a folder fails; the message names
    // what was renamed first and where to second.
    fs::create_directory(m_folder / "x.corrupt-1");
    // The folder is given content, so it is not an empty one that could simply be removed.
    fs::create_directory(m_folder / "x.corrupt-1" / "full");
    try {
        ReplaceFileDurably(m_folder / "x.corrupt-1", "y");
        ADD_FAILURE() << "a folder was replaced";
    } catch (const FileError& error) {
        const std::string message = error.what();
        // The temporary file is named after the target with ".tmp-" and more added, so this text
        // can be found only where the source is named.
        const auto from = message.find("x.corrupt-1.tmp-");
        const auto to = message.find("' to '");
        ASSERT_NE(from, std::string::npos) << message;
        // "' to '" separates the two paths, so a source found before it is named first.
        EXPECT_LT(from, to) << message;
        // rfind with position 0 tests whether the message starts with this text.
        EXPECT_EQ(message.rfind("cannot rename '", 0), 0u) << message;
    }
}

TEST_F(FilesTest, OneLockHolderPerFolder) {
    const fs::path lockFile = m_folder / "GameData.json.lock";
    // Held by pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<FolderLock>(lockFile);
    EXPECT_TRUE(first->Held());
    try {
        // Both locks belong to this process, so the exclusion must work between two objects and
        // not just between two processes.
        FolderLock second(lockFile);
        ADD_FAILURE() << "the lock was taken twice";
    } catch (const FolderInUseError& error) {
        // The error names the process that holds the lock, which here is the test itself.
        EXPECT_EQ(error.Holder(), " (process " + std::to_string(getpid()) + ")");
    }
    // Destroying the holder releases the lock, and the same path can be locked again at once.
    first.reset();
    FolderLock again(lockFile);
    EXPECT_TRUE(again.Held());
    // A link at the lock file's name is never followed.
    fs::create_symlink(m_folder / "elsewhere", m_folder / "linked.lock");
    EXPECT_THROW(FolderLock linked(m_folder / "linked.lock"), FileError);
    EXPECT_FALSE(fs::exists(m_folder / "elsewhere"));
}

// The process is ended (as by a crash) right after each step of a replace. The
// target must then hold exactly the old or exactly the new content, and the
// next replace must succeed despite the leftovers.
TEST_F(FilesTest, ProcessDeathAtAnyStepLeavesOldOrNewContent) {
    const ReplaceStep steps[] = {ReplaceStep::TemporaryWritten, ReplaceStep::TemporarySynced,
                                 ReplaceStep::BackupKept, ReplaceStep::Renamed, ReplaceStep::FolderSynced};
    // The rename is the turning point; the syncing of the folder after it no longer changes what a
    // reader sees.
    const std::map<ReplaceStep, std::string> expected = {
        {ReplaceStep::TemporaryWritten, "old"},     {ReplaceStep::TemporarySynced, "old"},
        {ReplaceStep::BackupKept, "old"},           {ReplaceStep::Renamed, "new content"},
        {ReplaceStep::FolderSynced, "new content"},
    };
    for (const ReplaceStep stopAt : steps) {
        const fs::path file = m_folder / "save";
        // Resets the target for this round, in a folder that may still hold the temporary files of
        // earlier rounds.
        ReplaceFileDurably(file, "old", {".bak", {}});
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // From here to _exit(1) the code runs in the child alone. It must leave through _exit, or
        // it would go on to run the remaining tests a second time.
        if (child == 0) {
            // The callback runs inside the replace, so ending the process there stops it right
            // after the reported step.
            ReplaceOptions options{".bak", [stopAt](ReplaceStep step) {
                                       if (step == stopAt) {
                                           _exit(0);
                                       }
                                   }};
            ReplaceFileDurably(file, "new content", options);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Status 0 comes from the callback, status 1 from a replace that ran to its end without
        // reaching stopAt.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadWholeFile(file), expected.at(stopAt)) << static_cast<int>(stopAt);

        ReplaceFileDurably(file, "after", {".bak", {}});
        EXPECT_EQ(ReadWholeFile(file), "after");
        // The replace after the crash renews the backup from the surviving target, so a backup
        // left by the child does not get in the way.
        EXPECT_EQ(ReadWholeFile(m_folder / "save.bak"), expected.at(stopAt));
    }
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    const fs::path file = m_folder / "save";
    WriteFileDurably(file, "one");
    EXPECT_EQ(MoveAside(file, ".corrupt-X"), m_folder / "save.corrupt-X");
    WriteFileDurably(file, "two");
    // Both moves use the same suffix; the second finds the name taken and gets "-1" instead of
    // replacing the copy that holds "one".
    EXPECT_EQ(MoveAside(file, ".corrupt-X"), m_folder / "save.corrupt-X-1");
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(ReadWholeFile(m_folder / "save.corrupt-X"), "one");
    EXPECT_EQ(ReadWholeFile(m_folder / "save.corrupt-X-1"), "two");
    // Nothing was written to the file since the last move, and moving a missing file is an error.
    EXPECT_THROW(MoveAside(file, ".corrupt-Y"), FileError);
}

TEST(PersistentDataFolderTest, FollowsOverrideThenXdgThenHome) {
    struct Case {
        std::optional<fs::path> overrideFolder;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // The rows go down the order of preference: the override wins over both variables, then
    // XDG_DATA_HOME if it is absolute, then a fixed path under HOME.
    const Case cases[] = {
        {fs::path("/tmp/d"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/d"},
        {std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/tolvane"},
        // Relative XDG values are ignored, as the base directory rules say.
        {std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/tolvane"},
        {std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/tolvane"},
        {fs::path(), {{"HOME", "/h"}}, "/h/.local/share/tolvane"},
    };
    for (const Case& c : cases) {
        // Answers from the row's map, so the result does not depend on the variables of the
        // machine that runs the test.
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(ResolvePersistentDataFolder("tolvane", c.overrideFolder, lookup), c.expected);
    }
}

TEST(CacheFolderTest, FollowsOverrideThenXdgCacheThenHome) {
    struct Case {
        std::optional<fs::path> overrideFolder;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // The order is the same as for the data folder, but with XDG_CACHE_HOME and ".cache". The
    // second row sets both XDG variables to show that the cache one is used.
    const Case cases[] = {
        {fs::path("/tmp/c"), {{"XDG_CACHE_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/c"},
        {std::nullopt,
         {{"XDG_CACHE_HOME", "/x/cache"}, {"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}},
         "/x/cache/tolvane"},
        {std::nullopt, {{"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}}, "/h/.cache/tolvane"},
        {std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/h/.cache/tolvane"},
    };
    for (const Case& c : cases) {
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        EXPECT_EQ(ResolveCacheFolder("tolvane", c.overrideFolder, lookup), c.expected);
    }
}

} // namespace
} // namespace Tolvane::Engine
