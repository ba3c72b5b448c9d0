/*
 * Turns the JSON text of a level file into a checked LevelDefinition, or into errors that name the
 * JSON path at fault. ParseLevel reads the fields first, layer by layer and object by object, and
 * mostly carries on after an error so that one run reports many. Rules that compare cells and
 * layers run last, and only if the layers were read without error, so they can rely on valid
 * sizes, positions and kinds. One ErrorSink and one ObjectBudget are shared along this path.
 * LoadLevel and ReadLevelFile put bounded file reading in front of it; the latter throws on
 * errors.
 */
#include "game/levels/format/LevelReader.h"

#include "game/levels/format/JsonFields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Tolvane::Scripts::Levels {

using Json::json;

namespace {

std::string CellText(int layer, int row, int column) {
    return "layer " + std::to_string(layer) + ", row " + std::to_string(row) + ", column " +
           std::to_string(column);
}

std::string LayerCount(std::size_t count) {
    return count == 1 ? "the level has 1 layer" : "the level has " + std::to_string(count) + " layers";
}

// Counts objects against the limits while a level is read, before they are kept.
class ObjectBudget {
public:
    // Clears the counts per cell but keeps the running total, because the object limit covers the
    // whole level. Has to be called before TakeCell, which computes its index from this size.
    void StartLayer(int size) {
        m_perCell.assign(static_cast<std::size_t>(size * size), 0);
        m_size = size;
    }
    int Total() const { return m_total; }
    // Asked before a batch is created, so a list that is too long is refused as a whole. It
    // reserves nothing; the counting is done by TakeCell.
    bool HasRoomFor(std::size_t count) const {
        return static_cast<std::size_t>(m_total) + count <= kMaxObjects;
    }
    // Takes a place in the cell; false when it is full.
    bool TakeCell(int row, int column) {
        // Row and column must already lie inside the current layer, as nothing is checked here.
        // With size 5, row 2 and column 3 use entry 13.
        int& count = m_perCell[static_cast<std::size_t>(row * m_size + column)];
        if (count >= kMaxObjectsPerCell) {
            return false;
        }
        ++count;
        ++m_total;
        return true;
    }

private:
    std::vector<int> m_perCell;
    int m_size = 0;
    int m_total = 0;
};

// Starts an object from its kind's default flags. ReadObject then applies the file's overrides,
// while fill objects keep the defaults. Side, Direction and DropSpeed stay at the struct's own
// values: Forward, Clockwise and 1.
ObjectDefinition MakeObject(const KindInfo& kind, int row, int column) {
    ObjectDefinition object;
    object.Kind = std::string(kind.Name);
    object.Category = kind.Category;
    object.Row = row;
    object.Column = column;
    object.Solid = kind.Solid;
    object.Movable = kind.Movable;
    object.Rotatable = kind.Rotatable;
    object.ApplyTilt = kind.ApplyTilt;
    return object;
}

// Expects Size to be set and Cells to be filled with true, so a layer without "cells" has a cell
// at each position. With size 3, the rows "##.", "###" and ".##" remove the cells at 0,2 and 2,0.
void ReadCells(const json& layerJson, const std::string& path, LayerDefinition& layer, ErrorSink& errors) {
    const json* cells = Json::Array(layerJson, "cells", path, false, errors);
    if (cells == nullptr) {
        return;
    }
    std::string cellsPath = Json::Join(path, "cells");
    // Tested before a row is read because the row number becomes an index into Cells. The length
    // test on each row does the same for columns.
    if (static_cast<int>(cells->size()) != layer.Size) {
        errors.Error(cellsPath, "must hold " + std::to_string(layer.Size) + " rows (the layer's size), not " +
                                    std::to_string(cells->size()));
        return;
    }
    for (std::size_t row = 0; row < cells->size(); ++row) {
        const json& line = (*cells)[row];
        std::string rowPath = Json::Index(cellsPath, row);
        if (!line.is_string()) {
            errors.Error(rowPath, "must be a string of '#' (cell) and '.' (no cell)");
            // Goes on with the next row so that one bad row does not hide another. The skipped row
            // keeps its cells, which spares objects on it a misleading "no cell" error.
            continue;
        }
        std::string text = line.get<std::string>();
        if (static_cast<int>(text.size()) != layer.Size) {
            errors.Error(rowPath, "must hold " + std::to_string(layer.Size) +
                                      " characters (the layer's size), not " + std::to_string(text.size()));
            continue;
        }
        for (int column = 0; column < layer.Size; ++column) {
            char c = text[static_cast<std::size_t>(column)];
            if (c != '#' && c != '.') {
                errors.Error(rowPath, std::string("character '") + c + "' at column " +
                                          std::to_string(column) +
                                          " is neither '#' (cell) nor '.' (no cell)");
                // One message per row is enough; a row of wrong characters would otherwise give
                // one for each column.
                break;
            }
            layer.Cells[static_cast<std::size_t>(static_cast<int>(row) * layer.Size + column)] = c == '#';
        }
    }
}

// Reads one entry of "objects" and appends it only when its fields are valid. Kind, row and column
// are needed by the later checks, so the entry is given up when one of them fails; errors in the
// remaining fields are collected together.
void ReadObject(const json& objectJson, const std::string& path, int layerIndex, LayerDefinition& layer,
                ObjectBudget& budget, ErrorSink& errors) {
    if (!objectJson.is_object()) {
        errors.Error(path, "an object entry must be a JSON object");
        return;
    }
    Json::RejectUnknownKeys(objectJson, path,
                            {"kind", "row", "column", "side", "movable", "solid", "rotatable", "applyTilt",
                             "direction", "dropSpeed"},
                            errors);
    // The count at this point is compared again at the end, to tell whether this entry caused an
    // error. It is needed because an absent optional field and a bad one look the same in the
    // returned value.
    std::size_t before = errors.ErrorCount();
    auto kindName = Json::String(objectJson, "kind", path, true, errors);
    // Row and column, each kept only when it lies inside the layer.
    auto position = [&](const char* key, const char* plural) -> int {
        auto value = Json::Integer(objectJson, key, path, true, errors);
        if (!value) {
            // -1 cannot be a valid row or column, so it stands for "already reported".
            return -1;
        }
        // Compared as a long long, before the cast to int, so a very large number cannot wrap
        // round into the valid range. In a layer of size 5, 4 is accepted and 5 is refused.
        if (*value < 0 || *value >= layer.Size) {
            errors.Error(Json::Join(path, key), std::to_string(*value) + " is outside layer " +
                                                    std::to_string(layerIndex) + " (size " +
                                                    std::to_string(layer.Size) + ": " + plural + " 0 to " +
                                                    std::to_string(layer.Size - 1) + ")");
            return -1;
        }
        return static_cast<int>(*value);
    };
    // Both positions are read before either is tested, so a bad row does not hide a bad column.
    const int row = position("row", "rows");
    const int column = position("column", "columns");
    const KindInfo* kind = nullptr;
    if (kindName) {
        kind = FindKind(*kindName);
        if (kind == nullptr) {
            errors.Error(Json::Join(path, "kind"), Json::Quoted(*kindName) + " is not a grid object class");
        } else if (!kind->Placeable) {
            errors.Error(Json::Join(path, "kind"),
                         Json::Quoted(*kindName) + " is created by its ElevatorObject and cannot be placed");
            // Handled like an unknown kind from here on, so the entry ends after this one message.
            kind = nullptr;
        }
    }
    if (kind == nullptr || row < 0 || column < 0) {
        return;
    }
    // The place is taken before the optional fields are read, so an entry that fails later still
    // counts. The fill object of the cell, if there is one, has used a place already.
    if (!budget.TakeCell(row, column)) {
        errors.Error(path, "the cell at " + CellText(layerIndex, row, column) + " already holds " +
                               std::to_string(kMaxObjectsPerCell) + " objects; a cell holds at most " +
                               std::to_string(kMaxObjectsPerCell));
        return;
    }
    ObjectDefinition object = MakeObject(*kind, row, column);
    object.JsonPath = path;
    // No return here: the remaining fields are still checked, and the raised error count keeps the
    // object out of the layer at the end.
    if (!layer.HasCell(object.Row, object.Column)) {
        errors.Error(path, "stands on " + CellText(layerIndex, object.Row, object.Column) +
                               ", which has no cell (marked '.' in the layer's \"cells\")");
    }
    // Spelling is checked only when the field is a string; a wrong type has been reported by
    // Json::String. An absent side leaves the object facing Forward.
    if (auto side = Json::String(objectJson, "side", path, false, errors)) {
        if (auto parsed = ParseObjectSide(*side)) {
            object.Side = *parsed;
        } else {
            errors.Error(Json::Join(path, "side"), Json::Quoted(*side) + " is not an ObjectSide (" +
                                                       std::string(ObjectSideNames()) + ")");
        }
    }
    // The overrides are independent of each other. A ChestObject with "applyTilt" set to false no
    // longer tilts but stays solid, movable and rotatable.
    if (auto value = Json::Boolean(objectJson, "movable", path, false, errors)) {
        object.Movable = *value;
    }
    if (auto value = Json::Boolean(objectJson, "solid", path, false, errors)) {
        object.Solid = *value;
    }
    if (auto value = Json::Boolean(objectJson, "rotatable", path, false, errors)) {
        object.Rotatable = *value;
    }
    if (auto value = Json::Boolean(objectJson, "applyTilt", path, false, errors)) {
        object.ApplyTilt = *value;
    }
    // Presence is asked before the value is read, so that on any other kind the field is refused
    // whatever its type. Reading it first would report a wrong type on a field that does not
    // belong there at all.
    if (objectJson.contains("direction")) {
        if (kind->Category != KindCategory::Rotator) {
            errors.Error(Json::Join(path, "direction"), "applies only to RotatorObject");
        } else if (auto direction = Json::String(objectJson, "direction", path, false, errors)) {
            if (auto parsed = ParseRotateDirection(*direction)) {
                object.Direction = *parsed;
            } else {
                errors.Error(Json::Join(path, "direction"), Json::Quoted(*direction) +
                                                                " is not a RotateDirection (" +
                                                                std::string(RotateDirectionNames()) + ")");
            }
        }
    }
    if (objectJson.contains("dropSpeed")) {
        if (kind->Category != KindCategory::Hole) {
            errors.Error(Json::Join(path, "dropSpeed"), "applies only to HoleObject");
        } else if (auto speed = Json::Number(objectJson, "dropSpeed", path, false, errors)) {
            // Tested on the double before it is narrowed to float. 0 and negative speeds are
            // refused, and 100 is the highest accepted.
            if (!std::isfinite(*speed) || *speed <= 0.0 || *speed > 100.0) {
                errors.Error(Json::Join(path, "dropSpeed"), "must be greater than 0 and at most 100");
            } else {
                object.DropSpeed = static_cast<float>(*speed);
            }
        }
    }
    // Unknown keys were reported before the count was taken, so they do not keep the object out;
    // the level is refused for them all the same.
    if (errors.ErrorCount() == before) {
        layer.Objects.push_back(std::move(object));
    }
}

// The order of the steps matters. The size fixes the range of rows and columns, the cell pattern
// decides where the fill goes, and the fill must be appended before the listed objects because the
// order of Objects is the order within each cell. Without a valid size nothing else can be
// checked, so the layer ends there.
void ReadLayer(const json& layerJson, const std::string& path, int layerIndex, LayerDefinition& layer,
               ObjectBudget& budget, ErrorSink& errors) {
    if (!layerJson.is_object()) {
        errors.Error(path, "a layer must be a JSON object");
        return;
    }
    Json::RejectUnknownKeys(layerJson, path, {"size", "cells", "fill", "objects"}, errors);
    auto size = Json::Integer(layerJson, "size", path, true, errors);
    if (!size) {
        return;
    }
    // Also bounds the Size * Size products below, which are computed as int.
    if (*size < 1 || *size > kMaxLayerSize) {
        errors.Error(Json::Join(path, "size"), "must be from 1 to " + std::to_string(kMaxLayerSize));
        return;
    }
    layer.Size = static_cast<int>(*size);
    // Starts with a cell at each position; ReadCells then clears those marked '.'.
    layer.Cells.assign(static_cast<std::size_t>(layer.Size * layer.Size), true);
    ReadCells(layerJson, path, layer, errors);
    budget.StartLayer(layer.Size);
    // Reports the total that would have been reached, not the number of excess objects: 90 objects
    // so far and a list of 20 are reported as 110.
    const auto tooMany = [&](const std::string& where, std::size_t more) {
        errors.Error(where, "the level would hold " +
                                std::to_string(static_cast<std::size_t>(budget.Total()) + more) +
                                " objects; a level holds at most " + std::to_string(kMaxObjects));
    };

    if (auto fill = Json::String(layerJson, "fill", path, false, errors)) {
        const KindInfo* kind = FindKind(*fill);
        if (kind == nullptr || !kind->Placeable) {
            errors.Error(Json::Join(path, "fill"),
                         Json::Quoted(*fill) + " is not a grid object class that can be placed");
        } else if (!budget.HasRoomFor(
                       static_cast<std::size_t>(std::count(layer.Cells.begin(), layer.Cells.end(), true)))) {
            // A fill needs one place per existing cell, not per position: a layer of size 4 with
            // two '.' marks needs 14.
            tooMany(Json::Join(path, "fill"),
                    static_cast<std::size_t>(std::count(layer.Cells.begin(), layer.Cells.end(), true)));
        } else {
            layer.Fill = *fill;
            for (int row = 0; row < layer.Size; ++row) {
                for (int column = 0; column < layer.Size; ++column) {
                    // HasCell has to be asked first, because TakeCell counts the object as it
                    // answers and would charge the budget for positions without a cell.
                    if (layer.HasCell(row, column) && budget.TakeCell(row, column)) {
                        ObjectDefinition object = MakeObject(*kind, row, column);
                        object.FromFill = true;
                        // The fill objects of a layer share this path, since one field of the file
                        // placed them. An error about one of them needs its row and column in the
                        // text to be told apart.
                        object.JsonPath = Json::Join(path, "fill");
                        layer.Objects.push_back(std::move(object));
                    }
                }
            }
        }
    }

    if (const json* objects = Json::Array(layerJson, "objects", path, false, errors)) {
        // Counts the entries as they stand, valid or not, before reading one. Too long a list thus
        // gives a single message and none of its objects is built.
        if (!budget.HasRoomFor(objects->size())) {
            tooMany(Json::Join(path, "objects"), objects->size());
            return;
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            ReadObject((*objects)[i], Json::Index(Json::Join(path, "objects"), i), layerIndex, layer, budget,
                       errors);
        }
    }
}

// ---- checks that need the whole level: one function per rule, run in the order of kLevelRules

// A cell holds at most one solid object.
void CheckOneSolidPerCell(const LevelDefinition& level, ErrorSink& errors) {
    for (int l = 0; l < static_cast<int>(level.Layers.size()); ++l) {
        const LayerDefinition& layer = level.Layers[static_cast<std::size_t>(l)];
        for (int row = 0; row < layer.Size; ++row) {
            for (int column = 0; column < layer.Size; ++column) {
                // The solid object that comes first in the cell's list is taken as the rightful
                // one, and each later one gets an error. As the fill comes first, a ChestObject on
                // a cell filled with StoneObject is the one reported. The flag tested is the
                // object's own, so "solid": false in the file lets the chest pass.
                const ObjectDefinition* firstSolid = nullptr;
                for (const ObjectDefinition* object : layer.ObjectsAt(row, column)) {
                    if (!object->Solid) {
                        continue;
                    }
                    if (firstSolid != nullptr) {
                        errors.Error(object->JsonPath, "the cell at " + CellText(l, row, column) +
                                                           " already holds the solid " + firstSolid->Kind +
                                                           " from " + firstSolid->JsonPath +
                                                           "; a cell holds at most one solid object");
                    } else {
                        firstSolid = object;
                    }
                }
            }
        }
    }
}

// The position an elevator lifts into: the cell in front of it, in its own layer.
void ElevatorFront(const ObjectDefinition& elevator, int& row, int& column) {
    // An elevator at row 2, column 1 facing Right lifts into row 2, column 2. The result may lie
    // outside the layer, so callers pass it to HasCell, which answers false for such positions.
    row = elevator.Row;
    column = elevator.Column;
    StepPosition(elevator.Side, 1, row, column);
}

// Every mechanism finds the layers and cells it looks up: pistons, sticky pistons, double pistons
// and belts the layer beneath for support; a hole its shaft and landing one and two layers down
// and the layer beneath the landing; an elevator its front cell, shaft and pull-up cell.
void CheckMechanismsHaveTheirCells(const LevelDefinition& level, ErrorSink& errors) {
    const int layerCount = static_cast<int>(level.Layers.size());
    for (int l = 0; l < layerCount; ++l) {
        const LayerDefinition& layer = level.Layers[static_cast<std::size_t>(l)];
        for (const ObjectDefinition& object : layer.Objects) {
            // Takes the index of the deepest layer the mechanism uses. In a level of 3 layers,
            // index 2 exists and index 3 is an error. The result lets the caller skip cell checks
            // in layers that are not there.
            auto needLayers = [&](int deepest, const std::string& why) {
                if (deepest >= layerCount) {
                    errors.Error(object.JsonPath, "a " + object.Kind + " in layer " + std::to_string(l) +
                                                      " " + why + "; " + LayerCount(level.Layers.size()));
                    return false;
                }
                return true;
            };
            switch (object.Category) {
            case KindCategory::Piston:
            case KindCategory::StickyPiston:
            case KindCategory::DoublePistonFront:
            case KindCategory::Belt:
                // The result is ignored because only the layer has to exist; the cell beneath may
                // be missing, which simply means no support there.
                needLayers(l + 1, "moves objects within its layer and needs layer " + std::to_string(l + 1) +
                                      " beneath it for support");
                break;
            case KindCategory::Hole:
                // A hole in layer 0 drops to layer 2 and needs layer 3 beneath the landing, so the
                // level must have at least four layers.
                if (!needLayers(l + 3, "drops objects to layer " + std::to_string(l + 2) +
                                           " and needs layers " + std::to_string(l + 1) + " to " +
                                           std::to_string(l + 3) + " beneath it")) {
                    break;
                }
                // Shaft and landing are tested separately so that both can be reported. Beneath
                // the landing only the layer is required, not a cell.
                if (!level.HasCell(l + 1, object.Row, object.Column)) {
                    errors.Error(object.JsonPath, "the HoleObject's shaft cell (" +
                                                      CellText(l + 1, object.Row, object.Column) +
                                                      ") does not exist");
                }
                if (!level.HasCell(l + 2, object.Row, object.Column)) {
                    errors.Error(object.JsonPath, "the HoleObject's landing cell (" +
                                                      CellText(l + 2, object.Row, object.Column) +
                                                      ") does not exist");
                }
                break;
            case KindCategory::Elevator: {
                // An elevator in layer 0 uses layers 0 to 2, so three layers are enough; unlike
                // the hole it needs none beneath its lowest cell.
                if (!needLayers(l + 2, "lifts objects from layer " + std::to_string(l + 2) +
                                           " and needs layers " + std::to_string(l + 1) + " and " +
                                           std::to_string(l + 2) + " beneath it")) {
                    break;
                }
                int row = 0;
                int column = 0;
                ElevatorFront(object, row, column);
                // The shaft and the pull-up cell lie straight below the front cell. When that is
                // missing, the side or position is probably wrong, and checking the cells below
                // would only add messages that follow from it.
                if (!layer.HasCell(row, column)) {
                    errors.Error(object.JsonPath, "the ElevatorObject faces " + CellText(l, row, column) +
                                                      ", which has no cell; it lifts objects into that cell");
                    break;
                }
                if (!level.HasCell(l + 1, row, column)) {
                    errors.Error(object.JsonPath, "the ElevatorObject's shaft cell (" +
                                                      CellText(l + 1, row, column) + ") does not exist");
                }
                if (!level.HasCell(l + 2, row, column)) {
                    errors.Error(object.JsonPath, "the ElevatorObject's pull-up cell (" +
                                                      CellText(l + 2, row, column) + ") does not exist");
                }
                break;
            }
            // The remaining kinds need no other layer or cell under this rule.
            default:
                break;
            }
        }
    }
}

// A level can be completed only if it has a target.
void CheckHasATarget(const LevelDefinition& level, ErrorSink& errors) {
    for (const LayerDefinition& layer : level.Layers) {
        for (const ObjectDefinition& object : layer.Objects) {
            if (object.Category == KindCategory::Target) {
                return;
            }
        }
    }
    // Reported on the "layers" field because the missing target belongs to no single object.
    errors.Error("layers", "the level has no TargetObject, so it could never be completed");
}

// The shaft cells that holes and elevators hide (those whose mechanism finds its layers and the
// shaft cell), each with a description of who hides it.
std::map<std::tuple<int, int, int>, std::string> HiddenShafts(const LevelDefinition& level) {
    const int layerCount = static_cast<int>(level.Layers.size());
    // The ordered map makes the messages come out by layer, row and column. When two mechanisms
    // hide the same cell, the one visited later replaces the description, so a cell is listed
    // once.
    std::map<std::tuple<int, int, int>, std::string> shafts;
    for (int l = 0; l < layerCount; ++l) {
        const LayerDefinition& layer = level.Layers[static_cast<std::size_t>(l)];
        for (const ObjectDefinition& object : layer.Objects) {
            // Repeats the conditions of CheckMechanismsHaveTheirCells, because this runs even when
            // that rule has failed. A hole that lacks its layers is already reported and must not
            // cause further errors about objects beneath it.
            if (object.Category == KindCategory::Hole && l + 3 < layerCount &&
                level.HasCell(l + 1, object.Row, object.Column)) {
                shafts[{l + 1, object.Row, object.Column}] = "the HoleObject at " + object.JsonPath;
            } else if (object.Category == KindCategory::Elevator && l + 2 < layerCount) {
                int row = 0;
                int column = 0;
                ElevatorFront(object, row, column);
                // Both the front cell and the shaft cell have to exist, as the shaft lies one
                // layer beneath the front cell and not beneath the elevator itself.
                if (layer.HasCell(row, column) && level.HasCell(l + 1, row, column)) {
                    shafts[{l + 1, row, column}] = "the ElevatorObject at " + object.JsonPath;
                }
            }
        }
    }
    return shafts;
}

// Only plain blocks stand in a hidden shaft.
void CheckOnlyPlainBlocksInShafts(const LevelDefinition& level, ErrorSink& errors) {
    for (const auto& [position, who] : HiddenShafts(level)) {
        auto [l, row, column] = position;
        for (const ObjectDefinition* object :
             level.Layers[static_cast<std::size_t>(l)].ObjectsAt(row, column)) {
            // Goes by category, so a plain block from the fill may stay in the shaft, while a
            // chest or a mechanism there is reported.
            if (object->Category != KindCategory::PlainBlock) {
                errors.Error(object->JsonPath, "stands at " + CellText(l, row, column) +
                                                   ", the shaft beneath " + who +
                                                   ", which is hidden; only plain blocks may stand there");
            }
        }
    }
}

// A double piston back part that no front part links to does nothing (a warning).
void CheckDoublePistonBacksAreLinked(const LevelDefinition& level, ErrorSink& errors) {
    for (const LayerDefinition& layer : level.Layers) {
        for (const ObjectDefinition& object : layer.Objects) {
            if (object.Category != KindCategory::DoublePistonBack) {
                continue;
            }
            bool linked = false;
            std::vector<const ObjectDefinition*> here = layer.ObjectsAt(object.Row, object.Column);
            // Compares addresses: ObjectsAt returns pointers into this same list, so equality
            // means that the back part itself comes first in its cell. In a layer with a fill the
            // fill object precedes it, and the back part then counts as unlinked.
            if (!here.empty() && here.front() == &object) {
                for (int side = 0; side < 4 && !linked; ++side) {
                    // A front part one step away, facing away from this cell, links to it.
                    int row = object.Row;
                    int column = object.Column;
                    StepPosition(SideFromIndex(side), 1, row, column);
                    if (!layer.HasCell(row, column)) {
                        continue;
                    }
                    for (const ObjectDefinition* front : layer.ObjectsAt(row, column)) {
                        // The front must face the same way as the step that led to it. For a back
                        // part at row 2, column 2, a front at row 2, column 3 links when it faces
                        // Right; facing Left, towards the back part, it does not.
                        if (front->Category == KindCategory::DoublePistonFront &&
                            front->Side == SideFromIndex(side)) {
                            linked = true;
                        }
                    }
                }
            }
            if (!linked) {
                // Only a warning, so the level is still accepted.
                errors.Warning(
                    object.JsonPath,
                    "no DoublePistonFrontObject links to this back part (the front stands next to it "
                    "facing away, and the back part must be first in its cell): tapping it does nothing");
            }
        }
    }
}

// Belts form no closed loop: objects on one would never come to rest. Each
// belt carries to the belts of the cell it faces; the belts of a cell are found
// through a table, and the search is an explicit depth-first walk, so the check
// takes time in proportion to the number of belts and no stack depth.
void CheckNoClosedBeltLoops(const LevelDefinition& level, ErrorSink& errors) {
    struct BeltNode {
        const ObjectDefinition* Object;
        int Layer;
    };
    std::vector<BeltNode> belts;
    // Maps a cell to indices into belts. Indices stay valid while the vector grows, which pointers
    // to its elements would not.
    std::unordered_map<long long, std::vector<std::size_t>> beltsAt;
    const auto key = [](int l, int row, int column) {
        // Packs layer, row and column into one number: layer 1, row 2, column 3 give 1050627. Keys
        // stay distinct while layers are smaller than 1024 on a side; a step off the edge to
        // column -1 then lands on a key that no belt uses.
        return (static_cast<long long>(l) * 1024 + row) * 1024 + column;
    };
    for (int l = 0; l < static_cast<int>(level.Layers.size()); ++l) {
        for (const ObjectDefinition& object : level.Layers[static_cast<std::size_t>(l)].Objects) {
            if (object.Category == KindCategory::Belt) {
                beltsAt[key(l, object.Row, object.Column)].push_back(belts.size());
                belts.push_back({&object, l});
            }
        }
    }
    // Gives next() something lasting to refer to when the faced cell holds no belt, so that it can
    // return a reference in both cases without copying the list.
    static const std::vector<std::size_t> kNone;
    // The belts that belt i hands its objects to. There can be several, since a cell may hold more
    // than one belt, and the search must follow each of them.
    const auto next = [&](std::size_t i) -> const std::vector<std::size_t>& {
        int row = belts[i].Object->Row;
        int column = belts[i].Object->Column;
        StepPosition(belts[i].Object->Side, 1, row, column);
        auto it = beltsAt.find(key(belts[i].Layer, row, column));
        return it == beltsAt.end() ? kNone : it->second;
    };
    std::vector<int> colour(belts.size(), 0);              // 0 unvisited, 1 on the path, 2 done
    std::vector<std::pair<std::size_t, std::size_t>> path; // belt, next successor to look at
    bool loopReported = false;
    for (std::size_t start = 0; start < belts.size() && !loopReported; ++start) {
        // Already reached from an earlier start, and no loop was found through it.
        if (colour[start] != 0) {
            continue;
        }
        colour[start] = 1;
        path.push_back({start, 0});
        while (!path.empty() && !loopReported) {
            // The references lead into path, so the position has to be advanced before push_back,
            // which may move the elements. They are not used again after that and are bound anew
            // on the next turn.
            auto& [belt, position] = path.back();
            const std::vector<std::size_t>& successors = next(belt);
            if (position >= successors.size()) {
                // Everything reachable from this belt has been looked at without finding a loop,
                // so the walk need not enter it again.
                colour[belt] = 2;
                path.pop_back();
                continue;
            }
            const std::size_t j = successors[position++];
            // The successor is still on the current path, so the path from it back to it is
            // closed. With belts at columns 0 and 1 of a row, facing Right and Left, the walk goes
            // from 0 to 1 and meets 0 again. A successor that is done only means that two chains
            // join.
            if (colour[j] == 1) {
                // Ends both loops, so a level with several closed loops gets a message for the
                // first one found only.
                loopReported = true;
                errors.Error(belts[j].Object->JsonPath, "this BeltObject is part of a closed loop of belts: "
                                                        "objects on it would never come to rest");
            } else if (colour[j] == 0) {
                colour[j] = 1;
                path.push_back({j, 0});
            }
        }
    }
}

// The whole-level rules, in the order their messages are reported.
using LevelRule = void (*)(const LevelDefinition& level, ErrorSink& errors);
// A rule added here must cope with levels that break the others, because a failed rule does not
// stop those after it.
constexpr LevelRule kLevelRules[] = {
    CheckOneSolidPerCell,         CheckMechanismsHaveTheirCells,   CheckHasATarget,
    CheckOnlyPlainBlocksInShafts, CheckDoublePistonBacksAreLinked, CheckNoClosedBeltLoops,
};

void CheckLevel(const LevelDefinition& level, ErrorSink& errors) {
    for (LevelRule rule : kLevelRules) {
        rule(level, errors);
    }
}

} // namespace

