/*
 * Checks how level text is read into layers and objects, and how faulty text or unsuitable files
 * are refused. Most faulty cases are made by changing one detail of a valid level, or by putting
 * objects on a small generated one, so that the expected error can be tied to one JSON path.
 * Further tests cover stored solutions, warnings, tap positions and the exception thrown for an
 * unreadable file. The last part builds levels at and just beyond the size limits, and prepares
 * special files on disk, to compare complete error messages.
 */
#include "game/levels/format/LevelReader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tolvane::Scripts::Levels {
namespace {

// A small valid level; the broken cases below each change one thing in it.
const std::string kValid = R"({ "format": 1, "name": "First Push", "biome": "Plains",
  "layers": [
    { "size": 5,
      "cells": ["#####","#####","#####","#####","####."],
      "objects": [
        { "kind": "PistonObject", "row": 2, "column": 0, "side": "Right" },
        { "kind": "ChestObject", "row": 2, "column": 1 },
        { "kind": "TargetObject", "row": 2, "column": 3 },
        { "kind": "RotatorObject", "row": 0, "column": 0, "side": "Backward", "direction": "Anticlockwise" },
        { "kind": "StoneObject", "row": 3, "column": 3, "movable": false, "applyTilt": true } ] },
    { "size": 5, "fill": "GrassObject" } ] })";

// Changes the first occurrence alone, so the searched text must be long enough to pick the right
// place. If it is absent the check fails, since otherwise the case would quietly test the
// unchanged level.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(LevelReader, ReadsObjectsWithDefaultsOverridesAndFill) {
    LevelReadResult result = ParseLevel(kValid, "first.json");
    ASSERT_TRUE(result.Errors.empty()) << result.Errors[0].Message();
    // The empty error list asserted above goes with a filled Level, so the optional can be
    // dereferenced.
    const LevelDefinition& level = *result.Level;
    EXPECT_EQ(level.Name, "First Push");
    EXPECT_EQ(level.Biome, BiomeType::Plains);
    ASSERT_EQ(level.Layers.size(), 2u);
    // The fifth row is "####.": the dot leaves out the cell at column 4, while column 3 is
    // present.
    EXPECT_FALSE(level.Layers[0].HasCell(4, 4));
    EXPECT_TRUE(level.Layers[0].HasCell(4, 3));

    const auto& objects = level.Layers[0].Objects;
    ASSERT_EQ(objects.size(), 5u);
    // Objects keep their order in the file, so index 0 is the piston and index 4 the stone. The
    // checks below mix values given in the text with defaults that depend on the kind.
    EXPECT_EQ(objects[0].Side, ObjectSide::Right);
    EXPECT_FALSE(objects[0].Movable); // pistons stay put
    EXPECT_TRUE(objects[0].Rotatable);
    EXPECT_TRUE(objects[1].ApplyTilt); // chests tilt
    // The target names no side, so Forward is the default.
    EXPECT_EQ(objects[2].Side, ObjectSide::Forward);
    // Being not solid is what lets a target share a cell with a solid object.
    EXPECT_FALSE(objects[2].Solid);
    EXPECT_EQ(objects[3].Direction, RotateDirection::Anticlockwise);
    // The stone's text sets both flags explicitly, and these values replace the defaults of its
    // kind.
    EXPECT_FALSE(objects[4].Movable);
    EXPECT_TRUE(objects[4].ApplyTilt);
    // Each object remembers where it stood in the text, which lets later errors and warnings point
    // to it.
    EXPECT_EQ(objects[4].JsonPath, "layers[0].objects[4]");

    // The fill puts one object first in every cell.
    const LayerDefinition& ground = level.Layers[1];
    // A layer of size 5 has 5 x 5 cells, and the fill puts an object in each of the 25.
    ASSERT_EQ(ground.Objects.size(), 25u);
    EXPECT_EQ(ground.ObjectsAt(4, 4).size(), 1u);
    EXPECT_TRUE(ground.ObjectsAt(4, 4)[0]->FromFill);
    EXPECT_EQ(ground.ObjectsAt(4, 4)[0]->Kind, "GrassObject");
}

