// Desktop sharing: where the copy of a picture goes, what it is called, and that only a written copy
// counts as shared.

#include "engine/services/Clock.h"
#include "engine/services/Files.h"
#include "engine/services/ShareService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace Tolvane::Engine;

namespace {

// Gives each test a folder of its own with a small picture in it, a fixed clock and a made-up
// environment, so results depend neither on the user's settings nor on the time of day.
class DesktopShare : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the test name the tests within one run.
        root = std::filesystem::temp_directory_path() /
               ("tolvane-share-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name could make the first copy look like a second one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        source = root / "record.png";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a service reads it.
        std::ofstream(source, std::ios::binary) << "\x89PNG picture bytes";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The lambda holds its own copy of the map, because the service keeps looking up variables
    // after this parameter is gone. A name that is not in the map gives nullopt, as for an unset
    // variable.
    DesktopShareService Service(std::map<std::string, std::string> variables) {
        return DesktopShareService(root / "data", clock,
                                   [variables](const char* name) -> std::optional<std::string> {
                                       if (auto it = variables.find(name); it != variables.end()) {
                                           return it->second;
                                       }
                                       return std::nullopt;
                                   });
    }

    // Returns the result straight after Share, so the callback has to run before Share returns.
    // The counter catches both a missing and a repeated call.
    ShareResult ShareWith(DesktopShareService& service) {
        ShareResult result;
        int calls = 0;
        service.Share({source, "subject", "text", "link"}, [&](const ShareResult& r) {
            result = r;
            ++calls;
        });
        EXPECT_EQ(calls, 1) << "the result comes exactly once";
        return result;
    }

    std::filesystem::path root;
    std::filesystem::path source;
    // No test moves this clock, so two shares within a test fall in the same second.
    FakeClock clock{DateTimeFromUtc(2026, 12, 26, 1, 2, 3)};
};

TEST_F(DesktopShare, ThePicturesFolderFollowsTheEnvironmentThenHomeThenTheDataFolder) {
    struct Case {
        std::map<std::string, std::string> variables;
        std::filesystem::path expected;
    };
    // XDG_PICTURES_DIR wins even when HOME is set, and HOME adds "Pictures". With neither, the
    // data folder itself is used, without a "Tolvane" folder below it.
    const std::vector<Case> cases = {
        {{{"XDG_PICTURES_DIR", "/pics"}, {"HOME", "/home/p"}}, "/pics/Tolvane"},
        {{{"HOME", "/home/p"}}, "/home/p/Pictures/Tolvane"},
        {{}, root / "data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Service(c.variables).PicturesFolder(), c.expected);
    }
}

TEST_F(DesktopShare, SharingWritesAStampedCopyAndASecondShareInTheSameSecondKeepsTheFirst) {
    auto service = Service({{"XDG_PICTURES_DIR", (root / "pictures").string()}});
    // The name is the picture's stem, a dash, the UTC time and the old extension: 26 December
    // 2026, 01:02:03 becomes 20261226T010203Z.
    EXPECT_EQ(service.StampedName(source), "record-20261226T010203Z.png");

    const ShareResult first = ShareWith(service);
    ASSERT_TRUE(first.Shared()) << first.error;
    EXPECT_EQ(first.savedTo, root / "pictures" / "Tolvane" / "record-20261226T010203Z.png");
    EXPECT_EQ(ReadWholeFile(first.savedTo), ReadWholeFile(source));

    const ShareResult second = ShareWith(service);
    ASSERT_TRUE(second.Shared()) << second.error;
    // The stamp is the same for both shares, so the second has to find another name. Only the
    // difference is checked, not how the name is formed.
    EXPECT_NE(second.savedTo, first.savedTo);
    EXPECT_TRUE(FileExists(first.savedTo));
    EXPECT_TRUE(FileExists(second.savedTo));
}

TEST_F(DesktopShare, AnUnwritableFolderOrAMissingPictureFailsWithAReasonAndNoPath) {
    // A file where the folder should be: no folder can be made there, whoever runs the test.
    std::ofstream(root / "blocked") << "not a folder";
    // The service needs blocked/Tolvane, and no folder can be created below a regular file.
    auto blocked = Service({{"XDG_PICTURES_DIR", (root / "blocked").string()}});
    const ShareResult unwritable = ShareWith(blocked);
    EXPECT_EQ(unwritable.outcome, ShareResult::Outcome::Failed);
    EXPECT_TRUE(unwritable.savedTo.empty());
    EXPECT_FALSE(unwritable.error.empty());

    auto service = Service({{"XDG_PICTURES_DIR", (root / "pictures").string()}});
    // The picture disappears before the share but after the service was built, so the failure must
    // come from the copying step.
    std::filesystem::remove(source);
    const ShareResult missing = ShareWith(service);
    EXPECT_EQ(missing.outcome, ShareResult::Outcome::Failed);
    // A failed share must not leave an empty file behind under the stamped name.
    EXPECT_FALSE(std::filesystem::exists(root / "pictures" / "Tolvane" / "record-20261226T010203Z.png"));
}

} // namespace