// Reads the whole file into memory, or returns nullopt and puts the reason into *problem, which
// may be null. The reason leaves out the file name, since the caller adds it.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* problem) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (problem != nullptr) {
            *problem = std::move(reason);
        }
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Closes the descriptor on each way out from here on, early returns and exceptions from the
    // string included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file examined is the one that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        const char* what = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "not a file";
        return fail(std::string("is not a regular file (") + what + ")");
    }
    const std::string tooLarge =
        "is larger than " + std::to_string(kMaxFileBytes) + " bytes, the limit of a level or catalogue file";
    // Refuses a large file before memory is set aside for it. The reported size is only a first
    // guess, and the loop below checks what really arrives.
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        return fail(tooLarge);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before data arrived; this is no failure, so it is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        // The end of the file decides, not the size reported earlier, so a file that has shrunk or
        // grown is still read to its end.
        if (got == 0) {
            return text;
        }
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
            return fail(tooLarge);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The file name is used only for messages and SourceFile; nothing is opened here. The result holds
// either a level or at least one error, and warnings may accompany both.
LevelReadResult ParseLevel(std::string_view text, const std::string& file) {
    ErrorSink errors(file);
    LevelReadResult result;
    // The common way out. It moves the collected messages into the result and drops the level if
    // there was an error, so a caller never receives one that broke a rule. The sink is emptied by
    // this, so nothing may be reported afterwards.
    auto finish = [&]() {
        result.Errors = std::move(errors.Errors());
        result.Warnings = std::move(errors.Warnings());
        if (!result.Errors.empty()) {
            result.Level.reset();
        }
        return std::move(result);
    };

    std::optional<json> root = Json::Parse(text, errors);
    if (!root) {
        return finish();
    }
    if (!root->is_object()) {
        errors.Error("", "a level file must hold a JSON object");
        return finish();
    }
    Json::RejectUnknownKeys(*root, "", {"format", "name", "biome", "layers", "solution"}, errors);

    LevelDefinition level;
    level.SourceFile = file;
    if (auto format = Json::Integer(*root, "format", "", true, errors)) {
        // A different format number is reported, but reading goes on, so the other faults measured
        // against format 1 are listed too.
        if (*format != 1) {
            errors.Error("format", "format " + std::to_string(*format) +
                                       " is not supported (this reader knows format 1)");
        }
    }
    if (auto name = Json::String(*root, "name", "", true, errors)) {
        if (name->empty()) {
            errors.Error("name", "must not be empty");
        }
        level.Name = *name;
    }
    if (auto biome = Json::String(*root, "biome", "", true, errors)) {
        if (auto parsed = ParseBiomeType(*biome)) {
            level.Biome = *parsed;
        } else {
            errors.Error("biome", Json::Quoted(*biome) + " is not a BiomeType (" +
                                      std::string(BiomeTypeNames()) + ")");
        }
    }
    if (const json* layers = Json::Array(*root, "layers", "", true, errors)) {
        if (layers->empty()) {
            errors.Error("layers", "a level needs at least one layer");
        }
        if (layers->size() > static_cast<std::size_t>(kMaxLayers)) {
            errors.Error("layers",
                         LayerCount(layers->size()) + "; a level has at most " + std::to_string(kMaxLayers));
            // Stops before reading the layers, so an overlong list costs one message and no
            // further work.
            return finish();
        }
        // One budget for all layers, since its total runs across them.
        ObjectBudget budget;
        for (std::size_t i = 0; i < layers->size(); ++i) {
            LayerDefinition layer;
            ReadLayer((*layers)[i], Json::Index("layers", i), static_cast<int>(i), layer, budget, errors);
            // Appended even when reading it failed, so that positions in Layers keep matching the
            // indices in the file.
            level.Layers.push_back(std::move(layer));
        }
    }
    // The solution and the whole-level rules look up cells and need complete layers. Running them
    // on a partly read level would report faults that only follow from the earlier ones.
    if (errors.HasErrors()) {
        return finish();
    }

    if (const json* solution = Json::Array(*root, "solution", "", false, errors)) {
        if (solution->size() > static_cast<std::size_t>(kMaxSolutionTaps)) {
            errors.Error("solution", "holds " + std::to_string(solution->size()) + " taps; at most " +
                                         std::to_string(kMaxSolutionTaps));
            return finish();
        }
        std::vector<TapPosition> taps;
        for (std::size_t i = 0; i < solution->size(); ++i) {
            const json& entry = (*solution)[i];
            std::string path = Json::Index("solution", i);
            std::optional<TapPosition> tap;
            // An entry that is not a string leaves tap empty and gets the same message as a badly
            // written one.
            if (entry.is_string()) {
                tap = ParseTapPosition(entry.get<std::string>());
            }
            if (!tap) {
                errors.Error(path, "a tap is written \"layer:row:column\", e.g. \"0:2:1\"");
            } else if (!level.HasCell(tap->Layer, tap->Row, tap->Column)) {
                // Checks only that the cell exists. Whether something there can be tapped, and
                // whether the taps complete the level, is not examined here.
                errors.Error(path,
                             "taps " + CellText(tap->Layer, tap->Row, tap->Column) + ", which has no cell");
            } else {
                taps.push_back(*tap);
            }
        }
        // An empty list in the file gives a Solution that is present but holds no taps, which
        // differs from a file without the field.
        level.Solution = std::move(taps);
    }

    // Runs even if taps were refused above, so their errors and those of the level rules appear
    // together.
    CheckLevel(level, errors);
    result.Level = std::move(level);
    return finish();
}

// Reports a file that cannot be read in the same form as a fault in its content, with an empty
// path for the file as a whole, so callers handle one kind of result.
LevelReadResult LoadLevel(const std::filesystem::path& file) {
    std::string problem;
    std::optional<std::string> text = ReadTextFile(file, &problem);
    if (!text) {
        LevelReadResult result;
        result.Errors.push_back({file.string(), "", problem});
        return result;
    }
    return ParseLevel(*text, file.string());
}

// For callers that prefer an exception. The exception carries the full list of errors, while
// warnings are dropped on both ways out.
LevelDefinition ReadLevelFile(const std::filesystem::path& file) {
    LevelReadResult result = LoadLevel(file);
    if (!result.Errors.empty()) {
        throw FormatException(std::move(result.Errors));
    }
    // The level is present here, because ParseLevel leaves it out only when it has recorded an
    // error.
    return std::move(*result.Level);
}

} // namespace Tolvane::Scripts::Levels
