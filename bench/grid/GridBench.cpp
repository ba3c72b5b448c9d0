// Cost of a headless frame of a 6 × 6 × 4 level in which every kind of
// mechanism keeps working: two belt rings carry a chest and the target chest
// round and round (one ring passes a target), a block falls through a hole and
// rides the elevator back up forever, two sticky pistons pull a block to and
// fro, a rotator keeps turning a piston that pushes wherever it faces, a double
// piston and two pots take their taps. Every tappable object is tapped every
// 0.7 s, so views are busy most of the time.
//
// Belts, holes and pull-ups keep watching every object that ever entered their
// cell (the game's rule), once per object: the second argument of
// BM_BusyGridFrame is the simulated play time before measuring, and the
// "watchers" counter stays the same however long the level is played.

#include "engine/core/Logger.h"
#include "engine/core/ObjectRef.h"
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
#include "game/grid/LevelGrid.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/PlatformObject.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Enums::ObjectSide;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTapEveryFrames = 42;

struct Configs {
    Scripts::Configs::UtilityConfig utility;
};

struct BusyLevel : Configs {
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Tweening::TweenEngine& tweens = Engine::Tweening::InstallTweenEngine(scene);
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::LogController& log =
        scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
    Controllers::PlacementGridController& grid =
        scene.CreateObject("PlacementGridController").AddComponent<Controllers::PlacementGridController>();
    std::vector<Engine::ObjectRef<GridObjects::GridObject>> tappables; // pots break and go
    GridObjects::LevelGrid* level = nullptr;
    long frame = 0;

    BusyLevel() {
        logger.SetEcho(false);
        GridObjects::InstallGridTemplates(utility);
        installer.m_controllersList = {&log, &grid};
        installer.m_configsList = {&utility};
        installer.InstallBindings(container);
        container.InjectScene();
        Build();
    }

    void Build() {
        GridObjects::GridBuilder b(container);
        for (int l = 0; l < 4; ++l) {
            b.AddLayer(6);
        }
        b.Fill("StoneObject", 1);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                if (row != 3 || column != 3) { // the pull-up's cell
                    b.Place("StoneObject", 2, row, column);
                }
            }
        }
        b.Fill("StoneObject", 3);

        // Ring A with a target on one of its belts, ring B with the target chest.
        const ObjectSide F = ObjectSide::Forward, R = ObjectSide::Right, B = ObjectSide::Backward,
                         L = ObjectSide::Left;
        auto ring = [&](int row, int column) {
            b.Place("BeltObject", 0, row, column, R);
            b.Place("BeltObject", 0, row, column + 1, B);
            b.Place("BeltObject", 0, row + 1, column + 1, L);
            b.Place("BeltObject", 0, row + 1, column, F);
        };
        ring(0, 0);
        ring(0, 4);
        b.Place("TargetObject", 0, 0, 1);
        b.Place("ChestObject", 0, 0, 0);
        b.Place("TargetChestObject", 0, 0, 4);

        // Double piston on row 2.
        tappables.emplace_back(&b.Place("DoublePistonBackObject", 0, 2, 0, R));
        tappables.emplace_back(&b.Place("DoublePistonFrontObject", 0, 2, 1, R));
        b.Place("StoneObject", 0, 2, 2);
        // Rotator turning a piston on row 3; the piston first pushes a block into the hole.
        tappables.emplace_back(&b.Place("RotatorObject", 0, 3, 0, R));
        tappables.emplace_back(&b.Place("PistonObject", 0, 3, 1, R));
        b.Place("StoneObject", 0, 3, 2);
        b.Place("HoleObject", 0, 3, 3)
            .GetObject()
            .GetComponent<GridObjects::Objects::HoleObject>()
            ->m_dropSpeed = 3.0f;
        b.Place("ElevatorObject", 0, 3, 4, L);
        // Pots on row 4.
        tappables.emplace_back(&b.Place("PotObject", 0, 4, 4));
        tappables.emplace_back(&b.Place("PotObject", 0, 4, 5));
        // Sticky pistons pulling one block to and fro on row 5.
        tappables.emplace_back(&b.Place("StickyPistonObject", 0, 5, 0, R));
        tappables.emplace_back(&b.Place("StickyPistonObject", 0, 5, 5, L));
        b.Place("StoneObject", 0, 5, 2);
        level = &b.Finish();

        // Start the riders: each takes one step along its ring and is carried from then on.
        grid.MoveCellObjects(*b.Cell(0, 0, 0), *b.Cell(0, 0, 1), 0.5f, false, Engine::Tweening::Ease::Linear);
        grid.MoveCellObjects(*b.Cell(0, 0, 4), *b.Cell(0, 0, 5), 0.5f, false, Engine::Tweening::Ease::Linear);
    }

    void Step() {
        if (frame % kTapEveryFrames == 0) {
            for (const auto& object : tappables) {
                if (object) {
                    object->HandleTap();
                }
            }
        }
        scene.RunFrame(kFrame);
        ++frame;
    }

    int ActiveCount() const {
        int active = 0;
        for (const GridObjects::GridObject* o : level->GridObjectsList()) {
            active += o->GridObjectState() == Enums::GridObjectState::Active ? 1 : 0;
        }
        return active;
    }
};

void BM_BusyGridFrame(benchmark::State& state) {
    BusyLevel level;
    const long warmUpFrames = static_cast<long>(static_cast<float>(state.range(0)) / kFrame);
    // How many objects are moving in an average frame (sampled over the last
    // simulated minute of the warm-up, outside the measurement).
    long activeSum = 0;
    long sampled = 0;
    for (long i = 0; i < warmUpFrames; ++i) {
        level.Step();
        if (warmUpFrames - i <= 3600) {
            activeSum += level.ActiveCount();
            ++sampled;
        }
    }
    for (auto _ : state) {
        level.Step();
    }
    size_t watchers = 0;
    for (const GridObjects::GridObject* o : level.level->GridObjectsList()) {
        watchers += o->OnStateChanged.Count();
    }
    state.counters["moving"] =
        sampled > 0 ? static_cast<double>(activeSum) / static_cast<double>(sampled) : 0.0;
    state.counters["objects"] = static_cast<double>(level.scene.ObjectCount());
    state.counters["watchers"] = static_cast<double>(watchers);
}
// Argument: seconds of simulated play before measuring.
BENCHMARK(BM_BusyGridFrame)->Arg(2)->Arg(300)->Arg(1800)->Unit(benchmark::kMicrosecond);

// Building and preparing the same level (templates through the container, set-up of every mechanism).
void BM_BuildBusyLevel(benchmark::State& state) {
    for (auto _ : state) {
        BusyLevel level;
        benchmark::DoNotOptimize(level.level);
    }
}
BENCHMARK(BM_BuildBusyLevel)->Unit(benchmark::kMicrosecond);

} // namespace
