/*
 * Turns the catalogue's JSON text into chapters, levels and chest rewards, checking it along the
 * way. LoadCatalogue reads the file and passes the text to ParseCatalogue, which gathers problems
 * in one ErrorSink instead of stopping at the first, so an author sees many mistakes in one run. A
 * catalogue with even one error is dropped whole. ReadCatalogueFile wraps this for callers that
 * prefer an exception to an error list. Parsing also touches the disk, since each listed level
 * file must exist.
 */
#include "game/levels/format/Catalogue.h"

#include "game/levels/format/JsonFields.h"
#include "game/levels/format/LevelReader.h"

#include <set>

namespace Tolvane::Scripts::Levels {

using Json::json;

std::string ChapterTitle(int index) {
    return "Chapter " + std::to_string(index + 1);
}

namespace {

// Appends the level's chest rewards in file order. The list is optional, so a level without one
// keeps an empty ChestRewards.
void ReadRewards(const json& levelJson, const std::string& path, CatalogueLevel& level, ErrorSink& errors) {
    const json* rewards = Json::Array(levelJson, "chestRewards", path, false, errors);
    if (rewards == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < rewards->size(); ++i) {
        std::string rewardPath = Json::Index(Json::Join(path, "chestRewards"), i);
        const json& rewardJson = (*rewards)[i];
        if (!rewardJson.is_object()) {
            errors.Error(rewardPath, "a chest reward must be a JSON object");
            continue;
        }
        Json::RejectUnknownKeys(rewardJson, rewardPath, {"chestType", "count"}, errors);
        ChestRewardDefinition reward;
        if (auto type = Json::String(rewardJson, "chestType", rewardPath, true, errors)) {
            if (auto parsed = ParseChestType(*type)) {
                reward.ChestType = *parsed;
            } else {
                errors.Error(Json::Join(rewardPath, "chestType"), Json::Quoted(*type) +
                                                                      " is not a ChestType (" +
                                                                      std::string(ChestTypeNames()) + ")");
            }
        }
        if (auto count = Json::Integer(rewardJson, "count", rewardPath, true, errors)) {
            // The range is checked on the parsed value before the cast to int, so a huge count is
            // reported and not cut down to a plausible one.
            if (*count < 1 || *count > 1000) {
                errors.Error(Json::Join(rewardPath, "count"), "must be from 1 to 1000");
            } else {
                reward.Count = static_cast<int>(*count);
            }
        }
        // A reward with a bad field is still added, holding the defaults Basic and 1. It never
        // reaches a caller, because the reported error makes ParseCatalogue drop the catalogue.
        level.ChestRewards.push_back(reward);
    }
}

} // namespace

CatalogueReadResult ParseCatalogue(std::string_view text, const std::string& file,
                                   const std::filesystem::path& folder) {
    ErrorSink errors(file);
    CatalogueReadResult result;
    // Each return of this function goes through here, which keeps the rule that a result with
    // errors carries no catalogue. The explicit move is needed because result is captured by
    // reference and would otherwise be copied. Call it once only, as it empties both the sink and
    // the result.
    auto finish = [&]() {
        result.Errors = std::move(errors.Errors());
        if (!result.Errors.empty()) {
            result.Catalogue.reset();
        }
        return std::move(result);
    };
    std::optional<json> root = Json::Parse(text, errors);
    if (!root) {
        return finish();
    }
    if (!root->is_object()) {
        errors.Error("", "the catalogue must hold a JSON object");
        return finish();
    }
    Json::RejectUnknownKeys(*root, "", {"format", "chapters"}, errors);
    if (auto format = Json::Integer(*root, "format", "", true, errors)) {
        // A wrong format number is recorded but reading goes on, so the remaining problems are
        // reported too.
        if (*format != 1) {
            errors.Error("format", "format " + std::to_string(*format) +
                                       " is not supported (this reader knows format 1)");
        }
    }
    CatalogueDefinition catalogue;
    catalogue.SourceFile = file;
    // Declared outside the chapter loop so that a level file repeated in another chapter is caught
    // as well.
    std::set<std::filesystem::path> seen;
    if (const json* chapters = Json::Array(*root, "chapters", "", true, errors)) {
        if (chapters->empty()) {
            errors.Error("chapters", "the catalogue needs at least one chapter");
        }
        for (std::size_t c = 0; c < chapters->size(); ++c) {
            std::string path = Json::Index("chapters", c);
            const json& chapterJson = (*chapters)[c];
            if (!chapterJson.is_object()) {
                errors.Error(path, "a chapter must be a JSON object");
                continue;
            }
            Json::RejectUnknownKeys(chapterJson, path, {"biome", "title", "subtitle", "levels"}, errors);
            CatalogueChapter chapter;
            // The title comes from the position in the JSON list, so the entry at index 2 is
            // "Chapter 3" even if an earlier entry was skipped as invalid. A title in the file is
            // only compared with this one, never stored.
            chapter.Title = ChapterTitle(static_cast<int>(c));
            if (auto biome = Json::String(chapterJson, "biome", path, true, errors)) {
                if (auto parsed = ParseBiomeType(*biome)) {
                    chapter.Biome = *parsed;
                } else {
                    errors.Error(Json::Join(path, "biome"), Json::Quoted(*biome) + " is not a BiomeType (" +
                                                                std::string(BiomeTypeNames()) + ")");
                }
            }
            if (auto title = Json::String(chapterJson, "title", path, false, errors)) {
                if (*title != chapter.Title) {
                    errors.Error(Json::Join(path, "title"), "chapter " + std::to_string(c) + " is titled " +
                                                                Json::Quoted(chapter.Title) + ", not " +
                                                                Json::Quoted(*title));
                }
            }
            if (auto subtitle = Json::String(chapterJson, "subtitle", path, true, errors)) {
                if (subtitle->empty()) {
                    errors.Error(Json::Join(path, "subtitle"), "must not be empty");
                }
                chapter.Subtitle = *subtitle;
            }
            if (const json* levels = Json::Array(chapterJson, "levels", path, true, errors)) {
                if (levels->empty()) {
                    errors.Error(Json::Join(path, "levels"), "a chapter needs at least one level");
                }
                for (std::size_t l = 0; l < levels->size(); ++l) {
                    std::string levelPath = Json::Index(Json::Join(path, "levels"), l);
                    const json& levelJson = (*levels)[l];
                    if (!levelJson.is_object()) {
                        errors.Error(levelPath, "a level entry must be a JSON object");
                        continue;
                    }
                    Json::RejectUnknownKeys(levelJson, levelPath, {"file", "chestRewards"}, errors);
                    CatalogueLevel level;
                    if (auto levelFile = Json::String(levelJson, "file", levelPath, true, errors)) {
                        level.File = *levelFile;
                        // Normalising makes different spellings of a path compare equal in the
                        // set: "a/../b.json" and "b.json" count as the same level. It works on the
                        // text alone and does not resolve symbolic links.
                        level.Path = (folder / *levelFile).lexically_normal();
                        // The order matters: an empty name would resolve to the folder itself, so
                        // it is caught before it enters the set. The insert both records the path
                        // and detects a repeat, so a missing file listed twice is reported first
                        // as missing, then as a duplicate.
                        if (levelFile->empty()) {
                            errors.Error(Json::Join(levelPath, "file"), "must not be empty");
                        } else if (!seen.insert(level.Path).second) {
                            errors.Error(Json::Join(levelPath, "file"),
                                         Json::Quoted(*levelFile) + " is listed more than once");
                        } else if (!std::filesystem::is_regular_file(level.Path)) {
                            errors.Error(Json::Join(levelPath, "file"), Json::Quoted(*levelFile) +
                                                                            " does not exist (looked for " +
                                                                            level.Path.string() + ")");
                        }
                    }
                    ReadRewards(levelJson, levelPath, level, errors);
                    chapter.Levels.push_back(std::move(level));
                }
            }
            catalogue.Chapters.push_back(std::move(chapter));
        }
    }
    // Stored even when errors were found; finish then clears it.
    result.Catalogue = std::move(catalogue);
    return finish();
}

CatalogueReadResult LoadCatalogue(const std::filesystem::path& file) {
    std::string problem;
    std::optional<std::string> text = ReadTextFile(file, &problem);
    if (!text) {
        CatalogueReadResult result;
        // A file that can't be read gives a single error with an empty field path, since the
        // problem lies with the file as a whole.
        result.Errors.push_back({file.string(), "", problem});
        return result;
    }
    // Level paths are resolved against the catalogue's own folder, not the working directory.
    return ParseCatalogue(*text, file.string(), file.parent_path());
}

CatalogueDefinition ReadCatalogueFile(const std::filesystem::path& file) {
    CatalogueReadResult result = LoadCatalogue(file);
    if (!result.Errors.empty()) {
        throw FormatException(std::move(result.Errors));
    }
    // Reached only with an empty error list, which is when the catalogue is set, so the optional
    // can be dereferenced without a further check.
    return std::move(*result.Catalogue);
}

} // namespace Tolvane::Scripts::Levels
