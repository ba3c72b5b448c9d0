// Every mechanism kind in one small level, drawn by the game from each of the
// four turned views at phone size and put side by side on one sheet: the
// picture to look at when the looks change (TOLVANE_SCREENSHOT_DIR keeps it).
// The checks hold what must read from every view: a sticky piston's slime, a
// clockwise rotator unlike an anticlockwise one, and obstacle blocks that stand
// out from the ground of their own kind.

#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "game/grid/GridObject.h"
#include "game/grid/Mechanisms.h"
#include "game/levels/format/LevelReader.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/play/SwipeRotateHandler.h"
#include "game/main/GameView.h"
#include "game/main/LevelPlayer.h"
#include "tests/render/OffscreenSupport.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace Tolvane;
using namespace Tolvane::Engine::Render::Testing;

namespace {

constexpr glm::ivec2 kPhone{540, 960};

// Layer 0 holds one of every mechanism; the ground beneath is grass at the
// back, and stone, sandstone and packed ice under the obstacles of the same
// kinds, so an obstacle stands on ground of its own kind. The lower floor
// only has the cells the hole and the elevator need.
std::string SheetLevel() {
    const char* ground[6] = {"Grass", "Grass", "Grass", "Stone", "Stone", "Stone"};
    const char* groundByColumn[6] = {"Stone", "Stone", "Sandstone", "Sandstone", "PackedIce", "PackedIce"};
    std::string groundObjects;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const std::string kind = row < 3 ? ground[row] : groundByColumn[column];
            groundObjects += std::string(groundObjects.empty() ? "" : ",") + R"({ "kind": ")" + kind +
                             R"(Object", "row": )" + std::to_string(row) + R"(, "column": )" +
                             std::to_string(column) + " }";
        }
    }
    return R"({ "format": 1, "name": "Every Mechanism", "biome": "Plains",
  "layers": [
    { "size": 6, "objects": [
        { "kind": "PistonObject", "row": 0, "column": 0, "side": "Right" },
        { "kind": "StickyPistonObject", "row": 0, "column": 2, "side": "Backward" },
        { "kind": "DoublePistonFrontObject", "row": 0, "column": 4, "side": "Left" },
        { "kind": "DoublePistonBackObject", "row": 0, "column": 5 },
        { "kind": "RotatorObject", "row": 2, "column": 0, "side": "Forward", "direction": "Clockwise" },
        { "kind": "HoleObject", "row": 2, "column": 2 },
        { "kind": "RotatorObject", "row": 2, "column": 4, "side": "Forward", "direction": "Anticlockwise" },
        { "kind": "BeltObject", "row": 3, "column": 0, "side": "Right" },
        { "kind": "BeltObject", "row": 3, "column": 1, "side": "Right" },
        { "kind": "PotObject", "row": 3, "column": 3 },
        { "kind": "ElevatorObject", "row": 3, "column": 5, "side": "Backward" },
        { "kind": "StoneObject", "row": 4, "column": 0 },
        { "kind": "SandstoneObject", "row": 4, "column": 2 },
        { "kind": "PackedIceObject", "row": 4, "column": 4 },
        { "kind": "ChestObject", "row": 5, "column": 0 },
        { "kind": "TargetChestObject", "row": 5, "column": 2 },
        { "kind": "TargetObject", "row": 5, "column": 4 } ] },
    { "size": 6, "objects": [ )" +
           groundObjects + R"( ] },
    { "size": 6, "cells": ["......","......","..#...","......",".....#","......"], "fill": "DirtObject" },
    { "size": 6, "cells": ["......","......","..#...","......",".....#","......"], "fill": "DirtObject" }
  ] })";
}

Scripts::Levels::LevelDefinition ParseSheetLevel() {
    auto result = Scripts::Levels::ParseLevel(SheetLevel(), "every-mechanism.json");
    for (const auto& error : result.Errors) {
        ADD_FAILURE() << error.Path << ": " << error.Reason;
    }
    if (!result.Level) {
        throw std::runtime_error("the sheet level does not read");
    }
    return *result.Level;
}

// Mean colour of a square of pixels around a screen point (y up).
glm::vec3 MeanAround(const Engine::Render::Image& image, glm::vec3 screen, int radius) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = static_cast<int>(screen.x) + dx;
            const int y = static_cast<int>(screen.y) + dy;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                continue;
            }
            const std::uint8_t* p = image.AtScreen(x, y);
            sum += glm::vec3(p[0], p[1], p[2]);
            ++n;
        }
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

float Distance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

class MechanismSheet : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        Reopen(kPhone, 0, false);
    }
};

} // namespace

