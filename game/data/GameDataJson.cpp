/*
 * Converts the player's record to JSON and back. Writing checks enumerations, counts and dates on
 * the way out and throws at the first bad one. Reading, strict or tolerant, goes through
 * ReadGameData, and a ReadContext tells the two apart by whether it carries a list for repair
 * notes. ReadGameData wraps the document in a Fields, whose List wraps each entry in a Fields of
 * its own and hands it to the reader function for that kind of entry. Problems travel as
 * JsonFormatError; tolerant reading catches them at the nearest level that has an answer, be it
 * the field, the entry or the list.
 */
#include "game/data/GameDataJson.h"

#include "game/data/GameDataRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Tolvane::Scripts::Controllers::Data {

using Engine::Json;
using Engine::JsonFormatError;
using Engine::JsonPath;

namespace {

// Highest defined value of each stored enumeration; every one of them runs
// from 0 without gaps.
template <class E> constexpr std::int32_t kLastValue = 0;
// Writer and reader both check against these numbers, so a value appended to an enumeration is
// refused on both sides until its number here is raised. A type without a line of its own gets the
// general 0, and only its value 0 would pass.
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

// Serves the chapter and level indexes as well as real counts. Zero passes, and no upper check is
// needed because the type already ends at the largest 32-bit value.
Json CountToJson(std::int32_t value, const char* field) {
    if (value < 0) {
        throw std::invalid_argument(std::string(field) + ": negative value " + std::to_string(value));
    }
    return value;
}

// Parsing serves only as the check; the text itself is stored unchanged.
Json DateToJson(const std::string& binaryDate, const std::string& field) {
    if (!Engine::ParseBinaryDate(binaryDate)) {
        throw std::invalid_argument(field + ": '" + binaryDate + "' is not a binary date");
    }
    return binaryDate;
}

// How a record is read. Strict reading throws at the first value it cannot
// use. Tolerant reading puts the new-game value in its place (the nearest
// valid value for a count), drops list entries it cannot place (an object of
// the wrong kind, a type that does not exist), drops unknown keys, and notes
// each of these as one line of `Repairs`.
struct ReadContext {
    // Not owned. Null means strict reading, and Note uses the pointer without testing it, so Note
    // may be called only after Tolerant() has returned true.
    std::vector<std::string>* Repairs = nullptr;
    // One moment for the whole read, from which the replacement dates are made, so dates repaired
    // in the same pass agree with each other.
    Engine::DateTime Now{};

    bool Tolerant() const { return Repairs != nullptr; }
    void Note(const std::string& line) const { Repairs->push_back(line); }
};

std::string BoolText(bool value) {
    return value ? "true" : "false";
}

// Readers of the fields of one object at `path`.
class Fields {
public:
    // The object check comes first, since the look-ups below rely on it. When List builds a Fields
    // for an entry of the wrong kind, the exception from here is what gets that entry dropped.
    Fields(const Json& object, std::string path, const ReadContext& context,
           std::vector<std::string_view> known)
        : m_object(object), m_path(std::move(path)), m_context(context) {
        Engine::RequireObject(m_object, m_path);
        if (m_context.Tolerant()) {
            // Nothing is removed from the document: an unknown key is lost simply because no
            // reader copies it into the record. Strict reading passes over such keys without a
            // word.
            for (auto it = m_object.begin(); it != m_object.end(); ++it) {
                if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
                    m_context.Note(Path(it.key()) + ": unknown key; dropped");
                }
            }
        }
    }

    const std::string& ObjectPath() const { return m_path; }
    const ReadContext& Context() const { return m_context; }

    bool Bool(std::string_view key, bool fallback) const {
        return Read<bool>(key, fallback, BoolText(fallback),
                          [&] { return Engine::ReadBool(Get(key), Path(key)); });
    }

