/*
 * Exercises the file services against a real temporary folder: whole-file reads, durable writes,
 * replacing a file with a backup, and moving a file aside. A forked child is ended in mid-replace
 * to show which content survives each step. The folder lookups at the end take their environment
 * from a map, so they touch neither the disk nor the process's own variables.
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

// Gives each test its own new folder and deletes it with everything in it afterwards, so fixed
// names such as "save" cannot clash between tests.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tolvane-files-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X's, which is why the
        // pattern is a modifiable string and is read only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(FilesTest, ReadsWholeFilesAndReportsMissingOnes) {
    // An absent file is an ordinary result, an empty optional, and does not throw.
    EXPECT_EQ(ReadWholeFile(m_folder / "absent"), std::nullopt);
    const std::string big(100'000, 'x');
    WriteFileDurably(m_folder / "big", big);
    EXPECT_EQ(ReadWholeFile(m_folder / "big"), big);
    // A folder where a file is expected is a failure, not "missing".
    fs::create_directory(m_folder / "dir");
    EXPECT_THROW(ReadWholeFile(m_folder / "dir"), FileError);
    EXPECT_FALSE(FileExists(m_folder / "dir"));
}

TEST_F(FilesTest, ReplaceKeepsThePreviousContentAsBackup) {
    const fs::path file = m_folder / "save";
    // The first member is the suffix of the backup, the second a callback run after each step;
    // here it is left empty.
    const ReplaceOptions options{".bak", {}};
    ReplaceFileDurably(file, "first", options);
    EXPECT_EQ(ReadWholeFile(file), "first");
    EXPECT_FALSE(FileExists(m_folder / "save.bak")); // nothing was replaced yet

    ReplaceFileDurably(file, "second", options);
    // One backup is kept. This call puts "second" over the "first" that the call before had saved.
    ReplaceFileDurably(file, "third", options);
    EXPECT_EQ(ReadWholeFile(file), "third");
    EXPECT_EQ(ReadWholeFile(m_folder / "save.bak"), "second");
    // No working files are left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save", "save.bak"}));
}

TEST_F(FilesTest, FailedReplaceLeavesTheTargetUntouched) {
    const fs::path file = m_folder / "save";
    ReplaceFileDurably(file, "kept");
    // A folder squatting on the temporary name makes the write fail.
    fs::create_directory(m_folder / "save.tmp");
    EXPECT_THROW(ReplaceFileDurably(file, "lost", {".bak", {}}), FileError);
    EXPECT_EQ(ReadWholeFile(file), "kept");
    // The parent folder must already exist; a replace does not create it.
    EXPECT_THROW(ReplaceFileDurably(m_folder / "no-such-folder" / "save", "x"), FileError);
}

// The process is ended (as by a crash) right after each step of a replace. The
// target must then hold exactly the old or exactly the new content, and the
// next replace must succeed despite the leftovers.
TEST_F(FilesTest, ProcessDeathAtAnyStepLeavesOldOrNewContent) {
    const ReplaceStep steps[] = {ReplaceStep::TemporaryWritten, ReplaceStep::TemporarySynced,
                                 ReplaceStep::BackupKept, ReplaceStep::Renamed, ReplaceStep::FolderSynced};
    // The outcome flips at Renamed: before it the target still has the old content, from it on the
    // new.
    const std::map<ReplaceStep, std::string> expected = {
        {ReplaceStep::TemporaryWritten, "old"},     {ReplaceStep::TemporarySynced, "old"},
        {ReplaceStep::BackupKept, "old"},           {ReplaceStep::Renamed, "new content"},
        {ReplaceStep::FolderSynced, "new content"},
    };
    for (const ReplaceStep stopAt : steps) {
        const fs::path file = m_folder / "save";
        // All rounds share one folder, so this replace also has to cope with what the previous
        // round's child left behind.
        ReplaceFileDurably(file, "old", {".bak", {}});
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child does the interrupted replace, while the parent waits and inspects the files.
        if (child == 0) {
            ReplaceOptions options{".bak", [stopAt](ReplaceStep step) {
                                       if (step == stopAt) {
                                           // _exit runs no destructors and no exit handlers, so
                                           // nothing is tidied up, as in a real crash.
                                           _exit(0);
                                       }
                                   }};
            ReplaceFileDurably(file, "new content", options);
            // Reached when the replace finishes without reporting stopAt. Status 1 then fails the
            // check in the parent, so a step that is no longer reported cannot pass unnoticed.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(ReadWholeFile(file), expected.at(stopAt)) << static_cast<int>(stopAt);

        ReplaceFileDurably(file, "after", {".bak", {}});
        EXPECT_EQ(ReadWholeFile(file), "after");
        // The backup is whatever the target held after the crash, for example "old" after
        // BackupKept but "new content" after Renamed.
        EXPECT_EQ(ReadWholeFile(m_folder / "save.bak"), expected.at(stopAt));
    }
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    const fs::path file = m_folder / "save";
    WriteFileDurably(file, "one");
    EXPECT_EQ(MoveAside(file, ".corrupt-X"), m_folder / "save.corrupt-X");
    WriteFileDurably(file, "two");
    // The plain name is taken by the first copy, so a counter is appended.
    EXPECT_EQ(MoveAside(file, ".corrupt-X"), m_folder / "save.corrupt-X-1");
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(ReadWholeFile(m_folder / "save.corrupt-X"), "one");
    EXPECT_EQ(ReadWholeFile(m_folder / "save.corrupt-X-1"), "two");
    // The file was moved away above and not written again, so there is nothing to move.
    EXPECT_THROW(MoveAside(file, ".corrupt-Y"), FileError);
}

TEST(PersistentDataFolderTest, FollowsOverrideThenXdgThenHome) {
    // One row: the explicit folder if there is one, the variables that are set, and the folder
    // that must come out.
    struct Case {
        std::optional<fs::path> overrideFolder;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    const Case cases[] = {
        {fs::path("/tmp/d"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/d"},
        {std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/tolvane"},
        // Relative XDG values are ignored, as the base directory rules say.
        {std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/tolvane"},
        {std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/tolvane"},
        {fs::path(), {{"HOME", "/h"}}, "/h/.local/share/tolvane"},
    };
    for (const Case& c : cases) {
        // Stands in for the process environment; a name missing from the map counts as unset.
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        // The override is used as it stands, while the folders found through the environment get
        // the application name appended. An empty override path counts as none.
        EXPECT_EQ(ResolvePersistentDataFolder("tolvane", c.overrideFolder, lookup), c.expected);
    }
}

TEST(CacheFolderTest, FollowsOverrideThenXdgCacheThenHome) {
    struct Case {
        std::optional<fs::path> overrideFolder;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // The last row sets XDG_DATA_HOME alone, which must have no influence on the cache folder.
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