TEST(LevelReader, FillComesFirstInItsCellAndObjectsFollowInFileOrder) {
    std::string text = R"({ "format": 1, "name": "Order", "biome": "Snow", "layers": [
      { "size": 2, "fill": "SnowObject", "objects": [
          { "kind": "TargetObject", "row": 1, "column": 1 },
          { "kind": "BeltObject", "row": 1, "column": 1, "side": "Left" } ] },
      { "size": 2, "fill": "StoneObject" } ] })";
    LevelReadResult result = ParseLevel(text, "order.json");
    ASSERT_TRUE(result.Errors.empty()) << result.Errors[0].Message();
    // The cell at row 1, column 1 holds three objects: the solid fill, then the target and the
    // belt, neither of which is solid.
    auto list = result.Level->Layers[0].ObjectsAt(1, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Kind, "SnowObject");
    EXPECT_EQ(list[1]->Kind, "TargetObject");
    EXPECT_EQ(list[2]->Kind, "BeltObject");
}

TEST(LevelReader, ReadsStoredSolution) {
    std::string text =
        Replace(kValid, R"("biome": "Plains",)", R"("biome": "Plains", "solution": ["0:2:0", "0:0:0"],)");
    LevelReadResult result = ParseLevel(text, "first.json");
    ASSERT_TRUE(result.Errors.empty()) << result.Errors[0].Message();
    ASSERT_TRUE(result.Level->Solution.has_value());
    // The order of the taps is compared too, because a solution is a sequence.
    EXPECT_EQ(*result.Level->Solution, (std::vector<TapPosition>{{0, 2, 0}, {0, 0, 0}}));
}

struct BrokenCase {
    const char* Name;
    // The complete level text, followed by the exact JSON path of the expected error. The path is
    // empty when the fault concerns the document as a whole.
    std::string Text;
    std::string Path;
    std::string Reason; // a part of the reason
};
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.Name;
}