TEST_F(MechanismSheet, EveryKindReadsFromAllFourViews) {
    Scripts::Main::GameOptions options;
    options.looks = true;
    Scripts::Main::LevelPlayer player(ParseSheetLevel(), options);
    Scripts::Main::GameView view(player.Runtime());
    view.SetScreenSize(kPhone);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_TRUE(player.Settle());
    auto& controller = player.Runtime().Controller<Scripts::Controllers::MainGameController>();
    auto* handler = controller.CurrentLevelObject()->SwipeHandler();
    ASSERT_NE(handler, nullptr);

    std::vector<Scripts::GridObjects::GridObject*> objects;
    for (auto* object : controller.CurrentLevelObject()->GridObjectsList()) {
        objects.push_back(object);
    }
    auto findAt = [&](const std::string& kind, int layer, int row, int column) {
        for (auto* object : objects) {
            const auto* cell = object->ObjectGridCell();
            if (object->ClassName() == kind && cell != nullptr &&
                cell->MatrixPosition().PlatformIndex == layer && cell->MatrixPosition().Row == row &&
                cell->MatrixPosition().Column == column) {
                return object;
            }
        }
        return static_cast<Scripts::GridObjects::GridObject*>(nullptr);
    };

    Engine::Render::Image sheet;
    sheet.width = kPhone.x * 4;
    sheet.height = kPhone.y;
    sheet.channels = 4;
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height * sheet.channels), 0);

    for (int turn = 0; turn < 4; ++turn) {
        if (turn > 0) {
            handler->OnSwipe(Scripts::Enums::SwipeDirection::Left);
            player.Platform().StepSeconds(1.0);
        }
        view.Render(*renderer);
        const Engine::Render::Image image = renderer->CaptureScreen();
        ASSERT_EQ(image.width, kPhone.x);
        if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0') {
            Engine::Render::WritePng(
                std::filesystem::path(dir) / ("mechanism-sheet-view" + std::to_string(turn) + ".png"), image);
        }
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.At(x, y);
                std::uint8_t* q = &sheet.pixels[static_cast<size_t>((y * sheet.width + turn * kPhone.x + x) *
                                                                    sheet.channels)];
                for (int c = 0; c < 3; ++c) {
                    q[c] = p[c];
                }
                q[3] = 255;
            }
        }
        const std::string where = "view " + std::to_string(turn);

        // A point in an object's own frame (its cell's floor centre, +Z its facing) on the screen.
        const auto screenOf = [&](Scripts::GridObjects::GridObject* o, glm::vec3 local) {
            return view.WorldToScreen(
                glm::vec3(o->GetTransform().LocalToWorldMatrix() * glm::vec4(local, 1.0f)));
        };

        // The sticky piston's head is slimed on its top too, not only on its
        // face; the plain piston's head is wood there.
        const auto slimy = [](glm::vec3 c) { return c.g > c.r + 25.0f && c.g > c.b + 25.0f; };
        auto* sticky = findAt("StickyPistonObject", 0, 0, 2);
        auto* plain = findAt("PistonObject", 0, 0, 0);
        ASSERT_NE(sticky, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_TRUE(slimy(MeanAround(image, screenOf(sticky, {0.0f, 0.99f, 0.375f}), 1)))
            << where << ": the sticky piston's head shows no slime";
        EXPECT_FALSE(slimy(MeanAround(image, screenOf(plain, {0.0f, 0.99f, 0.375f}), 1)))
            << where << ": the plain piston's head looks slimed";

        // Anticlockwise rotators carry cyan arrows, clockwise ones amber: count
        // the cyan pixels over each rotator's top.
        auto* clockwise = findAt("RotatorObject", 0, 2, 0);
        auto* anticlockwise = findAt("RotatorObject", 0, 2, 4);
        ASSERT_NE(clockwise, nullptr);
        ASSERT_NE(anticlockwise, nullptr);
        const auto cyanOver = [&](Scripts::GridObjects::GridObject* o) {
            const glm::vec3 at = screenOf(o, {0.0f, 0.83f, 0.0f});
            int cyan = 0;
            for (int dy = -12; dy <= 12; ++dy) {
                for (int dx = -12; dx <= 12; ++dx) {
                    const std::uint8_t* p =
                        image.AtScreen(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                    cyan += (p[1] > p[0] + 80 && p[2] > p[0] + 80) ? 1 : 0;
                }
            }
            return cyan;
        };
        EXPECT_GT(cyanOver(anticlockwise), 15) << where << ": the anticlockwise rotator shows no cyan arrows";
        EXPECT_LT(cyanOver(clockwise), 3) << where << ": the clockwise rotator shows cyan";

        // An obstacle is told apart from the ground of its own kind beside it.
        for (const auto& [kind, column] : std::array<std::pair<const char*, int>, 3>{
                 {{"StoneObject", 0}, {"SandstoneObject", 2}, {"PackedIceObject", 4}}}) {
            auto* obstacle = findAt(kind, 0, 4, column);
            auto* ground = findAt(kind, 1, 4, column + 1);
            ASSERT_NE(obstacle, nullptr) << kind;
            ASSERT_NE(ground, nullptr) << kind;
            // Both tops, the obstacle's a cell higher.
            const glm::vec3 obstacleTop = MeanAround(
                image, view.WorldToScreen(obstacle->GetTransform().Position() + glm::vec3(0, 1.0f, 0)), 4);
            const glm::vec3 groundTop = MeanAround(
                image, view.WorldToScreen(ground->GetTransform().Position() + glm::vec3(0, 1.0f, 0)), 4);
            EXPECT_GT(Distance(obstacleTop, groundTop), 12.0f)
                << where << ": the " << kind << " obstacle looks like its ground";
        }
    }
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0') {
        Engine::Render::WritePng(std::filesystem::path(dir) / "mechanism-sheet.png", sheet);
    }
}