    // A float within [low, high]; values outside it take `fallback`, or the
    // nearest bound when `clamp`.
    float Float(std::string_view key, float fallback, float low, float high, bool clamp) const {
        // A volume of 12 on the scale 0 to 10 with `clamp` set becomes 10, while a best time of -3
        // without it becomes its fallback 0. In strict reading Fail throws, so the repaired value
        // is never returned.
        return Read<float>(key, fallback, Number(fallback), [&] {
            const float value = Engine::ReadFloat(Get(key), Path(key));
            if (value < low || value > high) {
                const float repaired = clamp ? std::clamp(value, low, high) : fallback;
                Fail(Path(key) + ": " + Number(value) + " is outside " + Number(low) + " to " + Number(high),
                     Number(repaired));
                return repaired;
            }
            return value;
        });
    }

    // Unlike Float with `clamp`, a number outside the range takes the fallback and not the nearest
    // bound: a tolerant read of a frame rate of 0, with the range starting at 1, gives 60.
    std::int32_t Int(std::string_view key, std::int32_t fallback, std::int32_t low, std::int32_t high) const {
        return Read<std::int32_t>(key, fallback, std::to_string(fallback), [&] {
            const std::int32_t value = Engine::ReadInt32(Get(key), Path(key));
            if (value < low || value > high) {
                Fail(Path(key) + ": " + std::to_string(value) + " is outside " + std::to_string(low) +
                         " to " + std::to_string(high),
                     std::to_string(fallback));
                return fallback;
            }
            return value;
        });
    }

    // A count: an integer of at least 0. Any other number takes the nearest
    // valid count (a fraction is cut off, the ends of the range are kept);
    // what is no number at all takes `fallback`.
    std::int32_t Count(std::string_view key, const char* what, std::int32_t fallback) const {
        return Read<std::int32_t>(key, fallback, std::to_string(fallback), [&] {
            // Looked up outside the try because the handler below needs the value as well. A key
            // that cannot be found therefore goes straight to Read, which puts in the fallback.
            const Json& json = Get(key);
            std::string problem;
            try {
                const std::int32_t value = Engine::ReadInt32(json, Path(key));
                if (value >= 0) {
                    return value;
                }
                problem = Path(key) + ": negative " + what + " " + std::to_string(value);
            } catch (const JsonFormatError& error) {
                // Text, a boolean or null has no nearest count. Thrown on, the error reaches Read,
                // which refuses it or takes the fallback; numbers that ReadInt32 refused go on to
                // the repair below.
                if (!json.is_number()) {
                    throw;
                }
                problem = error.what();
            }
            // Taken as a double so that fractions and numbers beyond 32 bits can be handled.
            // Clamping must come before the cast, because casting a double that does not fit is
            // undefined. So -5 gives 0, 2.7 gives 2 and 3000000000 gives 2147483647.
            const double number = json.get<double>();
            const std::int32_t nearest =
                std::isnan(number) ? fallback
                                   : static_cast<std::int32_t>(std::clamp(
                                         std::trunc(number), 0.0,
                                         static_cast<double>(std::numeric_limits<std::int32_t>::max())));
            Fail(problem, std::to_string(nearest));
            return nearest;
        });
    }

    // For an enumeration the entry can do without: a bad value costs only this field, where
    // KeyEnum gives up the whole entry.
    template <class E> E Enum(std::string_view key, E fallback) const {
        return Read<E>(key, fallback, std::to_string(static_cast<std::int32_t>(fallback)),
                       [&] { return EnumValue<E>(Engine::ReadInt32(Get(key), Path(key)), Path(key)); });
    }

    // An enumeration that says what the entry is about: without a valid one
    // the entry cannot be placed and is dropped (nullopt).
    template <class E> std::optional<E> KeyEnum(std::string_view key) const {
        // Does not go through Read, because there is no value to substitute. The problem is noted
        // here, so a caller that gets nullopt just returns it; in strict reading nullopt never
        // comes back.
        try {
            return EnumValue<E>(Engine::ReadInt32(Get(key), Path(key)), Path(key));
        } catch (const JsonFormatError& error) {
            if (!m_context.Tolerant()) {
                throw;
            }
            m_context.Note(std::string(error.what()) + "; entry dropped");
            return std::nullopt;
        }
    }