class BrokenLevel : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsRejectedWithPathAndReason) {
    const BrokenCase& c = GetParam();
    LevelReadResult result = ParseLevel(c.Text, "broken.json");
    EXPECT_FALSE(result.Level.has_value());
    // An empty list would make the search below fail without showing any message, so it is caught
    // separately.
    ASSERT_FALSE(result.Errors.empty());
    bool found = false;
    std::string all;
    for (const FormatError& error : result.Errors) {
        // Errors beside the expected one are allowed, but each must carry the file name passed to
        // ParseLevel.
        EXPECT_EQ(error.File, "broken.json");
        all += error.Message() + "\n";
        // The path has to match completely; the reason may be part of a longer sentence.
        found = found || (error.Path == c.Path && error.Reason.find(c.Reason) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected " << c.Path << ": ..." << c.Reason << "...\ngot:\n" << all;
}

// Fills a whole layer with stone, so each of its cells can support what stands above.
const std::string kGround = R"({ "size": 5, "fill": "StoneObject" })";

// Puts the given objects on a top layer of size 5 above the wanted number of stone layers. The
// target comes first, so a case's own objects start at objects[1], and it occupies row 4, column
// 4. With extraGroundLayers at 2 the level has three layers in all.
std::string WithTopObjects(const std::string& objects, int extraGroundLayers = 1) {
    std::string layers = R"({ "size": 5, "objects": [ { "kind": "TargetObject", "row": 4, "column": 4 })" +
                         (objects.empty() ? "" : ", " + objects) + " ] }";
    for (int i = 0; i < extraGroundLayers; ++i) {
        layers += ", " + kGround;
    }
    return R"({ "format": 1, "name": "Broken", "biome": "Plains", "layers": [ )" + layers + " ] }";
}

// The numbers in a case follow from its level. HoleWithoutDeepLayers has two ground layers, so
// layers 0 to 2 exist, while a hole needs 1 to 3 beneath it. ElevatorFacingOutside stands in row 0
// with the default side Forward, which leads to row -1. BeltLoop goes from (0,0) right to (0,1),
// backward to (1,1), left to (1,0) and forward to (0,0) again; the error is tied to the first
// belt, objects[1]. OnMissingCell moves the stone onto the cell left out by the dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    testing::Values(
        BrokenCase{"Syntax", R"({ "format": 1, "name": )", "", "invalid JSON at line 1"},
        BrokenCase{"NotAnObject", "[1, 2]", "", "must hold a JSON object"},
        BrokenCase{"UnknownRootField", Replace(kValid, R"("format": 1)", R"("format": 1, "autor": "me")"),
                   "autor", "unknown field"},
        BrokenCase{"WrongFormat", Replace(kValid, R"("format": 1)", R"("format": 2)"), "format",
                   "not supported"},
        BrokenCase{"MissingName", Replace(kValid, R"("name": "First Push",)", ""), "name",
                   "missing required field"},
        BrokenCase{"BadBiome", Replace(kValid, R"("Plains")", R"("Jungle")"), "biome", "not a BiomeType"},
        BrokenCase{"NoLayers", Replace(kValid, R"("layers": [)", R"("layerz": [)"), "layers",
                   "missing required"},
        BrokenCase{"SizeNotInteger", Replace(kValid, R"("size": 5, "fill")", R"("size": "5", "fill")"),
                   "layers[1].size", "must be an integer"},
        BrokenCase{"SizeTooLarge", Replace(kValid, R"("size": 5, "fill")", R"("size": 40, "fill")"),
                   "layers[1].size", "must be from 1 to 16"},
        BrokenCase{"CellsWrongRowCount", Replace(kValid, R"(,"####.")", ""), "layers[0].cells",
                   "must hold 5 rows"},
        BrokenCase{"CellsWrongCharacter", Replace(kValid, R"("####.")", R"("###x.")"), "layers[0].cells[4]",
                   "character 'x'"},
        BrokenCase{"UnknownKind", Replace(kValid, R"("kind": "ChestObject")", R"("kind": "CrateObject")"),
                   "layers[0].objects[1].kind", "not a grid object class"},
        BrokenCase{"PullupPlaced", Replace(kValid, R"("kind": "ChestObject")", R"("kind": "PullupObject")"),
                   "layers[0].objects[1].kind", "created by its ElevatorObject"},
        BrokenCase{"BadSide", Replace(kValid, R"("side": "Right")", R"("side": "Up")"),
                   "layers[0].objects[0].side", "not an ObjectSide (Forward, Right, Backward, Left)"},
        BrokenCase{"BadFlag", Replace(kValid, R"("movable": false)", R"("movable": "no")"),
                   "layers[0].objects[4].movable", "must be true or false"},
        BrokenCase{"UnknownObjectField", Replace(kValid, R"("movable": false)", R"("moveable": false)"),
                   "layers[0].objects[4].moveable", "unknown field"},
        BrokenCase{"DirectionOnPiston",
                   Replace(kValid, R"("side": "Right" })", R"("side": "Right", "direction": "Clockwise" })"),
                   "layers[0].objects[0].direction", "applies only to RotatorObject"},
        BrokenCase{"BadDirection", Replace(kValid, R"("Anticlockwise")", R"("Widdershins")"),
                   "layers[0].objects[3].direction", "not a RotateDirection"},
        BrokenCase{"RowOutside", Replace(kValid, R"("row": 2, "column": 3)", R"("row": 5, "column": 3)"),
                   "layers[0].objects[2].row", "outside layer 0 (size 5"},
        BrokenCase{"ColumnNegative", Replace(kValid, R"("row": 2, "column": 3)", R"("row": 2, "column": -1)"),
                   "layers[0].objects[2].column", "outside layer 0"},
        BrokenCase{"OnMissingCell", Replace(kValid, R"("row": 3, "column": 3)", R"("row": 4, "column": 4)"),
                   "layers[0].objects[4]", "has no cell"},
        BrokenCase{"TwoSolidsInACell",
                   Replace(kValid, R"("row": 3, "column": 3)", R"("row": 2, "column": 1)"),
                   "layers[0].objects[4]", "already holds the solid ChestObject from layers[0].objects[1]"},
        BrokenCase{
            "SolidOnFill",
            Replace(
                kValid, R"({ "size": 5, "fill": "GrassObject" })",
                R"({ "size": 5, "fill": "GrassObject", "objects": [ { "kind": "PotObject", "row": 0, "column": 0 } ] })"),
            "layers[1].objects[0]", "already holds the solid GrassObject from layers[1].fill"},
        BrokenCase{"NoTarget", Replace(kValid, R"("kind": "TargetObject")", R"("kind": "BeltObject")"),
                   "layers", "no TargetObject"},
        BrokenCase{"PistonOnBottomLayer",
                   R"({ "format": 1, "name": "B", "biome": "Plains", "layers": [ { "size": 3, "objects": [
                        { "kind": "TargetObject", "row": 0, "column": 0 },
                        { "kind": "PistonObject", "row": 1, "column": 1 } ] } ] })",
                   "layers[0].objects[1]", "needs layer 1 beneath it for support; the level has 1 layer"},
        BrokenCase{"HoleWithoutDeepLayers",
                   WithTopObjects(R"({ "kind": "HoleObject", "row": 1, "column": 1 })", 2),
                   "layers[0].objects[1]", "needs layers 1 to 3 beneath it; the level has 3 layers"},
        BrokenCase{"BadDropSpeed",
                   WithTopObjects(R"({ "kind": "HoleObject", "row": 1, "column": 1, "dropSpeed": 0 })", 3),
                   "layers[0].objects[1].dropSpeed", "greater than 0"},
        BrokenCase{"DropSpeedOnBelt",
                   WithTopObjects(R"({ "kind": "BeltObject", "row": 1, "column": 1, "dropSpeed": 2 })", 1),
                   "layers[0].objects[1].dropSpeed", "applies only to HoleObject"},
        BrokenCase{"ElevatorWithoutPullupLayer",
                   WithTopObjects(R"({ "kind": "ElevatorObject", "row": 1, "column": 1 })", 1),
                   "layers[0].objects[1]", "needs layers 1 and 2 beneath it; the level has 2 layers"},
        BrokenCase{"ElevatorFacingOutside",
                   WithTopObjects(R"({ "kind": "ElevatorObject", "row": 0, "column": 1 })", 3),
                   "layers[0].objects[1]", "faces layer 0, row -1, column 1, which has no cell"},
        BrokenCase{"MechanismInShaft",
                   R"({ "format": 1, "name": "S", "biome": "Plains", "layers": [
                        { "size": 3, "objects": [ { "kind": "TargetObject", "row": 0, "column": 0 },
                                                  { "kind": "HoleObject", "row": 1, "column": 1 } ] },
                        { "size": 3, "fill": "StoneObject", "objects": [ { "kind": "TargetObject", "row": 1, "column": 1 } ] },
                        { "size": 3 }, { "size": 3, "fill": "StoneObject" } ] })",
                   "layers[1].objects[0]",
                   "the shaft beneath the HoleObject at layers[0].objects[1], which is hidden"},
        BrokenCase{"BeltLoop",
                   WithTopObjects(R"({ "kind": "BeltObject", "row": 0, "column": 0, "side": "Right" },
                                     { "kind": "BeltObject", "row": 0, "column": 1, "side": "Backward" },
                                     { "kind": "BeltObject", "row": 1, "column": 1, "side": "Left" },
                                     { "kind": "BeltObject", "row": 1, "column": 0, "side": "Forward" })"),
                   "layers[0].objects[1]", "closed loop of belts"},
        BrokenCase{"SolutionTapSyntax",
                   Replace(kValid, R"("biome": "Plains",)", R"("biome": "Plains", "solution": ["0-2-0"],)"),
                   "solution[0]", "\"layer:row:column\""},
        BrokenCase{
            "SolutionTapWithoutCell",
            Replace(kValid, R"("biome": "Plains",)", R"("biome": "Plains", "solution": ["0:2:0", "0:4:4"],)"),
            "solution[1]", "has no cell"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.Name); });

