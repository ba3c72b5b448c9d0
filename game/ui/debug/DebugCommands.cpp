/*
 * Registers the game's text commands and shortcut buttons with the debug console. Each command
 * checks its argument count, turns words into numbers or enum members, acts on the targets and
 * returns a line of text as its answer. Bad input and missing targets are reported by throwing, so
 * a command that fails these checks has changed nothing. The commands keep their own copy of the
 * targets, but the data controller is held by pointer and must live as long as the commands can
 * run.
 */
#include "game/ui/debug/DebugCommands.h"

#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/ui/console/DebugConsole.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace Tolvane::Scripts::UI {

namespace {

using Arguments = Engine::UI::DebugConsole::Arguments;

// Accepts the text only if the whole of it is a number that fits an int: "12" and "-5" pass, while
// "12x", "+5", an empty string and a value too large for int all throw the same message.
int Number(const std::string& text, const char* what) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        throw std::invalid_argument(std::string(what) + " must be a whole number, not '" + text + "'");
    }
    return value;
}

std::string Lower(std::string s) {
    for (char& c : s) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// A member of E by its name, ignoring case and a trailing plural "s".
template <class E> E Member(const std::string& name, const char* what) {
    const std::string wanted = Lower(name);
    for (const auto& member : Engine::EnumMembers<E>()) {
        const std::string candidate = Lower(std::string(member.name));
        // "Emeralds" matches Emerald through the added "s", while a name that already ends in "s",
        // such as "seeds", matches directly. The first member that fits wins.
        if (candidate == wanted || candidate + "s" == wanted) {
            return member.value;
        }
    }
    std::string names;
    for (const auto& member : Engine::EnumMembers<E>()) {
        names += (names.empty() ? "" : ", ") + Lower(std::string(member.name));
    }
    throw std::invalid_argument(std::string("no ") + what + " '" + name + "' (one of " + names + ")");
}

void Expect(const Arguments& args, std::size_t count, const char* usage) {
    if (args.size() != count) {
        throw std::invalid_argument(std::string("usage: ") + usage);
    }
}

// Commands that need player data come through here, so a build without it gives a clear error
// instead of a null dereference.
Controllers::Data::DataController& Data(const DebugCommandTargets& targets) {
    if (targets.data == nullptr) {
        throw std::logic_error("there is no player data in this build");
    }
    return *targets.data;
}

} // namespace

void RegisterDebugCommands(Engine::UI::DebugConsole& console, DebugCommandTargets targets) {
    console.AddCommand(
        "level", "level <chapter> <level>: play a level (numbers from 0)", [targets](const Arguments& args) {
            Expect(args, 2, "level <chapter> <level>");
            const int chapter = Number(args[0], "the chapter");
            const int level = Number(args[1], "the level");
            // Tested before the casts below, where a negative int would turn into a huge unsigned
            // number. It also covers builds without data, which skip the range check.
            if (chapter < 0 || level < 0) {
                throw std::invalid_argument("chapter and level count from 0");
            }
            if (targets.data != nullptr) {
                const auto& chapters = targets.data->GameData().ChaptersList;
                // With 3 levels in chapter 0, "level 0 2" passes and "level 0 3" is refused. The
                // chapter is tested first, so the list is never indexed past its end.
                if (static_cast<std::size_t>(chapter) >= chapters.size() ||
                    static_cast<std::size_t>(level) >=
                        chapters[static_cast<std::size_t>(chapter)].LevelsList.size()) {
                    throw std::invalid_argument("there is no level " + args[0] + " " + args[1]);
                }
            }
            if (!targets.jumpToLevel) {
                throw std::logic_error("level jumps are not wired in this build");
            }
            targets.jumpToLevel(chapter, level);
            return "playing chapter " + args[0] + ", level " + args[1];
        });
    console.AddCommand("add", "add <resource> <amount>: add to a resource", [targets](const Arguments& args) {
        Expect(args, 2, "add <resource> <amount>");
        const auto type = Member<Enums::ResourceType>(args[0], "resource");
        const int amount = Number(args[1], "the amount");
        auto& data = Data(targets);
        // The amount may be negative, since Number allows it; it is passed on as typed.
        data.AddResource(type, amount, true);
        return Engine::EnumName(type) + ": " + std::to_string(data.GetResourceCount(type));
    });
    console.AddCommand("chest", "chest <kind> <count>: add chests", [targets](const Arguments& args) {
        Expect(args, 2, "chest <kind> <count>");
        const auto type = Member<Enums::ChestType>(args[0], "chest kind");
        const int count = Number(args[1], "the count");
        auto& data = Data(targets);
        data.AddChest(type, count, true);
        return Engine::EnumName(type) + " chests: " + std::to_string(data.GetChestCount(type));
    });
    console.AddCommand("resources", "lists the player's resources", [targets](const Arguments&) {
        auto& data = Data(targets);
        std::string text;
        for (const auto& slot : data.GameData().ResourcesSlots) {
            text += (text.empty() ? "" : ", ") + Engine::EnumName(slot.ResourceType) + " " +
                    std::to_string(slot.Count);
        }
        return text;
    });
    console.AddCommand("reset-save", "starts the save afresh", [targets](const Arguments&) {
        auto& data = Data(targets);
        // Level counts must be collected before the data is replaced below. Chapters with 3 and 5
        // levels give {3, 5}, which keeps the new save in the same shape.
        std::vector<int> levels;
        for (const auto& chapter : data.GameData().ChaptersList) {
            levels.push_back(static_cast<int>(chapter.LevelsList.size()));
        }
        const Engine::Clock* clock = data.GetScene().TryService<Engine::Clock>();
        data.GameData() = Controllers::Data::CreateNewGame(
            levels, (clock != nullptr ? *clock : Engine::DefaultClock()).UtcNow());
        data.SerializeData();
        // Counters on screen learn the new totals.
        for (const auto& slot : std::vector<ResourceSlot>(data.GameData().ResourcesSlots)) {
            data.AddResource(slot.ResourceType, 0, true);
        }
        return std::string("the save starts afresh");
    });
    // Shortcuts are typed commands: their text must keep to the names and argument order
    // registered above.
    console.AddShortcut("+1000 gold", "add gold 1000");
    console.AddShortcut("+100 emeralds", "add emerald 100");
    console.AddShortcut("+5 chests", "chest basic 5");
    console.AddShortcut("Reset save", "reset-save");
}

} // namespace Tolvane::Scripts::UI