    // The stored text is returned as it was found, not formatted anew. Text that does not parse is
    // turned into a JsonFormatError so that Read treats it like a missing or mistyped value.
    std::string Date(std::string_view key, const std::string& fallback) const {
        return Read<std::string>(key, fallback, "'" + fallback + "'", [&] {
            std::string text = Engine::ReadString(Get(key), Path(key));
            if (!Engine::ParseBinaryDate(text)) {
                throw JsonFormatError(Path(key) + ": '" + text + "' is not a date in the binary form");
            }
            return text;
        });
    }

    // The list's entries, each read by `read` from its object; entries that
    // are not objects or that `read` cannot place are dropped.
    template <class T, class Read>
    std::vector<T> List(std::string_view key, std::vector<std::string_view> known, Read read) const {
        std::vector<T> items;
        const std::string path = Path(key);
        // A pointer, because the array is found inside the try and used after it. A missing list,
        // or a value that is not an array, costs one note and an empty list, and the rest of the
        // record is still read.
        const Json* array = nullptr;
        try {
            array = &Get(key);
            Engine::RequireArray(*array, path);
        } catch (const JsonFormatError& error) {
            if (!m_context.Tolerant()) {
                throw;
            }
            m_context.Note(std::string(error.what()) + "; set to an empty list");
            return items;
        }
        items.reserve(array->size());
        // `i` is the position in the file, not in `items`, so dropped entries still count. If the
        // second of three levels is dropped, the third is read with position 2 and takes 2 as its
        // fallback index, although it ends up second in the result.
        for (std::size_t i = 0; i < array->size(); ++i) {
            const std::string itemPath = JsonPath(path, i);
            std::optional<T> item;
            try {
                // The temporary Fields lives until `read` returns, which is long enough because
                // the readers hand back finished values and keep no reference to it.
                item = read(Fields((*array)[i], itemPath, m_context, known), i);
            } catch (const JsonFormatError& error) {
                if (!m_context.Tolerant()) {
                    throw;
                }
                m_context.Note(std::string(error.what()) + "; entry dropped");
            }
            // Empty after a caught error or after `read` returned nullopt. Both cases were noted
            // already, so nothing is added here.
            if (item) {
                items.push_back(std::move(*item));
            }
        }
        return items;
    }

private:
    // The reader's side of EnumToJson, using the same limits. The range is checked before the
    // cast, so no undefined enumerator gets into the record.
    template <class E> static E EnumValue(std::int32_t value, const std::string& path) {
        if (value < 0 || value > kLastValue<E>) {
            throw JsonFormatError(path + ": unknown value " + std::to_string(value) + " (expected 0 to " +
                                  std::to_string(kLastValue<E>) + ")");
        }
        return static_cast<E>(value);
    }

    // Uses the writer's own conversion, so a number in a note looks as it would in the save file.
    static std::string Number(float value) { return Engine::FloatToJson(value).dump(); }

    // Out of range but readable: strict reading refuses with `problem`,
    // tolerant reading notes it and goes on with the value the caller gives.
    void Fail(const std::string& problem, const std::string& repaired) const {
        // This exception passes through the handler in Read, which throws it on in strict reading.
        // In tolerant reading Fail returns normally, so Read adds no second note for the same
        // field.
        if (!m_context.Tolerant()) {
            throw JsonFormatError(problem);
        }
        m_context.Note(problem + "; set to " + repaired);
    }

    // Shared frame of the single-field readers. `read` either returns a value, which may be one it
    // repaired and noted through Fail, or throws JsonFormatError, and only then is `fallback` used
    // and noted here. Other kinds of exception pass through in both modes.
    template <class T, class F>
    T Read(std::string_view /*key*/, const T& fallback, const std::string& fallbackText, F read) const {
        try {
            return read();
        } catch (const JsonFormatError& error) {
            if (!m_context.Tolerant()) {
                throw;
            }
            m_context.Note(std::string(error.what()) + "; set to " + fallbackText);
            return fallback;
        }
    }

