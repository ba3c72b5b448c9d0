/*
 * Pins the JSON form of a GameData record: the exact text written, a round trip that loses
 * nothing, and the handling of bad content. Most tests start from RichRecord, damage one value at
 * a time and pass the result on. The strict reader must throw with the field's path, while the
 * repairing reader must report the same message and still return a usable record. The writer is
 * held to limits of the same kind, so it throws instead of storing a bad value. Paths and indices
 * in the tests depend on the chapters, levels and blocks that RichRecord sets up.
 */
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Controllers::Data {
namespace {

using Engine::Json;
using Enums::Block;
using Enums::ChestType;
using Enums::ProgressState;
using Enums::ResourceType;
using Enums::RewardPlacement;

// A record that uses every field with values away from their defaults.
GameData RichRecord() {
    // Two chapters, with three levels and two levels. The paths further down rely on this shape:
    // /ChaptersList/0/LevelsList/2 needs the third level of the first chapter.
    GameData data = CreateNewGame({3, 2}, Engine::DateTimeFromUtc(2025, 3, 9, 18, 30));
    data.CurrentChestType = ChestType::Golden;
    data.SoundEnabled = false;
    data.HapticEnabled = false;
    data.BloomEnabled = false;
    data.ShadowsEnabled = false;
    data.TargetFramerate = 30;
    data.ApplicationVolume = 0.1f;
    data.NotificationsEnabled = false;
    data.CollectionNameVisibility = false;
    data.ChestAnimationSkipping = true;
    data.ChestsSlots[1] = GameData::ChestSlot(ChestType::Golden, 7, true);
    // The largest 32-bit signed value, so the range check on reading must still accept its upper
    // end.
    data.ResourcesSlots[8].Count = 2147483647;
    const Engine::FakeClock clock(Engine::DateTimeFromUtc(2025, 3, 10));
    // The first block keeps what its constructor sets, while the second gets its own Count and
    // New. A reader that filled in defaults would therefore show up on the second.
    data.CollectedBlocks.emplace_back(Block::Spawner, clock);
    data.CollectedBlocks.emplace_back(Block::CoalOre, clock);
    data.CollectedBlocks.back().Count = 3;
    data.CollectedBlocks.back().New = false;
    data.ChaptersList[0].LevelsList[0] = LevelData(0, ProgressState::Completed, 42.5f);
    // One third has no exact decimal form, so the written number needs enough digits to give back
    // the same float. The 0.1f volume above tests the same thing.
    data.ChaptersList[0].LevelsList[1].CompleteTime = 1.0f / 3.0f;
    data.ChaptersList[0].LevelsList[1].ProgressState = ProgressState::Completing;
    data.ChaptersList[1].ProgressState = ProgressState::Completed;
    data.PlayerRewardsList[0].LastPickedTime =
        Engine::FormatBinaryDate(Engine::DateTimeFromUtc(2025, 3, 10, 9));
    return data;
}

TEST(GameDataJsonTest, NewGameIsWrittenWithTheFieldsInOrder) {
    const Engine::DateTime now = Engine::DateTimeFromUtc(2025, 1, 2, 3, 4, 5);
    // A new game dates its rewards 25 hours back: 2 January 03:04:05 becomes 1 January 02:04:05.
    const std::string rewardTime = Engine::FormatBinaryDate(now - 25 * Engine::kTicksPerHour);
    // The comparison is on the whole text, so key order, the four-space indent, "10.0" and "0.0"
    // for whole floats and the lack of a final line break all count. Enums appear as their
    // numbers.
    std::string expected = R"({
    "CurrentChestType": 0,
    "SoundEnabled": true,
    "HapticEnabled": true,
    "BloomEnabled": true,
    "ShadowsEnabled": true,
    "TargetFramerate": 60,
    "ApplicationVolume": 10.0,
    "NotificationsEnabled": true,
    "CollectionNameVisibility": true,
    "ChestAnimationSkipping": false,
    "ChestsSlots": [
        {
            "ChestType": 0,
            "Count": 0,
            "IsNew": false
        },
        {
            "ChestType": 1,
            "Count": 0,
            "IsNew": false
        }
    ],
    "ResourcesSlots": [
)";
    // Nine resource entries, numbered 0 to 8. The last one gets no comma, since JSON allows none
    // before a closing bracket.
    for (int type = 0; type < 9; ++type) {
        expected += "        {\n            \"ResourceType\": " + std::to_string(type) +
                    ",\n            \"Count\": 0\n        }" + (type < 8 ? ",\n" : "\n");
    }
    expected += R"(    ],
    "CollectedBlocks": [],
    "ChaptersList": [
        {
            "Index": 0,
            "ProgressState": 2,
            "LevelsList": [
                {
                    "LevelIndex": 0,
                    "ProgressState": 1,
                    "CompleteTime": 0.0
                },
                {
                    "LevelIndex": 1,
                    "ProgressState": 0,
                    "CompleteTime": 0.0
                }
            ]
        },
        {
            "Index": 1,
            "ProgressState": 0,
            "LevelsList": [
                {
                    "LevelIndex": 0,
                    "ProgressState": 2,
                    "CompleteTime": 0.0
                }
            ]
        }
    ],
    "PlayerRewardsList": [
        {
            "RewardPlacement": 0,
            "LastPickedTime": "@"
        },
        {
            "RewardPlacement": 1,
            "LastPickedTime": "@"
        }
    ]
})";
    // Each '@' stands for the reward time. The search restarts from the front after a replacement,
    // so the loop ends only because the date text contains no '@' itself.
    for (auto at = expected.find('@'); at != std::string::npos; at = expected.find('@')) {
        expected.replace(at, 1, rewardTime);
    }
    EXPECT_EQ(SerializeGameData(CreateNewGame({2, 1}, now)), expected);
}

