/*
 * Runs a single level in a full headless game so that tools can tap its cells and read back the
 * outcome. The constructor boots a runtime whose level config holds the given level, attaches a
 * platform that steps its frames and starts the level. Callers then use WaitUntilPlaying, followed
 * by Tap and Settle in turn, since a tap steps no frames itself. A controller event sets
 * m_completed, and from then on the target counts come from the recorded completion instead of the
 * live counters.
 */
#include "game/main/LevelPlayer.h"

#include "engine/core/Logger.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/GridObjectView.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/PistonViews.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/format/GridKinds.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

namespace Tolvane::Scripts::Main {

using Scripts::Controllers::MainGameController;

namespace {

// The fields below are written over whatever the caller passed in; all other options go through
// unchanged.
GameOptions PlayerOptions(GameOptions options = {}) {
    options.headless = true;
    options.sound = false;
    // A save in a folder of its own (per process and player), so tool runs never
    // touch the player's game nor each other's.
    static std::atomic<int> counter{0};
    // The counter is atomic so that players made on several threads get different folders. In
    // process 4242 the first two end in "4242-0" and "4242-1".
    options.dataDir =
        std::filesystem::temp_directory_path() /
        ("tolvane-level-player-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    options.fixedClockTicks = 638'000'000'000'000'000LL;
    return options;
}

// The target test has to come before Animated, or a level with a reached target would never
// settle. An object without a view cannot be busy.
bool ViewIsBusy(const Scripts::GridObjects::GridObject& object) {
    const auto* view = object.ObjectView;
    if (view == nullptr) {
        return false;
    }
    // A reached target's view stays marked busy for good; it does not hold the level up.
    if (dynamic_cast<const Scripts::GridObjects::Views::TargetView*>(view) != nullptr) {
        return false;
    }
    if (view->Animated()) {
        return true;
    }
    // A plate rests at z = 0 and may be off it in either direction. An offset of 0.00005 still
    // counts as in, 0.001 as out.
    if (const auto* piston = dynamic_cast<const Scripts::GridObjects::Views::BasePistonView*>(view)) {
        if (piston->m_pistonPlate != nullptr && std::fabs(piston->m_pistonPlate->LocalPosition().z) > 1e-4f) {
            return true;
        }
    }
    return false;
}

} // namespace

LevelPlayer::LevelPlayer(const Scripts::Levels::LevelDefinition& level) : LevelPlayer(level, GameOptions{}) {}

LevelPlayer::LevelPlayer(const Scripts::Levels::LevelDefinition& level, GameOptions options)
    : m_runtime(std::make_unique<GameRuntime>(PlayerOptions(std::move(options)))) {
    m_runtime->Logger().SetEcho(false);
    // Process ids are reused, so an earlier run that was killed may have left a folder of this
    // name. It is cleared before Boot.
    std::filesystem::remove_all(m_runtime->Options().dataDir);
    Scripts::Levels::FillLevelsConfigWithLevel(
        m_runtime->Levels(), level,
        [this](Engine::SceneObject& root, std::string_view kind) { m_runtime->DressObject(root, kind); });
    m_runtime->Boot();
    m_platform = std::make_unique<Engine::HeadlessPlatform>(m_runtime->Scene());
    auto& controller = m_runtime->Controller<MainGameController>();
    // Subscribed before the level is started, so no completion can slip by unseen.
    controller.OnLevelCompleted.Subscribe(this, [this] { m_completed = true; });
    controller.InstantiateLevel(0, 0);
}

LevelPlayer::~LevelPlayer() {
    // The path is copied because the options die with the runtime. The platform goes first since
    // it was built on the runtime's scene, and the error code overload keeps a failed delete from
    // throwing out of the destructor.
    const auto folder = m_runtime->Options().dataDir;
    m_platform.reset();
    m_runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool LevelPlayer::WaitUntilPlaying(double maxSeconds) {
    auto& controller = m_runtime->Controller<MainGameController>();
    // Completion also ends the wait, or a level finished before its timer was seen running would
    // use up the whole limit.
    return m_platform->StepUntil([&] { return controller.IsTimerRunning() || m_completed; }, maxSeconds);
}

bool LevelPlayer::IsSettledNow() const {
    auto* level = m_runtime->Controller<MainGameController>().CurrentLevelObject();
    // No level counts as settled, so Settle does not wait for something that is not there.
    if (level == nullptr) {
        return true;
    }
    for (Scripts::GridObjects::GridObject* object : level->GridObjectsList()) {
        if (object == nullptr || !object->IsAlive()) {
            continue;
        }
        if (!object->IsAtRest() || ViewIsBusy(*object)) {
            return false;
        }
    }
    return true;
}

bool LevelPlayer::Settle(double maxSeconds) {
    // Settled for one whole frame: seen settled after two frames in a row.
    int settledFrames = 0;
    return m_platform->StepUntil(
        [&] {
            // One unsettled reading starts the count again: yes, no, yes, yes counts 1, 0, 1, 2
            // and ends on the fourth.
            settledFrames = IsSettledNow() ? settledFrames + 1 : 0;
            return settledFrames >= 2;
        },
        maxSeconds);
}

// Does not check that the level is at rest; callers settle it first. True means that a tap was
// delivered, not that anything moved.
bool TapCell(GameRuntime& runtime, const Scripts::Levels::TapPosition& tap) {
    auto* level = runtime.Controller<MainGameController>().CurrentLevelObject();
    if (level == nullptr) {
        return false;
    }
    auto* platform = level->FindPlatform(tap.Layer);
    // Platforms are square, so one size bounds both indices: with size 5, rows and columns run
    // from 0 to 4. The test comes before the cell array is read.
    if (platform == nullptr || tap.Row < 0 || tap.Column < 0 || tap.Row >= platform->PlatformSize ||
        tap.Column >= platform->PlatformSize) {
        return false;
    }
    Scripts::GridObjects::GridCell* cell = platform->GridCellsArray().At(tap.Row, tap.Column);
    if (cell == nullptr) {
        return false;
    }
    for (Scripts::GridObjects::GridObject* object : cell->GridObjectsList()) {
        const auto* kind = Scripts::Levels::FindKind(object->ClassName());
        if (kind == nullptr || !Scripts::Levels::IsTappable(kind->Category) ||
            !object->GetObject().ActiveInHierarchy()) {
            continue;
        }
        // Returning at once means one object per tap, and the list is not walked further after a
        // handler that could change it.
        object->HandleTap();
        return true;
    }
    return false;
}

bool LevelPlayer::Tap(const Scripts::Levels::TapPosition& tap) {
    return TapCell(*m_runtime, tap);
}

int LevelPlayer::CompletedTargets() const {
    auto& controller = m_runtime->Controller<MainGameController>();
    // This and Targets switch on the same flag, so the two numbers come from the same source.
    return m_completed ? controller.LastCompletion().completedTargets : controller.CompletedTargets();
}

int LevelPlayer::Targets() const {
    auto& controller = m_runtime->Controller<MainGameController>();
    return m_completed ? controller.LastCompletion().targets : controller.RegisteredTargets();
}

std::vector<SettledObject> LevelPlayer::Objects() const {
    std::vector<SettledObject> objects;
    auto* level = m_runtime->Controller<MainGameController>().CurrentLevelObject();
    if (level == nullptr) {
        return objects;
    }
    for (Scripts::GridObjects::PlatformObject* platform : level->PlatformsObjectsList()) {
        const int size = platform->PlatformSize;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                Scripts::GridObjects::GridCell* cell = platform->GridCellsArray().At(row, column);
                if (cell == nullptr) {
                    continue;
                }
                for (Scripts::GridObjects::GridObject* object : cell->GridObjectsList()) {
                    // Records the object's own active flag, whereas TapCell asks for the whole
                    // hierarchy. An object hidden only through a parent is therefore listed as
                    // active but cannot be tapped.
                    objects.push_back({object->ClassName(), platform->PlatformIndex, row, column,
                                       object->ObjectSide, object->GetObject().ActiveSelf()});
                }
            }
        }
    }
    return objects;
}

} // namespace Tolvane::Scripts::Main
