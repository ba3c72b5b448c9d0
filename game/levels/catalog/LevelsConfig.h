#pragma once

#include "engine/di/Container.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

// Chests paid when a level is completed for the first time.
struct ChestReward {
    Enums::ChestType ChestType = Enums::ChestType::Basic;
    std::int32_t Count = 0;
};

// One level of a chapter: its level template and its first-completion chests.
struct GameLevel {
    // Builds the level object; made from the level file by the level builder.
    Engine::Container::TemplateBuilder LevelObject;
    // Where the level's file came from, for messages and tools.
    std::string LevelFile;
    std::string Name;
    std::vector<ChestReward> ChestRewards;
};

struct GameChapter {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    std::vector<GameLevel> GameLevelsList;
    std::string m_chapterNum;
    std::string m_chapterSubtitle;

    const GameLevel& GetLevel(int levelNum) const {
        if (levelNum < 0 || levelNum >= static_cast<int>(GameLevelsList.size())) {
            throw std::out_of_range("GameChapter: no level " + std::to_string(levelNum));
        }
        return GameLevelsList[static_cast<size_t>(levelNum)];
    }
    // The title is "Chapter {0}" with the one-based chapter number.
    void SetChapterNum(int chapterIndex) { m_chapterNum = "Chapter " + std::to_string(chapterIndex + 1); }
    void SetChapterSubtitle(std::string subtitle) { m_chapterSubtitle = std::move(subtitle); }
};

} // namespace Tolvane::Scripts::Levels

namespace Tolvane::Scripts::Configs {

// The catalogue of chapters and their levels, in play order.
class LevelsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(LevelsConfig)
public:
    // Project folder pattern of a chapter's level files (authoring tools only).
    std::string m_pathMask = "content/levels/c{0}";
    std::vector<Levels::GameChapter> GameChaptersList;

    const Levels::GameChapter& GetChapter(int chapterNum) const {
        if (chapterNum < 0 || chapterNum >= static_cast<int>(GameChaptersList.size())) {
            throw std::out_of_range("LevelsConfig: no chapter " + std::to_string(chapterNum));
        }
        return GameChaptersList[static_cast<size_t>(chapterNum)];
    }
};

} // namespace Tolvane::Scripts::Configs