    const Json& Get(std::string_view key) const { return Engine::Member(m_object, key, m_path); }
    std::string Path(std::string_view key) const { return JsonPath(m_path, key); }

    // Both references are borrowed: the document and the context must outlive this object and the
    // Fields made from it by List.
    const Json& m_object;
    std::string m_path;
    const ReadContext& m_context;
};

std::optional<GameData::ChestSlot> ReadChestSlot(const Fields& f, std::size_t) {
    // The type is read before the other fields, so an entry that cannot be placed is given up
    // before its remaining fields add notes about values nobody will use.
    const auto type = f.KeyEnum<Enums::ChestType>("ChestType");
    if (!type) {
        return std::nullopt;
    }
    GameData::ChestSlot slot;
    slot.ChestType = *type;
    slot.Count = f.Count("Count", "count", 0);
    slot.IsNew = f.Bool("IsNew", false);
    return slot;
}

// Works like ReadChestSlot. Two entries of the same type both stay, in the order of the file,
// since nothing here looks for duplicates.
std::optional<ResourceSlot> ReadResourceSlot(const Fields& f, std::size_t) {
    const auto type = f.KeyEnum<Enums::ResourceType>("ResourceType");
    if (!type) {
        return std::nullopt;
    }
    ResourceSlot slot;
    slot.ResourceType = *type;
    slot.Count = f.Count("Count", "count", 0);
    return slot;
}

std::optional<CollectedBlock> ReadCollectedBlock(const Fields& f, std::size_t) {
    const auto block = f.KeyEnum<Enums::Block>("Block");
    if (!block) {
        return std::nullopt;
    }
    CollectedBlock entry;
    entry.Block = *block;
    // A lost date becomes the moment of the repair, as if the block had been collected now.
    entry.CollectedTime = f.Date("CollectedTime", Engine::FormatBinaryDate(f.Context().Now));
    entry.New = f.Bool("New", true);
    // The fallback of 1 matches a block collected for the first time, but it applies only when
    // there is no number at all: a stored -4 is a number and becomes 0.
    entry.Count = f.Count("Count", "count", 1);
    return entry;
}

// Records are filled field by field, not through their constructors, so that a
// stored first chapter or level keeps its stored state. A missing or invalid
// index takes the entry's position, which is what a new game stores.
std::optional<LevelData> ReadLevel(const Fields& f, std::size_t position) {
    LevelData level;
    level.LevelIndex = f.Count("LevelIndex", "index", static_cast<std::int32_t>(position));
    // Goes by the position in the file, not by the index just read, and matters only when the
    // stored state is missing or invalid.
    level.ProgressState = f.Enum<Enums::ProgressState>(
        "ProgressState", position == 0 ? Enums::ProgressState::Unlocked : Enums::ProgressState::Locked);
    // A best time is never negative; strict reading takes any finite number.
    const float lowest = f.Context().Tolerant() ? 0.0f : -std::numeric_limits<float>::max();
    // The upper bound is the largest float, so only the lower one can reject a finite number.
    // Without `clamp` a negative time becomes 0, which stands for no best time yet.
    level.CompleteTime = f.Float("CompleteTime", 0.0f, lowest, std::numeric_limits<float>::max(), false);
    return level;
}

// A chapter has no field that can get it dropped, since its index and state both have fallbacks. A
// damaged level costs only that level, and a damaged list leaves the chapter with no levels.
std::optional<ChapterData> ReadChapter(const Fields& f, std::size_t position) {
    ChapterData chapter;
    chapter.Index = f.Count("Index", "index", static_cast<std::int32_t>(position));
    chapter.ProgressState = f.Enum<Enums::ProgressState>(
        "ProgressState", position == 0 ? Enums::ProgressState::Unlocked : Enums::ProgressState::Locked);
    chapter.LevelsList =
        f.List<LevelData>("LevelsList", {"LevelIndex", "ProgressState", "CompleteTime"}, &ReadLevel);
    return chapter;
}