TEST(LevelReader, CollectsEveryErrorOfAFile) {
    // Two independent faults, one in the root fields and one deep in a layer, show that reading
    // goes on after the first.
    std::string text =
        Replace(Replace(kValid, R"("side": "Right")", R"("side": "Up")"), R"("Plains")", R"("Mars")");
    LevelReadResult result = ParseLevel(text, "two.json");
    // Exactly two: neither fault may cause follow-up errors. The biome comes first although its
    // text was replaced last, because errors follow the order of reading.
    ASSERT_EQ(result.Errors.size(), 2u);
    // The complete message joins file, JSON path and reason with colons, and the reason lists the
    // accepted names.
    EXPECT_EQ(result.Errors[0].Message(),
              "two.json: biome: \"Mars\" is not a BiomeType (Plains, Desert, Ocean, Snow, "
              "Nether, Caves)");
    EXPECT_EQ(result.Errors[1].Path, "layers[0].objects[0].side");
}

TEST(LevelReader, WarnsAboutADoublePistonBackWithoutFront) {
    // The back part stands at column 0 and the front part beside it at column 1, facing Right and
    // so away from the back. That is the arrangement in which the two are linked.
    std::string linked = WithTopObjects(R"({ "kind": "DoublePistonBackObject", "row": 1, "column": 0 },
                                           { "kind": "DoublePistonFrontObject", "row": 1, "column": 1, "side": "Right" })");
    LevelReadResult good = ParseLevel(linked, "linked.json");
    ASSERT_TRUE(good.Errors.empty()) << good.Errors[0].Message();
    EXPECT_TRUE(good.Warnings.empty());

    // Turning the front part round makes it face the back, which breaks the link although both
    // stay in place.
    std::string facingWrongWay = Replace(linked, R"("side": "Right")", R"("side": "Left")");
    LevelReadResult bad = ParseLevel(facingWrongWay, "unlinked.json");
    // The level is still accepted: an unlinked back part earns a warning and no error. Its path is
    // objects[1] because the target takes index 0.
    ASSERT_TRUE(bad.Errors.empty());
    ASSERT_EQ(bad.Warnings.size(), 1u);
    EXPECT_EQ(bad.Warnings[0].Path, "layers[0].objects[1]");
}

