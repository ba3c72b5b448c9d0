/*
 * Draws from weighted lists and fills a platform preset's square block matrix. The calls build on
 * each other: Validate turns weights into ranges, UpdateGrid sizes the matrix, and FillMatrix then
 * picks an object for each element.
 */
#include "game/levels/catalog/AuthoringRecords.h"

namespace Tolvane::Scripts::Levels {

// The returned reference points into entries, so it holds only while that list is unchanged.
const WeightedGridObject& DrawWeighted(const std::vector<WeightedGridObject>& entries,
                                       Engine::Random& random) {
    const std::int32_t sum = Utils::TotalWeight(entries);
    if (entries.empty() || sum <= 0) {
        throw std::invalid_argument("A weighted draw needs at least one entry with a positive weight");
    }
    // Ranges must already be assigned: weights 2 and 3 give [0, 2) and [2, 5), so a draw of 3
    // lands in the second entry.
    if (const WeightedGridObject* entry = Utils::WeightedEntryAt(entries, random.Range(0, sum))) {
        return *entry;
    }
    throw std::logic_error("The weighted ranges do not cover the draw; validate the list first");
}

} // namespace Tolvane::Scripts::Levels

namespace Tolvane::Scripts::Configs {

void PlatformPreset::Validate() {
    if (FillingType == Configs::FillingType::Blocks && !GridObjectList.empty()) {
        Levels::AssignWeightedRanges(GridObjectList);
    }
}

// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
// too.
const Levels::MatrixBlock& PlatformPreset::GetMatrixBlock(int row, int column) const {
    return GridObjectsMatrix.at(static_cast<size_t>(column)).at(static_cast<size_t>(row));
}

void PlatformPreset::UpdateGrid() {
    GridObjectsMatrix.assign(static_cast<size_t>(GridSize),
                             std::vector<Levels::MatrixBlock>(static_cast<size_t>(GridSize)));
}

// Walks the matrix as it stands, so one that UpdateGrid has not yet sized stays empty.
void PlatformPreset::FillMatrix(Engine::Random& random) {
    for (auto& column : GridObjectsMatrix) {
        for (auto& block : column) {
            block.ObjectSide = Enums::ObjectSide::Backward;
            switch (FillingType) {
            case Configs::FillingType::Block:
                block.GridObject = GridObject;
                break;
            case Configs::FillingType::Blocks:
                block.GridObject = GetRandomGridObject(random);
                break;
            case Configs::FillingType::Config:
                if (DecorationConfig == nullptr) {
                    throw std::invalid_argument("PlatformPreset: a Config filling needs a decoration config");
                }
                block.GridObject = DecorationConfig->GetRandomGridObject(random);
                break;
            case Configs::FillingType::None:
                throw std::invalid_argument("PlatformPreset: FillMatrix with filling type None");
            }
        }
    }
}

} // namespace Tolvane::Scripts::Configs
