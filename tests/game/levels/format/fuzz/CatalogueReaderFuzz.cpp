// libFuzzer target for the catalogue reader: whatever bytes a catalogue holds,
// reading must end with either a catalogue or errors (never both, never
// neither), every error must carry the file and a reason, and an accepted
// catalogue must hold chapters with their titles and levels resolved against
// the catalogue's folder, each level file listed once.

#include "game/levels/format/Catalogue.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

using namespace Tolvane::Scripts::Levels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::filesystem::path folder = "/nonexistent/levels";
    const CatalogueReadResult result = ParseCatalogue(text, "catalogue.json", folder);
    if (result.Catalogue.has_value() == !result.Errors.empty()) {
        std::abort();
    }
    for (const FormatError& error : result.Errors) {
        if (error.File != "catalogue.json" || error.Reason.empty() || error.Message().empty()) {
            std::abort();
        }
    }
    if (!result.Catalogue) {
        return 0;
    }
    std::set<std::filesystem::path> files;
    const auto& chapters = result.Catalogue->Chapters;
    if (chapters.empty()) {
        std::abort();
    }
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        if (chapters[c].Title != ChapterTitle(static_cast<int>(c)) || chapters[c].Levels.empty()) {
            std::abort();
        }
        for (const CatalogueLevel& level : chapters[c].Levels) {
            if (!files.insert(level.Path).second) {
                std::abort();
            }
            for (const ChestRewardDefinition& reward : level.ChestRewards) {
                if (reward.Count < 1) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
