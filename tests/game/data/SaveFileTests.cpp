/*
 * Drives SaveFile directly, without the rest of the game, through writing, loading and falling
 * back to the backup. The tests share one pattern: two writes leave the newer record in the save
 * and the older one in the backup, then the files are damaged or removed behind SaveFile's back
 * and Load is asked what it can still give. The gold count tells the records apart, so a result
 * shows which file it came from. A fake clock that stands still makes the names of the files set
 * aside predictable.
 */
#include "engine/services/Base64.h"
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"
#include "game/data/MD5.h"
#include "game/data/SaveFile.h"
#include "tests/game/data/TempFolder.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
protected:
    // The fixed time 2025-04-05 06:07:08 is what turns up as 20250405T060708Z in the names of the
    // corrupt files.
    SaveFileTest()
        : m_clock(Engine::DateTimeFromUtc(2025, 4, 5, 6, 7, 8)),
          m_save(m_folder.Path() / "GameData.json", m_clock) {}

    // Built afresh on every call, yet two calls with the same gold compare equal because the clock
    // does not move between them.
    GameData Record(int gold) const {
        GameData data = CreateNewGame({2, 3}, m_clock.UtcNow());
        data.ResourcesSlots[0].Count = gold;
        return data;
    }
    // Goes round SaveFile, so the backup stays as the last real write left it.
    void WriteRaw(const fs::path& file, const std::string& content) const {
        Engine::WriteFileDurably(file, content);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are constructed in this order, and m_save is built from the folder's path and the
    // clock, so it has to stay last.
    TempFolder m_folder;
    Engine::FakeClock m_clock;
    SaveFile m_save;
};

TEST_F(SaveFileTest, WritesReadAndKeepsThePreviousSaveAsBackup) {
    EXPECT_FALSE(m_save.Load().Data.has_value());
    m_save.Write(Record(1));
    m_save.Write(Record(2));
    const SaveLoadResult result = m_save.Load();
    ASSERT_TRUE(result.Data.has_value());
    EXPECT_EQ(*result.Data, Record(2));
    EXPECT_FALSE(result.RestoredFromBackup);
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(result.Notice(), "");
    EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(m_save.BackupPath())), Record(1));
    // The whole folder is compared, so a leftover temporary file would fail here too.
    EXPECT_EQ(Names(), (std::vector<std::string>{"GameData.json", "GameData.json.bak"}));
    // The file is exactly the Base64 text of the cipher: no header, no line break.
    const std::string content = *Engine::ReadWholeFile(m_save.Path());
    EXPECT_TRUE(Engine::Base64Decode(content).has_value());
    EXPECT_EQ(Utils::MD5::Decrypt(content), SerializeGameData(Record(2)));
}