std::optional<PlayerReward> ReadReward(const Fields& f, std::size_t) {
    const auto placement = f.KeyEnum<Enums::RewardPlacement>("RewardPlacement");
    if (!placement) {
        return std::nullopt;
    }
    PlayerReward reward;
    reward.RewardPlacement = *placement;
    // The replacement date lies kNewGameRewardAgeTicks before now, the same age that the shop
    // rewards added in ReadGameData get.
    reward.LastPickedTime =
        f.Date("LastPickedTime", Engine::FormatBinaryDate(f.Context().Now - kNewGameRewardAgeTicks));
    return reward;
}

// The key list must name every key read below; one left out would still be read, but tolerant
// reading would report it as dropped. A new field therefore needs its key here, its read below and
// its line in GameDataToJson.
GameData ReadGameData(const Json& document, const ReadContext& context) {
    const Fields f(document, "", context,
                   {"CurrentChestType", "SoundEnabled", "HapticEnabled", "BloomEnabled", "ShadowsEnabled",
                    "TargetFramerate", "ApplicationVolume", "NotificationsEnabled",
                    "CollectionNameVisibility", "ChestAnimationSkipping", "ChestsSlots", "ResourcesSlots",
                    "CollectedBlocks", "ChaptersList", "PlayerRewardsList"});
    // Supplies the settings' fallbacks from the member initialisers of GameData, so changing a
    // default there changes the repairs too.
    const GameData defaults;
    GameData data;
    data.CurrentChestType = f.Enum<Enums::ChestType>("CurrentChestType", defaults.CurrentChestType);
    data.SoundEnabled = f.Bool("SoundEnabled", defaults.SoundEnabled);
    data.HapticEnabled = f.Bool("HapticEnabled", defaults.HapticEnabled);
    data.BloomEnabled = f.Bool("BloomEnabled", defaults.BloomEnabled);
    data.ShadowsEnabled = f.Bool("ShadowsEnabled", defaults.ShadowsEnabled);
    // Strict reading is given the full 32-bit range, so nothing readable is refused for its size
    // and the fallback of 0 is never used. Only tolerant reading holds the rate to 1 up to
    // kMaxTargetFramerate.
    data.TargetFramerate = context.Tolerant()
                               ? f.Int("TargetFramerate", defaults.TargetFramerate, 1, kMaxTargetFramerate)
                               : f.Int("TargetFramerate", 0, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
    // The volume is a level on the slider's scale: out of it, the nearest end.
    data.ApplicationVolume = context.Tolerant()
                                 ? f.Float("ApplicationVolume", defaults.ApplicationVolume, 0.0f, 10.0f, true)
                                 : f.Float("ApplicationVolume", 0.0f, -std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::max(), false);
    data.NotificationsEnabled = f.Bool("NotificationsEnabled", defaults.NotificationsEnabled);
    data.CollectionNameVisibility = f.Bool("CollectionNameVisibility", defaults.CollectionNameVisibility);
    data.ChestAnimationSkipping = f.Bool("ChestAnimationSkipping", defaults.ChestAnimationSkipping);
    data.ChestsSlots =
        f.List<GameData::ChestSlot>("ChestsSlots", {"ChestType", "Count", "IsNew"}, &ReadChestSlot);
    data.ResourcesSlots =
        f.List<ResourceSlot>("ResourcesSlots", {"ResourceType", "Count"}, &ReadResourceSlot);
    data.CollectedBlocks = f.List<CollectedBlock>(
        "CollectedBlocks", {"Block", "CollectedTime", "New", "Count"}, &ReadCollectedBlock);
    data.ChaptersList =
        f.List<ChapterData>("ChaptersList", {"Index", "ProgressState", "LevelsList"}, &ReadChapter);
    data.PlayerRewardsList =
        f.List<PlayerReward>("PlayerRewardsList", {"RewardPlacement", "LastPickedTime"}, &ReadReward);
    if (context.Tolerant()) {
        // The shop looks its two timed rewards up; a lost entry comes back
        // as a new game has it.
        for (const Enums::RewardPlacement placement :
             {Enums::RewardPlacement::ShopEmeralds40, Enums::RewardPlacement::ShopChestsBasic}) {
            // Runs after the list has been read, so it covers an entry that was missing, one that
            // was dropped and a list that was lost. A list that is no array leaves three notes:
            // one from List and one for each reward added here.
            const bool present =
                std::any_of(data.PlayerRewardsList.begin(), data.PlayerRewardsList.end(),
                            [&](const PlayerReward& reward) { return reward.RewardPlacement == placement; });
            if (!present) {
                // Added at the end, so the entries that were read keep their order. The last
                // argument is the constructor's `picked`, which is not stored.
                data.PlayerRewardsList.emplace_back(
                    placement, Engine::FormatBinaryDate(context.Now - kNewGameRewardAgeTicks), false);
                context.Note("PlayerRewardsList: no entry for reward " +
                             std::to_string(static_cast<std::int32_t>(placement)) +
                             "; added as in a new game");
            }
        }
    }
    return data;
}

} // namespace

