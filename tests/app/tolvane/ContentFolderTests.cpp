// Where the game takes its content from: the folder given, the installed
// content beside the executable, or the source tree for the build's own
// executable, never the source tree for an installed one.

#include "app/tolvane/ContentFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Tolvane::App {
namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("tolvane-content-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        for (const char* folder : {"build/bin", "src/content/levels", "usr/bin", "usr/share/tolvane"}) {
            fs::create_directories(m_root / folder);
        }
        Touch(m_root / "src/content/levels/catalogue.json");
        m_places.buildBinFolder = m_root / "build/bin";
        m_places.sourceContent = m_root / "src/content";
        m_places.installedData = "../share/tolvane";
    }
    void TearDown() override { fs::remove_all(m_root); }

    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    }
    fs::path Resolve(const std::string& executable, const std::string& given = {}) {
        ContentPlaces places = m_places;
        places.executable = m_root / executable;
        return ResolveContentFolder(given, places);
    }

    fs::path m_root;
    ContentPlaces m_places;
};

TEST_F(ContentFolderTest, TheBuildsExecutableReadsTheSourceTreeAndAnInstalledOneItsOwnShare) {
    EXPECT_EQ(Resolve("build/bin/tolvane"), m_root / "src/content");
    // Installed without its content: the installed path, for the error to name.
    EXPECT_EQ(Resolve("usr/bin/tolvane"), m_root / "usr/share/tolvane/content");
    Touch(m_root / "usr/share/tolvane/content/levels/catalogue.json");
    EXPECT_EQ(Resolve("usr/bin/tolvane"), m_root / "usr/share/tolvane/content");
    // A folder named like the build's but elsewhere is not the build.
    fs::create_directories(m_root / "elsewhere/build/bin");
    EXPECT_EQ(Resolve("elsewhere/build/bin/tolvane"), m_root / "elsewhere/build/share/tolvane/content");
}

TEST_F(ContentFolderTest, AFolderGivenWinsEvenWhenItDoesNotExist) {
    Touch(m_root / "usr/share/tolvane/content/levels/catalogue.json");
    for (const char* executable : {"build/bin/tolvane", "usr/bin/tolvane"}) {
        EXPECT_EQ(Resolve(executable, "/somewhere/content"), fs::path("/somewhere/content")) << executable;
        EXPECT_EQ(Resolve(executable, "relative"), fs::path("relative")) << executable;
    }
}

TEST_F(ContentFolderTest, ABuildFolderInstalledIntoReadsWhatWasInstalled) {
    // `cmake --install build --prefix build` puts content at build/share.
    Touch(m_root / "build/share/tolvane/content/levels/catalogue.json");
    EXPECT_EQ(Resolve("build/bin/tolvane"), m_root / "build/share/tolvane/content");
}

TEST_F(ContentFolderTest, ACommandIsFoundTheWayTheShellFoundIt) {
    // An installed game in usr/games, reached through a link in usr/bin.
    const fs::path game = m_root / "usr/games/tolvane";
    Touch(game);
    fs::permissions(game, fs::perms::owner_all);
    Touch(m_root / "usr/bin/not-executable");
    fs::create_symlink(game, m_root / "usr/bin/tolvane-link");
    const std::string path =
        "/nonexistent-folder:" + (m_root / "usr/bin").string() + ":" + (m_root / "usr/games").string();
    struct Case {
        std::string command;
        fs::path expected;
    };
    for (const Case& c : {Case{"tolvane", game}, Case{"tolvane-link", game},
                          Case{(m_root / "usr/bin/tolvane-link").string(), game}, Case{"", fs::path()}}) {
        EXPECT_EQ(ExecutableFromCommand(c.command, path.c_str()), c.expected) << c.command;
    }
    // A file that cannot be run is not what the shell started.
    EXPECT_NE(ExecutableFromCommand("not-executable", path.c_str()), m_root / "usr/bin/not-executable");
    // With a slash the PATH plays no part: relative to the working folder.
    EXPECT_EQ(ExecutableFromCommand("./x/tolvane", path.c_str()),
              fs::weakly_canonical(fs::current_path() / "x/tolvane"));
}

TEST(RunningExecutableTest, IsThisTestProgram) {
    const fs::path self = RunningExecutable(nullptr);
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    EXPECT_EQ(self.filename(), "tolvane_app_window_tests");
}

} // namespace
} // namespace Tolvane::App
