// Reader of the level catalogue, content/levels/catalogue.json.
//
// Format 1 (JSON object):
//   "format"    1 (required)
//   "chapters"  non-empty list in play order. Each chapter:
//      "biome"     BiomeType member name (required)
//      "title"     optional; a chapter's title is "Chapter N" with N its position from 1, and a title
//                  given here must read exactly so
//      "subtitle"  shown under the title (required, non-empty)
//      "levels"    non-empty list in play order. Each level:
//         "file"          level file, relative to the catalogue's folder (required)
//         "chestRewards"  optional list of { "chestType": "Basic" | "Golden", "count": >= 1 }: the
//                         chests paid the first time the level is completed, in order
// A level file may be listed only once.
#pragma once

#include "game/levels/format/FormatError.h"
#include "game/levels/format/GridKinds.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Levels {

struct ChestRewardDefinition {
    Levels::ChestType ChestType = Levels::ChestType::Basic;
    int Count = 1;
};

struct CatalogueLevel {
    std::string File;           // as written in the catalogue
    std::filesystem::path Path; // resolved against the catalogue's folder
    std::vector<ChestRewardDefinition> ChestRewards;
};

struct CatalogueChapter {
    BiomeType Biome = BiomeType::Plains;
    std::string Title; // "Chapter N"
    std::string Subtitle;
    std::vector<CatalogueLevel> Levels;
};

struct CatalogueDefinition {
    std::vector<CatalogueChapter> Chapters;
    std::string SourceFile;
};

struct CatalogueReadResult {
    std::optional<CatalogueDefinition> Catalogue; // set exactly when Errors is empty
    std::vector<FormatError> Errors;
};

// The title of chapter `index` (zero-based): "Chapter {index + 1}".
std::string ChapterTitle(int index);

// `folder` is where relative level paths start; `file` names the source in messages.
CatalogueReadResult ParseCatalogue(std::string_view text, const std::string& file,
                                   const std::filesystem::path& folder);
CatalogueReadResult LoadCatalogue(const std::filesystem::path& file);
// Throws FormatException.
CatalogueDefinition ReadCatalogueFile(const std::filesystem::path& file);

} // namespace Tolvane::Scripts::Levels