// The key names must match those in ReadGameData and its entry readers exactly. A bad value throws
// before anything is returned, so the caller never gets half a document.
Json GameDataToJson(const GameData& data) {
    Json document = Json::object();
    document["CurrentChestType"] = EnumToJson(data.CurrentChestType, "CurrentChestType");
    document["SoundEnabled"] = data.SoundEnabled;
    document["HapticEnabled"] = data.HapticEnabled;
    document["BloomEnabled"] = data.BloomEnabled;
    document["ShadowsEnabled"] = data.ShadowsEnabled;
    // Has no range check, in line with strict reading, which takes any 32-bit integer here.
    document["TargetFramerate"] = data.TargetFramerate;
    document["ApplicationVolume"] = Engine::FloatToJson(data.ApplicationVolume);
    document["NotificationsEnabled"] = data.NotificationsEnabled;
    document["CollectionNameVisibility"] = data.CollectionNameVisibility;
    document["ChestAnimationSkipping"] = data.ChestAnimationSkipping;

    // The reference points into `document`. Each list is filled completely before the next key is
    // added, so no reference is used after the object has grown; keep that order when adding
    // lists.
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
            // Not checked for its sign, because strict reading accepts a negative time as well.
            levelItem["CompleteTime"] = Engine::FloatToJson(level.CompleteTime);
            levels.push_back(std::move(levelItem));
        }
        // The item may be moved only now, since `levels` refers to a value inside it.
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

// The record is converted and checked in full before any text is made, so an invalid record gives
// an exception and no partial text.
std::string SerializeGameData(const GameData& data) {
    return Engine::ToPrettyJson(GameDataToJson(data));
}

GameData GameDataFromJson(const Json& document) {
    // An empty context has no repair list, which selects strict reading. The temporary lives to
    // the end of this statement, longer than the Fields that refer to it.
    return ReadGameData(document, ReadContext{});
}

GameData ParseGameData(std::string_view text) {
    return GameDataFromJson(Engine::ParseJson(text));
}

GameData RepairGameDataFromJson(const Json& document, Engine::DateTime now,
                                std::vector<std::string>& repairs) {
    // Only a document that is not an object at all cannot be read.
    Engine::RequireObject(document, "");
    // Notes are appended and earlier lines stay, so a caller that wants to know whether this read
    // repaired anything should pass an empty list.
    return ReadGameData(document, ReadContext{&repairs, now});
}

// Repair starts only once the text has been parsed: an error from ParseJson goes straight to the
// caller, with nothing added to `repairs`.
GameData RepairGameData(std::string_view text, Engine::DateTime now, std::vector<std::string>& repairs) {
    return RepairGameDataFromJson(Engine::ParseJson(text), now, repairs);
}

} // namespace Tolvane::Scripts::Controllers::Data
