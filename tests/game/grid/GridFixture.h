#pragma once

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenEngine.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/UtilityConfig.h"
#include "game/grid/GridBuilder.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/GridObjectTemplates.h"
#include "game/grid/GridObjectView.h"
#include "game/grid/LevelGrid.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/PlatformObject.h"
#include "game/presentation/particles/ParticlesController.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Testing {

// What the grid told its presentation (GridEvents), counted per event.
struct GridEventLog {
    int shown = 0;
    int hidden = 0;
    int moved = 0;
    int landed = 0;
    int failed = 0;
    int plateOut = 0;
    int plateIn = 0;
    int rotated = 0;
    int targetsReached = 0;
    // Each broken pot: where it stood and how many emeralds it threw.
    std::vector<std::pair<Engine::Vector3, int>> pots;

    void Follow(GridObjects::GridEvents& events) {
        events.OnObjectShown.Subscribe([this](GridObjects::GridObject&) { ++shown; });
        events.OnObjectHidden.Subscribe([this](GridObjects::GridObject&) { ++hidden; });
        events.OnObjectMoved.Subscribe([this](GridObjects::GridObject&, GridObjects::GridCell&) { ++moved; });
        events.OnObjectLanded.Subscribe([this](GridObjects::GridObject&) { ++landed; });
        events.OnActFailed.Subscribe([this](GridObjects::Views::GridObjectView&) { ++failed; });
        events.OnPlateOut.Subscribe([this](GridObjects::Views::BasePistonView&) { ++plateOut; });
        events.OnPlateIn.Subscribe([this](GridObjects::Views::BasePistonView&) { ++plateIn; });
        events.OnRotated.Subscribe([this](GridObjects::Views::RotatorView&) { ++rotated; });
        events.OnTargetReached.Subscribe([this](GridObjects::Views::TargetView&) { ++targetsReached; });
        events.OnPotBroke.Subscribe(
            [this](const Engine::Vector3& position, int emeralds) { pots.emplace_back(position, emeralds); });
    }
};

// Config assets live longer than the scene that points at them.
struct GridConfigs {
    Configs::UtilityConfig utility;
};

// A headless scene with the grid's collaborators bound in the container (log,
// placement grid, particles, UtilityConfig with the pull-up template) and the
// tween engine as a scene service, plus a GridBuilder for the level under test.
// `events` counts what the grid raised for its presentation.
// Frames last 1/60 s of simulated time.
struct GridScene : GridConfigs {
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Tweening::TweenEngine& tweens = Engine::Tweening::InstallTweenEngine(scene);
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::LogController& log =
        scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
    Controllers::PlacementGridController& grid =
        scene.CreateObject("PlacementGridController").AddComponent<Controllers::PlacementGridController>();
    Controllers::ParticlesController& particles =
        scene.CreateObject("ParticlesController").AddComponent<Controllers::ParticlesController>();
    std::unique_ptr<GridObjects::GridBuilder> builder;
    GridEventLog events;

    // `beforeBoot` may add controllers to the installer's list (camera, audio...)
    // before the container binds and injects the scene.
    explicit GridScene(const std::function<void(GridScene&)>& beforeBoot = nullptr) {
        logger.SetEcho(false);
        GridObjects::InstallGridTemplates(utility);
        installer.m_controllersList = {&log, &grid, &particles};
        installer.m_configsList = {&utility};
        if (beforeBoot) {
            beforeBoot(*this);
        }
        installer.InstallBindings(container);
        container.InjectScene();
        events.Follow(grid.Events());
        builder = std::make_unique<GridObjects::GridBuilder>(container);
    }

    // Level building (see GridBuilder).
    GridObjects::PlatformObject& Layer(int size) { return builder->AddLayer(size); }
    GridObjects::GridObject& Place(std::string_view kind, int layer, int row, int column,
                                   Enums::ObjectSide side = Enums::ObjectSide::Forward) {
        return builder->Place(kind, layer, row, column, side);
    }
    template <class T>
    T& Place(std::string_view kind, int layer, int row, int column,
             Enums::ObjectSide side = Enums::ObjectSide::Forward) {
        return builder->Place<T>(kind, layer, row, column, side);
    }
    void Fill(std::string_view kind, int layer) { builder->Fill(kind, layer); }
    GridObjects::LevelGrid& Finish() { return builder->Finish(); }
    GridObjects::GridCell& Cell(int layer, int row, int column) {
        GridObjects::GridCell* cell = builder->Cell(layer, row, column);
        EXPECT_NE(cell, nullptr) << "no cell " << layer << ":" << row << ":" << column;
        return *cell;
    }
    // The objects of a cell, in list order.
    const std::vector<GridObjects::GridObject*>& In(int layer, int row, int column) {
        return Cell(layer, row, column).GridObjectsList();
    }
    bool Holds(int layer, int row, int column, const GridObjects::GridObject& object) {
        for (const GridObjects::GridObject* o : In(layer, row, column)) {
            if (o == &object) {
                return true;
            }
        }
        return false;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.RunFrame(kFrame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs frames until `done` holds; returns the seconds it took, or -1 after `limit` seconds.
    template <class Predicate> float RunUntil(Predicate done, float limit = 10.0f) {
        const int maxFrames = static_cast<int>(limit / kFrame);
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (done()) {
                return static_cast<float>(frame) * kFrame;
            }
            scene.RunFrame(kFrame);
        }
        return -1.0f;
    }
    // Seconds until the object's view is idle again.
    float BusySeconds(const GridObjects::GridObject& object) {
        return RunUntil([&object] { return !object.GridObjectView()->Animated(); });
    }
    // Every object of the level at rest (views are not looked at).
    bool AllAtRest() {
        for (GridObjects::GridObject* o : builder->Level().GridObjectsList()) {
            if (!o->IsAtRest()) {
                return false;
            }
        }
        return true;
    }
    float RunUntilAtRest(float limit = 10.0f) {
        // One frame first: moves asked for in this frame have not started yet.
        return RunUntil([this] { return AllAtRest(); }, limit);
    }
};

// The tolerance of a measured duration: the frame in which a tween ends.
inline constexpr float kFrameTolerance = 1.5f / 60.0f;

} // namespace Tolvane::Scripts::Testing