TEST(LevelReader, ReadLevelFileThrowsWithEveryMessage) {
    // A try block is used instead of EXPECT_THROW because the exception's error list and text are
    // examined afterwards.
    try {
        ReadLevelFile("/nonexistent/level.json");
        // Reached if nothing was thrown; without it the test would pass in silence.
        FAIL() << "expected FormatException";
    } catch (const FormatException& error) {
        ASSERT_EQ(error.Errors().size(), 1u);
        // There is no JSON path for a file that cannot be opened, so the message goes straight
        // from the file name to the reason.
        EXPECT_EQ(std::string(error.what()),
                  "/nonexistent/level.json: cannot be read: No such file or directory");
    }
}

TEST(TapPositions, ParseAndPrint) {
    // A position needs exactly three numbers without a sign, and a number may have more than one
    // digit.
    EXPECT_EQ(ParseTapPosition("0:12:3"), (TapPosition{0, 12, 3}));
    EXPECT_FALSE(ParseTapPosition("0:1"));
    EXPECT_FALSE(ParseTapPosition("0:1:2:3"));
    EXPECT_FALSE(ParseTapPosition("a:1:2"));
    EXPECT_FALSE(ParseTapPosition("0:-1:2"));
    // A blank after the comma is accepted when reading, but ToString writes the list without it.
    auto list = ParseTapList("0:1:2, 1:0:0");
    ASSERT_TRUE(list);
    EXPECT_EQ(ToString(*list), "0:1:2,1:0:0");
    EXPECT_EQ(ParseTapList("")->size(), 0u);
    // Nothing stands between or after the last commas, and such a gap makes the whole list invalid
    // instead of being skipped.
    EXPECT_FALSE(ParseTapList("0:1:2,,"));
}

} // namespace
} // namespace Tolvane::Scripts::Levels

