// Helper of the save-file tests that run outside GoogleTest:
//   save_check write-new-game DIR   starts the player data on the empty folder DIR
//                                   the way the game does, which writes the new game
//   save_check verify-new-game FILE checks that FILE (plain JSON, deciphered by an
//                                   outside tool) is exactly a new game's save text

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/services/Files.h"
#include "game/data/DataController.h"
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "tests/support/GameScene.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace Tolvane;
using namespace Tolvane::Scripts::Controllers::Data;

int WriteNewGame(const std::string& folder) {
    Scripts::Testing::GameScene game({.dataController = true, .saveFolder = folder});
    Scripts::Configs::LevelsConfig levels;
    for (const std::size_t count : {3u, 2u}) {
        levels.GameChaptersList.emplace_back().GameLevelsList.resize(count);
    }
    game.AddConfig(levels);
    game.Boot();
    return Engine::FileExists(game.data->SavePath()) ? 0 : 1;
}

int VerifyNewGame(const std::string& file) {
    const std::optional<std::string> text = Engine::ReadWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "no file %s\n", file.c_str());
        return 1;
    }
    const GameData data = ParseGameData(*text);
    // The text must be exactly what the game writes: fields in order, pretty-printed.
    if (SerializeGameData(data) != *text) {
        std::fprintf(stderr, "the save text is not in the game's own form\n");
        return 1;
    }
    // A new game for its own catalogue, created 25 hours after its rewards were last picked.
    std::vector<int> levelsPerChapter;
    for (const auto& chapter : data.ChaptersList) {
        levelsPerChapter.push_back(static_cast<int>(chapter.LevelsList.size()));
    }
    if (data.PlayerRewardsList.empty() || levelsPerChapter.empty()) {
        std::fprintf(stderr, "no rewards or no chapters\n");
        return 1;
    }
    const Engine::DateTime created = data.PlayerRewardsList[0].LastPickedDateTime() + kNewGameRewardAgeTicks;
    if (!(data == CreateNewGame(levelsPerChapter, created))) {
        std::fprintf(stderr, "the save is not a new game\n");
        return 1;
    }
    std::printf("new game save: %zu chapters, %zu resource slots, %zu chest slots\n",
                data.ChaptersList.size(), data.ResourcesSlots.size(), data.ChestsSlots.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write-new-game DIR | verify-new-game FILE\n", argv[0]);
        return 2;
    }
    try {
        const std::string command = argv[1];
        if (command == "write-new-game") {
            return WriteNewGame(argv[2]);
        }
        if (command == "verify-new-game") {
            return VerifyNewGame(argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
