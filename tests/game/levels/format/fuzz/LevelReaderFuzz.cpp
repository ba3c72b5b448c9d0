// libFuzzer target for the level reader: whatever bytes a level file holds,
// reading must end with either a level or errors (never both, never neither),
// every error must carry the file and a reason, and an accepted level must lie
// within the limits the reader promises.

#include "game/levels/format/LevelReader.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

using namespace Tolvane::Scripts::Levels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const LevelReadResult result = ParseLevel(text, "fuzz.json");
    if (result.Level.has_value() == !result.Errors.empty()) {
        std::abort();
    }
    for (const FormatError& error : result.Errors) {
        if (error.File != "fuzz.json" || error.Reason.empty() || error.Message().empty()) {
            std::abort();
        }
    }
    if (!result.Level) {
        return 0;
    }
    const LevelDefinition& level = *result.Level;
    if (level.Layers.empty() || level.Layers.size() > static_cast<std::size_t>(kMaxLayers)) {
        std::abort();
    }
    std::size_t objects = 0;
    std::map<std::tuple<std::size_t, int, int>, int> perCell;
    for (std::size_t l = 0; l < level.Layers.size(); ++l) {
        const LayerDefinition& layer = level.Layers[l];
        if (layer.Size < 1 || layer.Size > kMaxLayerSize) {
            std::abort();
        }
        for (const ObjectDefinition& object : layer.Objects) {
            if (object.Row < 0 || object.Row >= layer.Size || object.Column < 0 ||
                object.Column >= layer.Size || !layer.HasCell(object.Row, object.Column) ||
                ++perCell[{l, object.Row, object.Column}] > kMaxObjectsPerCell) {
                std::abort();
            }
        }
        objects += layer.Objects.size();
    }
    if (objects > static_cast<std::size_t>(kMaxObjects)) {
        std::abort();
    }
    if (level.Solution) {
        for (const TapPosition& tap : *level.Solution) {
            if (!level.HasCell(tap.Layer, tap.Row, tap.Column)) {
                std::abort();
            }
        }
    }
    return 0;
}