namespace Tolvane::Scripts::Levels {
namespace {

namespace limits {

// A 16×16 layer of belts winding row by row (no loop), with a target in its last cell.
std::string SnakeLayer() {
    std::string objects;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            // Row 15 is odd and runs to the left, so the path ends at column 0. That cell gets the
            // target, which leaves 255 belts among the 256 cells.
            const bool last = row == 15 && column == (row % 2 == 0 ? 15 : 0);
            // Even rows run right and odd rows left; the last belt of a row faces Backward, to the
            // next row. Row 0 ends at column 15, so the path enters row 1 at column 15 and goes
            // left from there.
            std::string side =
                row % 2 == 0 ? (column == 15 ? "Backward" : "Right") : (column == 0 ? "Backward" : "Left");
            objects += std::string(objects.empty() ? "" : ", ") + R"({ "kind": ")" +
                       (last ? "TargetObject" : "BeltObject") + R"(", "row": )" + std::to_string(row) +
                       R"(, "column": )" + std::to_string(column) + R"(, "side": ")" + side + R"(" })";
        }
    }
    return R"({ "size": 16, "objects": [ )" + objects + " ] }";
}

// Joins layers in the order given, so the first one becomes layer 0, the top.
std::string Level(const std::vector<std::string>& layers) {
    std::string list;
    for (const std::string& layer : layers) {
        list += (list.empty() ? "" : ", ") + layer;
    }
    return R"({ "format": 1, "name": "Limits", "biome": "Plains", "layers": [ )" + list + " ] }";
}

const std::string kGround16 = R"({ "size": 16, "fill": "StoneObject" })";

} // namespace limits

