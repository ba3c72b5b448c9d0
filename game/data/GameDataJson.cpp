#include "game/data/GameDataJson.h"

#include <stdexcept>

namespace Tolvane::Scripts::Controllers::Data {

using Engine::Json;
using Engine::JsonFormatError;
using Engine::JsonPath;

namespace {

// Highest defined value of each stored enumeration; every one of them runs
// from 0 without gaps.
template <class E> constexpr std::int32_t kLastValue = 0;
template <> constexpr std::int32_t kLastValue<Enums::ChestType> = 1;
template <> constexpr std::int32_t kLastValue<Enums::ResourceType> = 8;
template <> constexpr std::int32_t kLastValue<Enums::Block> = 59;
template <> constexpr std::int32_t kLastValue<Enums::ProgressState> = 4;
template <> constexpr std::int32_t kLastValue<Enums::RewardPlacement> = 2;

// The writer refuses everything the reader would refuse, so a save it writes
// can always be read back; std::invalid_argument names the field.
template <class E> Json EnumToJson(E value, const char* field) {
    const auto number = static_cast<std::int32_t>(value);
    if (number < 0 || number > kLastValue<E>) {
        throw std::invalid_argument(std::string(field) + ": unknown value " + std::to_string(number));
    }
    return number;
}

Json CountToJson(std::int32_t value, const char* field) {
    if (value < 0) {
        throw std::invalid_argument(std::string(field) + ": negative value " + std::to_string(value));
    }
    return value;
}

Json DateToJson(const std::string& binaryDate, const std::string& field) {
    if (!Engine::ParseBinaryDate(binaryDate)) {
        throw std::invalid_argument(field + ": '" + binaryDate + "' is not a binary date");
    }
    return binaryDate;
}

// Readers of one field of an object: `parent` is the object's path.
class Fields {
public:
    Fields(const Json& object, std::string path) : m_object(object), m_path(std::move(path)) {
        Engine::RequireObject(m_object, m_path);
    }

    bool Bool(std::string_view key) const { return Engine::ReadBool(Get(key), Path(key)); }
    float Float(std::string_view key) const { return Engine::ReadFloat(Get(key), Path(key)); }
    std::int32_t Int(std::string_view key) const { return Engine::ReadInt32(Get(key), Path(key)); }

    std::int32_t NonNegative(std::string_view key, const char* what) const {
        const std::int32_t value = Int(key);
        if (value < 0) {
            throw JsonFormatError(Path(key) + ": negative " + what + " " + std::to_string(value));
        }
        return value;
    }

    template <class E> E Enum(std::string_view key) const {
        const std::int32_t value = Int(key);
        if (value < 0 || value > kLastValue<E>) {
            throw JsonFormatError(Path(key) + ": unknown value " + std::to_string(value) +
                                  " (expected 0 to " + std::to_string(kLastValue<E>) + ")");
        }
        return static_cast<E>(value);
    }

    std::string Date(std::string_view key) const {
        std::string text = Engine::ReadString(Get(key), Path(key));
        if (!Engine::ParseBinaryDate(text)) {
            throw JsonFormatError(Path(key) + ": '" + text + "' is not a date in the binary form");
        }
        return text;
    }

    template <class T> std::vector<T> List(std::string_view key, T (*read)(const Fields&)) const {
        const Json& array = Get(key);
        const std::string path = Path(key);
        Engine::RequireArray(array, path);
        std::vector<T> items;
        items.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            items.push_back(read(Fields(array[i], JsonPath(path, i))));
        }
        return items;
    }

private:
    const Json& Get(std::string_view key) const { return Engine::Member(m_object, key, m_path); }
    std::string Path(std::string_view key) const { return JsonPath(m_path, key); }

    const Json& m_object;
    std::string m_path;
};

GameData::ChestSlot ReadChestSlot(const Fields& f) {
    GameData::ChestSlot slot;
    slot.ChestType = f.Enum<Enums::ChestType>("ChestType");
    slot.Count = f.NonNegative("Count", "count");
    slot.IsNew = f.Bool("IsNew");
    return slot;
}

ResourceSlot ReadResourceSlot(const Fields& f) {
    ResourceSlot slot;
    slot.ResourceType = f.Enum<Enums::ResourceType>("ResourceType");
    slot.Count = f.NonNegative("Count", "count");
    return slot;
}

CollectedBlock ReadCollectedBlock(const Fields& f) {
    CollectedBlock block;
    block.Block = f.Enum<Enums::Block>("Block");
    block.CollectedTime = f.Date("CollectedTime");
    block.New = f.Bool("New");
    block.Count = f.NonNegative("Count", "count");
    return block;
}

// Records are filled field by field, not through their constructors, so that a
// stored first chapter or level keeps its stored state.
LevelData ReadLevel(const Fields& f) {
    LevelData level;
    level.LevelIndex = f.NonNegative("LevelIndex", "index");
    level.ProgressState = f.Enum<Enums::ProgressState>("ProgressState");
    level.CompleteTime = f.Float("CompleteTime");
    return level;
}

ChapterData ReadChapter(const Fields& f) {
    ChapterData chapter;
    chapter.Index = f.NonNegative("Index", "index");
    chapter.ProgressState = f.Enum<Enums::ProgressState>("ProgressState");
    chapter.LevelsList = f.List<LevelData>("LevelsList", &ReadLevel);
    return chapter;
}

PlayerReward ReadReward(const Fields& f) {
    PlayerReward reward;
    reward.RewardPlacement = f.Enum<Enums::RewardPlacement>("RewardPlacement");
    reward.LastPickedTime = f.Date("LastPickedTime");
    return reward;
}

} // namespace