// Every way a save can be unreadable; each is moved aside untouched and the
// good backup is used instead.
TEST_F(SaveFileTest, UnreadableSaveIsMovedAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    // The cases go from the outer layer inwards: deciphering, then JSON syntax, then the shape of
    // the document. The 40 characters of the truncated case are ten whole Base64 groups, 30 bytes,
    // so it is not the Base64 form that gives it away. The last two are properly enciphered so
    // that they reach the content checks.
    const Case cases[] = {
        {"empty file", "", "cannot decipher"},
        {"not Base64", "this is not base64!", "cannot decipher: the text is not standard Base64"},
        {"truncated", Utils::MD5::Encrypt(SerializeGameData(Record(5))).substr(0, 40), "cannot decipher"},
        {"plain JSON", SerializeGameData(Record(5)), "cannot decipher"},
        {"not UTF-8", Utils::MD5::Encrypt("{\"a\": \"\xFF\"}"),
         "cannot decipher: the deciphered text is not UTF-8"},
        {"not JSON", Utils::MD5::Encrypt("{\"CurrentChestType\": 0,"), "invalid content: not valid JSON"},
        {"not an object", Utils::MD5::Encrypt("[1, 2]"), "invalid content: document: expected an object"},
    };
    for (const Case& c : cases) {
        // The clock stands still, so a corrupt file left by the case before would take the
        // expected name and push this one to a name with a suffix.
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
            fs::remove(entry.path());
        }
        m_save.Write(Record(1));
        m_save.Write(Record(2));
        WriteRaw(m_save.Path(), c.content);

        const SaveLoadResult result = m_save.Load();
        ASSERT_TRUE(result.Data.has_value()) << c.name;
        EXPECT_EQ(*result.Data, Record(1)) << c.name;
        EXPECT_TRUE(result.RestoredFromBackup);
        // An assertion that stops the test, because the lines below index the first problem.
        ASSERT_EQ(result.Problems.size(), 1u) << c.name;
        EXPECT_NE(result.Problems[0].find(c.reason), std::string::npos) << result.Problems[0];
        EXPECT_NE(result.Problems[0].find("kept as GameData.json.corrupt-20250405T060708Z"),
                  std::string::npos)
            << result.Problems[0];
        EXPECT_NE(result.Notice().find("previous copy"), std::string::npos);
        // A missing file gives an empty optional, which equals no string, so this checks both that
        // the file exists and that its bytes are unchanged, even for the empty case.
        EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / "GameData.json.corrupt-20250405T060708Z"),
                  c.content);
        // The bad file was moved, not copied. With no save in place, the next write has nothing to
        // turn into a backup, which is how the good one survives.
        EXPECT_FALSE(Engine::FileExists(m_save.Path()));

        // Writing the restored record brings the save back and keeps the good backup.
        m_save.Write(*result.Data);
        EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(m_save.Path())), Record(1));
        EXPECT_EQ(SaveFile::Decode(*Engine::ReadWholeFile(m_save.BackupPath())), Record(1));
    }
}

TEST_F(SaveFileTest, UnreadableSaveAndBackupStartANewGameAndBothAreKept) {
    m_save.Write(Record(1));
    m_save.Write(Record(2));
    WriteRaw(m_save.Path(), "garbage");
    // Deciphers well but holds a list instead of an object, so the two files fail for different
    // reasons and give one problem each.
    WriteRaw(m_save.BackupPath(), Utils::MD5::Encrypt("[]"));
    const SaveLoadResult result = m_save.Load();
    EXPECT_FALSE(result.Data.has_value());
    EXPECT_FALSE(result.RestoredFromBackup);
    EXPECT_EQ(result.Problems.size(), 2u);
    EXPECT_NE(result.Notice().find("new game"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"GameData.json.bak.corrupt-20250405T060708Z",
                                                 "GameData.json.corrupt-20250405T060708Z"}));
    // The new game's save does not disturb the kept files.
    m_save.Write(Record(0));
    m_clock.Advance(0); // same second: a second corruption gets its own name
    WriteRaw(m_save.Path(), "garbage again");
    // Record(0) was written when no save was there, so it left no backup and there is nothing to
    // fall back to.
    EXPECT_FALSE(m_save.Load().Data.has_value());
    EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / "GameData.json.corrupt-20250405T060708Z"), "garbage");
    EXPECT_EQ(Engine::ReadWholeFile(m_folder.Path() / "GameData.json.corrupt-20250405T060708Z-1"),
              "garbage again");
}

TEST_F(SaveFileTest, MissingSaveWithABackupIsRestored) {
    m_save.Write(Record(1));
    m_save.Write(Record(2));
    fs::remove(m_save.Path());
    const SaveLoadResult result = m_save.Load();
    ASSERT_TRUE(result.Data.has_value());
    EXPECT_EQ(*result.Data, Record(1));
    EXPECT_TRUE(result.RestoredFromBackup);
    // A missing save with a backup beside it is reported as a loss, not taken for a first start.
    EXPECT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Notice(),
              "Your saved game could not be loaded, so the previous copy of it was restored.");
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