// Levels at and beyond the limits, and files that are not levels at all: each
// is refused with the file, the JSON path and the reason, before anything is built.
TEST(LevelReader, LimitsAndUnusableFilesAreRefusedWithTheirMessage) {
    using namespace limits;
    // The process id in the name keeps test programs that run at the same time apart; a folder
    // left behind under the same id is cleared first.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("tolvane-level-limits-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };

    // At the limits: 15 layers of 255 belts each and a ground, 4096 objects in all.
    std::vector<std::string> full(15, SnakeLayer());
    full.push_back(kGround16);
    const LevelReadResult atLimit = ParseLevel(Level(full), "full.json");
    ASSERT_TRUE(atLimit.Errors.empty()) << atLimit.Errors[0].Message();
    // Sixteen layers is the largest number allowed, so this level reaches the limits on layers,
    // layer size and objects together.
    EXPECT_EQ(atLimit.Level->Layers.size(), 16u);

    std::string ring; // belts round the border of a 16×16 layer: a loop of 60 belts
    for (int i = 0; i < 60; ++i) {
        // Each of the four sides has 15 belts, and its corner belongs to the side that starts
        // there. Belt 15 is side 1, step 0: row 0, column 15, facing Backward. Belt 59 is side 3,
        // step 14: row 1, column 0, facing Forward into row 0, column 0, which closes the loop.
        const int side = i / 15;
        const int step = i % 15;
        const int row = side == 0 ? 0 : side == 1 ? step : side == 2 ? 15 : 15 - step;
        const int column = side == 0 ? step : side == 1 ? 15 : side == 2 ? 15 - step : 0;
        const char* facing = side == 0 ? "Right" : side == 1 ? "Backward" : side == 2 ? "Left" : "Forward";
        ring += std::string(ring.empty() ? "" : ", ") + R"({ "kind": "BeltObject", "row": )" +
                std::to_string(row) + R"(, "column": )" + std::to_string(column) + R"(, "side": ")" + facing +
                R"(" })";
    }
    std::string manyBelts;
    // All these belts share one cell, so they break the limit per cell too. The case expects the
    // total to be reported first, so the count has to be checked before objects are placed in
    // cells.
    for (int i = 0; i < 80000; ++i) {
        manyBelts += std::string(i == 0 ? "" : ", ") + R"({ "kind": "BeltObject", "row": 1, "column": 1 })";
    }
    std::string fivePerCell;
    // The target takes objects[0] and the belts objects[1] to objects[5]. Four of them fit into
    // the cell, so the error falls on objects[5].
    for (int i = 0; i < 5; ++i) {
        fivePerCell += std::string(i == 0 ? "" : ", ") + R"({ "kind": "BeltObject", "row": 2, "column": 2 })";
    }
    std::string huge = Level({kGround16});
    // Adds 5 x 1048576 = 5242880 blanks before the closing brace. The text stays valid JSON, so
    // its size, above the limit of 4194304 bytes, is the one thing wrong with it.
    huge.insert(huge.size() - 1, std::string(5 << 20, ' '));
    // The link names itself, relative to its own folder, so following it goes round until the
    // system gives up.
    std::filesystem::create_symlink("loop.json", folder / "loop.json");
    // Opening a FIFO for reading normally blocks until something opens it for writing. The reader
    // must therefore look at the file type first, or this test would hang.
    ASSERT_EQ(mkfifo((folder / "fifo.json").c_str(), 0644), 0);

    // Either file or text is filled in, and the loop below uses file whenever it is not empty.
    struct Case {
        const char* name;
        std::string file;    // read from disk when set
        std::string text;    // else parsed from this text
        std::string message; // the whole message of the first error
    };
    // The files on disk must exist before the loop runs; huge.json is written while this table is
    // being built. The number 1e400 lies beyond the largest double, about 1.8e308, so it must be
    // refused and not turned into infinity.
    const Case cases[] = {
        {"number beyond a double", "",
         Replace(kValid, R"("row": 2, "column": 0)", R"("row": 1e400, "column": 0)"),
         "level.json: layers[0].objects[0].row: the number 1e400 is out of range (beyond what a double "
         "holds)"},
        {"17 layers", "", Level(std::vector<std::string>(17, kGround16)),
         "level.json: layers: the level has 17 layers; a level has at most 16"},
        {"five objects in a cell", "",
         Level({R"({ "size": 16, "objects": [ { "kind": "TargetObject", "row": 0, "column": 0 }, )" +
                    fivePerCell + " ] }",
                kGround16}),
         "level.json: layers[0].objects[5]: the cell at layer 0, row 2, column 2 already holds 4 objects; a "
         "cell "
         "holds at most 4"},
        {"80,000 belts", "", Level({R"({ "size": 16, "objects": [ )" + manyBelts + " ] }", kGround16}),
         "level.json: layers[0].objects: the level would hold 80000 objects; a level holds at most 4096"},
        {"one object beyond the limit", "",
         [&] {
             std::vector<std::string> layers(15, SnakeLayer());
             // The chest is one object more than the full level holds: 3840 + 256 + 1 = 4097. It
             // also stands on a solid fill, but the excess in the total has to be the first error.
             layers.push_back(Replace(
                 kGround16, R"("fill": "StoneObject")",
                 R"("fill": "StoneObject", "objects": [ { "kind": "ChestObject", "row": 0, "column": 0 } ])"));
             return Level(layers);
         }(),
         "level.json: layers[15].objects: the level would hold 4097 objects; a level holds at most 4096"},
        {"loop of 60 belts", "",
         Level({R"({ "size": 16, "objects": [ { "kind": "TargetObject", "row": 5, "column": 5 }, )" + ring +
                    " ] }",
                kGround16}),
         "level.json: layers[0].objects[1]: this BeltObject is part of a closed loop of belts: objects on it "
         "would "
         "never come to rest"},
        {"huge file", write("huge.json", huge), "",
         (folder / "huge.json").string() +
             ": is larger than 4194304 bytes, the limit of a level or catalogue file"},
        {"FIFO", (folder / "fifo.json").string(), "",
         (folder / "fifo.json").string() + ": is not a regular file (a FIFO)"},
        {"endless device", "/dev/zero", "", "/dev/zero: is not a regular file (a character device)"},
        {"symbolic link loop", (folder / "loop.json").string(), "",
         (folder / "loop.json").string() + ": cannot be read: Too many levels of symbolic links"},
        {"folder", folder.string(), "", folder.string() + ": is not a regular file (a folder)"},
    };
    for (const Case& c : cases) {
        // Text goes straight to the parser under a made-up file name, while a path goes through
        // LoadLevel, which examines the file before reading it.
        const LevelReadResult result = c.file.empty() ? ParseLevel(c.text, "level.json") : LoadLevel(c.file);
        EXPECT_FALSE(result.Level.has_value()) << c.name;
        ASSERT_FALSE(result.Errors.empty()) << c.name;
        // Only the first error is compared, word for word; a case may produce more after it.
        EXPECT_EQ(result.Errors[0].Message(), c.message) << c.name;
    }
    // Removes the looping link itself without following it, along with the FIFO and the large
    // file.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tolvane::Scripts::Levels