TEST(GameDataJsonTest, RoundTripGivesAnEqualRecord) {
    const GameData data = RichRecord();
    const std::string text = SerializeGameData(data);
    EXPECT_EQ(ParseGameData(text), data);
    // The first chapter and level keep their stored states on reading (the
    // record constructors would raise them to Unlocked).
    GameData low = data;
    // Assigned directly, because building the chapter or level anew with Locked would not keep
    // that state.
    low.ChaptersList[0].ProgressState = ProgressState::Locked;
    low.ChaptersList[0].LevelsList[0].ProgressState = ProgressState::Locked;
    EXPECT_EQ(ParseGameData(SerializeGameData(low)), low);
}

TEST(GameDataJsonTest, InvalidContentIsRefusedWithTheFieldNamed) {
    const Engine::DateTime kNow = Engine::DateTimeFromUtc(2025, 3, 3);
    struct Case {
        const char* pointer; // JSON pointer of the value to replace, or to remove when value is empty
        const char* value;
        // The strict reader must give exactly this text. The repairing reader gives it too,
        // followed by "; " and what it did.
        const char* message;
    };
    // Many of the numbers lie just outside the allowed range, such as 60 for a block when 59 is
    // the last. 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits, and 1e300
    // is far above the largest float. The raw strings keep their inner quotes, so R"("true")" is a
    // JSON string and not a boolean.
    const Case cases[] = {
        {"/SoundEnabled", R"("true")", "SoundEnabled: expected true or false, found a string"},
        {"/TargetFramerate", "60.5", "TargetFramerate: expected an integer, found a fractional number"},
        {"/TargetFramerate", "4294967296", "TargetFramerate: integer 4294967296 is out of the 32-bit range"},
        {"/ApplicationVolume", "null", "ApplicationVolume: expected a number, found null"},
        {"/ApplicationVolume", "1e300", "ApplicationVolume: number is out of the float range"},
        {"/CurrentChestType", "2", "CurrentChestType: unknown value 2 (expected 0 to 1)"},
        {"/ChestsSlots/1/Count", "-1", "ChestsSlots[1].Count: negative count -1"},
        {"/ChestsSlots/0/ChestType", "-1", "ChestsSlots[0].ChestType: unknown value -1 (expected 0 to 1)"},
        {"/ResourcesSlots/4/ResourceType", "9",
         "ResourcesSlots[4].ResourceType: unknown value 9 (expected 0 to 8)"},
        {"/ResourcesSlots/3/Count", "-2", "ResourcesSlots[3].Count: negative count -2"},
        {"/CollectedBlocks/0/Block", "60", "CollectedBlocks[0].Block: unknown value 60 (expected 0 to 59)"},
        {"/CollectedBlocks/1/CollectedTime", R"("yesterday")",
         "CollectedBlocks[1].CollectedTime: 'yesterday' is not a date in the binary form"},
        {"/CollectedBlocks/1/CollectedTime", "-8584975396854775808",
         "CollectedBlocks[1].CollectedTime: expected a string, found an integer"},
        {"/CollectedBlocks/1/Count", "-5", "CollectedBlocks[1].Count: negative count -5"},
        {"/ChaptersList/1/ProgressState", "5",
         "ChaptersList[1].ProgressState: unknown value 5 (expected 0 to 4)"},
        {"/ChaptersList/0/LevelsList/2/ProgressState", "7",
         "ChaptersList[0].LevelsList[2].ProgressState: unknown value 7 (expected 0 to 4)"},
        {"/ChaptersList/0/LevelsList/1/LevelIndex", "-1",
         "ChaptersList[0].LevelsList[1].LevelIndex: negative index -1"},
        {"/ChaptersList/1/Index", "-3", "ChaptersList[1].Index: negative index -3"},
        {"/ChaptersList/0/LevelsList/0/CompleteTime", R"("42.5")",
         "ChaptersList[0].LevelsList[0].CompleteTime: expected a number, found a string"},
        {"/ChaptersList/1/LevelsList", "{}",
         "ChaptersList[1].LevelsList: expected an array, found an object"},
        {"/ChaptersList/1", "null", "ChaptersList[1]: expected an object, found null"},
        {"/PlayerRewardsList/1/RewardPlacement", "3",
         "PlayerRewardsList[1].RewardPlacement: unknown value 3 (expected 0 to 2)"},
        {"/PlayerRewardsList/0/LastPickedTime", R"("")",
         "PlayerRewardsList[0].LastPickedTime: '' is not a date in the binary form"},
        {"/HapticEnabled", "", "HapticEnabled: missing"},
        {"/ResourcesSlots/0/Count", "", "ResourcesSlots[0].Count: missing"},
        {"", "[]", "document: expected an object, found an array"},
    };
    // Built once and copied for every case, so that one broken value does not carry over into the
    // next case.
    const Json valid = GameDataToJson(RichRecord());
    for (const Case& c : cases) {
        Json broken = valid;
        const Json::json_pointer pointer(c.pointer);
        if (*c.value == '\0') {
            // Removal goes through the parent: for /ResourcesSlots/0/Count that is slot 0, and
            // "Count" is the key erased. Erasing by key needs an object, so a removal case must
            // not point at an array element.
            broken[pointer.parent_pointer()].erase(pointer.back());
        } else {
            // The empty pointer means the document itself, so the last case replaces the whole
            // tree with an array.
            broken[pointer] = Json::parse(c.value);
        }
        try {
            GameDataFromJson(broken);
            // Reached only when the reader did not throw, which is the failure looked for here.
            ADD_FAILURE() << "accepted " << c.pointer << " = " << c.value;
        } catch (const Engine::JsonFormatError& error) {
            EXPECT_EQ(error.what(), std::string(c.message));
        }
        // Loading a save repairs the same value instead, saying what it did,
        // and keeps everything else; only a document that is no object fails.
        if (*c.pointer == '\0') {
            std::vector<std::string> repairs;
            EXPECT_THROW(RepairGameDataFromJson(broken, kNow, repairs), Engine::JsonFormatError);
            // There is no repaired record to check in this case, so the steps below are skipped.
            continue;
        }
        std::vector<std::string> repairs;
        const GameData repaired = RepairGameDataFromJson(broken, kNow, repairs);
        // An assertion that stops the test, since the next line reads the first entry.
        ASSERT_FALSE(repairs.empty()) << c.pointer;
        // rfind with position 0 can match only at the start, so this is a prefix test. The words
        // after "; " are left open.
        EXPECT_EQ(repairs[0].rfind(std::string(c.message) + "; ", 0), 0u) << repairs[0];
        // A repaired record can always be written and read back.
        EXPECT_EQ(ParseGameData(SerializeGameData(repaired)), repaired) << c.pointer;
    }
    // Extra keys do no harm.
    Json extra = valid;
    extra["SomethingNew"] = 1;
    EXPECT_EQ(GameDataFromJson(extra), RichRecord());
}