Json GameDataToJson(const GameData& data) {
    Json document = Json::object();
    document["CurrentChestType"] = EnumToJson(data.CurrentChestType, "CurrentChestType");
    document["SoundEnabled"] = data.SoundEnabled;
    document["HapticEnabled"] = data.HapticEnabled;
    document["BloomEnabled"] = data.BloomEnabled;
    document["ShadowsEnabled"] = data.ShadowsEnabled;
    document["TargetFramerate"] = data.TargetFramerate;
    document["ApplicationVolume"] = Engine::FloatToJson(data.ApplicationVolume);
    document["NotificationsEnabled"] = data.NotificationsEnabled;
    document["CollectionNameVisibility"] = data.CollectionNameVisibility;
    document["ChestAnimationSkipping"] = data.ChestAnimationSkipping;

    Json& chests = document["ChestsSlots"] = Json::array();
    for (const auto& slot : data.ChestsSlots) {
        Json item = Json::object();
        item["ChestType"] = EnumToJson(slot.ChestType, "ChestsSlots.ChestType");
        item["Count"] = CountToJson(slot.Count, "ChestsSlots.Count");
        item["IsNew"] = slot.IsNew;
        chests.push_back(std::move(item));
    }
    Json& resources = document["ResourcesSlots"] = Json::array();
    for (const auto& slot : data.ResourcesSlots) {
        Json item = Json::object();
        item["ResourceType"] = EnumToJson(slot.ResourceType, "ResourcesSlots.ResourceType");
        item["Count"] = CountToJson(slot.Count, "ResourcesSlots.Count");
        resources.push_back(std::move(item));
    }
    Json& blocks = document["CollectedBlocks"] = Json::array();
    for (const auto& block : data.CollectedBlocks) {
        Json item = Json::object();
        item["Block"] = EnumToJson(block.Block, "CollectedBlocks.Block");
        item["CollectedTime"] = DateToJson(block.CollectedTime, "CollectedTime");
        item["New"] = block.New;
        item["Count"] = CountToJson(block.Count, "CollectedBlocks.Count");
        blocks.push_back(std::move(item));
    }
    Json& chapters = document["ChaptersList"] = Json::array();
    for (const auto& chapter : data.ChaptersList) {
        Json item = Json::object();
        item["Index"] = CountToJson(chapter.Index, "ChaptersList.Index");
        item["ProgressState"] = EnumToJson(chapter.ProgressState, "ChaptersList.ProgressState");
        Json& levels = item["LevelsList"] = Json::array();
        for (const auto& level : chapter.LevelsList) {
            Json levelItem = Json::object();
            levelItem["LevelIndex"] = CountToJson(level.LevelIndex, "LevelsList.LevelIndex");
            levelItem["ProgressState"] = EnumToJson(level.ProgressState, "LevelsList.ProgressState");
            levelItem["CompleteTime"] = Engine::FloatToJson(level.CompleteTime);
            levels.push_back(std::move(levelItem));
        }
        chapters.push_back(std::move(item));
    }
    Json& rewards = document["PlayerRewardsList"] = Json::array();
    for (const auto& reward : data.PlayerRewardsList) {
        Json item = Json::object();
        item["RewardPlacement"] = EnumToJson(reward.RewardPlacement, "PlayerRewardsList.RewardPlacement");
        item["LastPickedTime"] = DateToJson(reward.LastPickedTime, "LastPickedTime");
        rewards.push_back(std::move(item));
    }
    return document;
}

std::string SerializeGameData(const GameData& data) {
    return Engine::ToPrettyJson(GameDataToJson(data));
}

GameData GameDataFromJson(const Json& document) {
    const Fields f(document, "");
    GameData data;
    data.CurrentChestType = f.Enum<Enums::ChestType>("CurrentChestType");
    data.SoundEnabled = f.Bool("SoundEnabled");
    data.HapticEnabled = f.Bool("HapticEnabled");
    data.BloomEnabled = f.Bool("BloomEnabled");
    data.ShadowsEnabled = f.Bool("ShadowsEnabled");
    data.TargetFramerate = f.Int("TargetFramerate");
    data.ApplicationVolume = f.Float("ApplicationVolume");
    data.NotificationsEnabled = f.Bool("NotificationsEnabled");
    data.CollectionNameVisibility = f.Bool("CollectionNameVisibility");
    data.ChestAnimationSkipping = f.Bool("ChestAnimationSkipping");
    data.ChestsSlots = f.List<GameData::ChestSlot>("ChestsSlots", &ReadChestSlot);
    data.ResourcesSlots = f.List<ResourceSlot>("ResourcesSlots", &ReadResourceSlot);
    data.CollectedBlocks = f.List<CollectedBlock>("CollectedBlocks", &ReadCollectedBlock);
    data.ChaptersList = f.List<ChapterData>("ChaptersList", &ReadChapter);
    data.PlayerRewardsList = f.List<PlayerReward>("PlayerRewardsList", &ReadReward);
    return data;
}

GameData ParseGameData(std::string_view text) {
    return GameDataFromJson(Engine::ParseJson(text));
}

} // namespace Tolvane::Scripts::Controllers::Data