// What the reader refuses the writer refuses too, so no save it writes is
// unreadable.
TEST(GameDataJsonTest, WriterRefusesWhatTheReaderWouldRefuse) {
    // One lambda per broken field. The indices are valid only because RichRecord fills these
    // lists, including CollectedBlocks, which is empty in a new game.
    const std::function<void(GameData&)> breakages[] = {
        [](GameData& d) { d.ResourcesSlots[0].Count = -1; },
        [](GameData& d) { d.ChestsSlots[0].ChestType = static_cast<ChestType>(2); },
        [](GameData& d) { d.CollectedBlocks[0].Block = static_cast<Block>(60); },
        [](GameData& d) { d.CollectedBlocks[0].CollectedTime = "now"; },
        [](GameData& d) {
            // JSON has no way to write infinity or NaN as a number, so the writer has to stop
            // instead of producing text that would not load.
            d.ChaptersList[0].LevelsList[0].CompleteTime = std::numeric_limits<float>::infinity();
        },
        [](GameData& d) { d.ApplicationVolume = std::numeric_limits<float>::quiet_NaN(); },
        [](GameData& d) { d.PlayerRewardsList[0].RewardPlacement = static_cast<RewardPlacement>(-1); },
    };
    for (const auto& breakIt : breakages) {
        // A fresh record for each breakage, so the exception can come only from the field just
        // changed.
        GameData data = RichRecord();
        breakIt(data);
        EXPECT_THROW(SerializeGameData(data), std::invalid_argument);
    }
}

} // namespace
} // namespace Tolvane::Scripts::Controllers::Data
