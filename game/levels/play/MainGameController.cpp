/*
 * Runs one attempt at a level from creation to completion, reset or removal. InstantiateLevel
 * builds the level, whose Awake registers its targets here, and the appearance routine pops the
 * objects up and starts the timer. When the last target reports, CompleteLevel stores the result
 * and the decoration routine leads on to the complete screen. ResetLevel instead shrinks the
 * objects away and calls InstantiateLevel again with the same numbers. The routines share the
 * level references and the counters, so each counter is set to zero before the tweens that raise
 * it begin.
 */
#include "game/levels/play/MainGameController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"
#include "game/frame/LogController.h"
#include "game/frame/StateController.h"
#include "game/grid/Chests.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlatformObject.h"
#include "game/levels/decoration/BlockDecorator.h"
#include "game/levels/panels/LevelTimePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/levels/play/LevelObject.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Tolvane::Scripts::Controllers {

namespace {
constexpr float kPopDuration = 0.2f;
constexpr double kPopStagger = 0.01;
constexpr double kDecorationStagger = 0.05;

Engine::Tweening::TweenEngine& Tweens(Engine::Scene& scene) {
    return scene.Service<Engine::Tweening::TweenEngine>();
}

// A generator seeded afresh from the clock, as the shuffles want.
Engine::Random FreshGenerator(const Engine::Scene& scene) {
    const auto* clock = scene.TryService<Engine::Clock>();
    // Without a clock the seed is 0, and the shuffles then come out the same every time.
    const std::int64_t ticks = clock != nullptr ? clock->LocalNowTicks() : 0;
    return Engine::Random(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu));
}
} // namespace

std::vector<Engine::Vector3> LevelOutline(const LevelObject& level) {
    // Each layer's cells are unit cubes around their centres; a little room
    // above keeps a target's marker and a pot's lid in.
    constexpr float kHalfCell = 0.5f;
    constexpr float kBelow = 0.5f;
    constexpr float kAbove = 0.65f;
    std::vector<Engine::Vector3> points;
    for (const GridObjects::PlatformObject* platform : level.PlatformsObjectsList()) {
        const auto& cells = platform->GridCellsArray();
        for (int row = 0; row < platform->PlatformSize; ++row) {
            for (int column = 0; column < platform->PlatformSize; ++column) {
                const GridObjects::GridCell* cell = cells.At(row, column);
                // Layers can have gaps, where the array holds no cell.
                if (cell == nullptr) {
                    continue;
                }
                const Engine::Vector3 p = cell->Position();
                for (int i = 0; i < 8; ++i) {
                    // The three low bits of i pick the corner: bit 0 the x side, bit 1 top or
                    // bottom, bit 2 the z side. For i = 5 that is +x, bottom, +z.
                    points.push_back({p.x + ((i & 1) ? kHalfCell : -kHalfCell),
                                      p.y + ((i & 2) ? kAbove : -kBelow),
                                      p.z + ((i & 4) ? kHalfCell : -kHalfCell)});
                }
            }
        }
    }
    // Every object fills its cell's cube too (a layer of objects may stand
    // on the layer below without cells of its own), and a target's pointer
    // stands on its flag pole, above its cell.
    constexpr float kPointerTop = 1.9f;
    constexpr float kObjectTop = 0.9f;
    constexpr float kPointerHalfWidth = 0.65f;
    for (const GridObjects::GridObject* object : level.GridObjectsList()) {
        const Engine::Vector3 p = object->GetTransform().Position();
        for (int i = 0; i < 8; ++i) {
            points.push_back({p.x + ((i & 1) ? kHalfCell : -kHalfCell),
                              p.y + ((i & 2) ? kObjectTop : -kBelow),
                              p.z + ((i & 4) ? kHalfCell : -kHalfCell)});
        }
        if (object->GetComponent<GridObjects::Objects::TargetObject>() == nullptr) {
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            points.push_back({p.x + ((i & 1) ? kPointerHalfWidth : -kPointerHalfWidth), p.y + kPointerTop,
                              p.z + ((i & 2) ? kPointerHalfWidth : -kPointerHalfWidth)});
        }
    }
    return points;
}

// The point is local to the level root, so callers transform it before using it in the world. It
// is the spot where LevelObject places its swipe handler, which keeps the framing centred on the
// point the view turns around.
Engine::Vector3 LevelTurningCentre(const LevelObject& level) {
    if (level.PlatformsObjectsList().empty()) {
        return Engine::Vector3(0.0f);
    }
    const float half = static_cast<float>(level.PlatformsObjectsList().front()->PlatformSize) * 0.5f;
    return {half, 0.0f, half};
}

// The chapter's biome: sky, light, fog, grade, and its decoration placed around the level (it dies with
// the level).
void MainGameController::DressInBiome(Engine::SceneObject& levelRoot) {
    // The environment is optional: without it the level is played undressed.
    auto* environment = Container->TryResolve<EnvironmentController>();
    if (environment == nullptr || m_currentChapter == nullptr) {
        return;
    }
    environment->SetEnvironmentPreset(m_currentChapter->BiomeType);
    // The blocks' cubes only (not what stands above them): layer tops are whole units apart.
    bool any = false;
    Engine::Vector3 low{0.0f};
    Engine::Vector3 high{0.0f};
    for (const GridObjects::PlatformObject* platform : m_levelObject->PlatformsObjectsList()) {
        const auto& cells = platform->GridCellsArray();
        for (int row = 0; row < platform->PlatformSize; ++row) {
            for (int column = 0; column < platform->PlatformSize; ++column) {
                if (const GridObjects::GridCell* cell = cells.At(row, column)) {
                    const Engine::Vector3 p = cell->Position();
                    // A cell's block stands on its position: a unit wide around it, a unit tall above it.
                    const Engine::Vector3 bottom = p - Engine::Vector3(0.5f, 0.0f, 0.5f);
                    const Engine::Vector3 top = p + Engine::Vector3(0.5f, 1.0f, 0.5f);
                    // The first cell sets both bounds. Starting from the zero vectors would draw
                    // the origin into the box: with the lowest cell at x = 3 the low bound has to
                    // be 2.5, not 0.
                    low = any ? glm::min(low, bottom) : bottom;
                    high = any ? glm::max(high, top) : top;
                    any = true;
                }
            }
        }
    }
    // Without cells there are no bounds to place effects around, so the biome gets its preset and
    // nothing more.
    if (!any) {
        return;
    }
    environment->PlaceBiomeEffects(m_currentChapter->BiomeType, levelRoot, low, high);
}

void MainGameController::InstantiateLevel(int chapterNum, int levelNum) {
    // Both pointers refer to entries inside the config and are used until the level is completed,
    // so the config must not be refilled while a level is being played.
    m_currentChapter = &LevelsConfig->GetChapter(chapterNum);
    m_currentLevel = &m_currentChapter->GetLevel(levelNum);
    m_chapterNum = chapterNum;
    m_levelNum = levelNum;
    // Lets ResetLevel work again after a completed attempt.
    m_completed = false;

    // Creating the level makes its Awake call AddTarget, so the target list must already be empty
    // here. A target left over from the last attempt would raise the number needed to complete
    // this one.
    Engine::SceneObject& root = Container->Instantiate(
        m_currentLevel->Name.empty() ? "Level" : m_currentLevel->Name, m_currentLevel->LevelObject);
    m_levelObject = root.GetComponent<LevelObject>();
    if (!m_levelObject) {
        throw std::logic_error("MainGameController: the template of level " + std::to_string(levelNum) +
                               " has no LevelObject at its root");
    }
    // Cleared first, so that no camera of an earlier level is kept when the placement has none.
    m_gameCamera = nullptr;
    if (CameraController) {
        auto& placement = CameraController->GetCameraPlacement(Enums::CameraPlace::MainGame);
        if (placement.VirtualCamera) {
            m_gameCamera = &placement.VirtualCamera->GetTransform();
        }
    }

    std::vector<GridObjects::GridObject*> objects = ObjectsInCellOrder();
    for (GridObjects::GridObject* object : objects) {
        // Everything is shrunk before the routine starts; otherwise objects late in the shuffled
        // order would stand at full size until their turn.
        object->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    }
    m_appeared = 0;
    m_appearanceRoutine = StartRoutine(AppearanceRoutine(std::move(objects)));

    DressInBiome(root);
    if (CameraController) {
        CameraController->FrameLevel(
            LevelOutline(*m_levelObject),
            m_levelObject->GetTransform().TransformPoint(LevelTurningCentre(*m_levelObject)));
    }
    // The first chest target found sets the height of the game camera, and any further ones are
    // ignored.
    for (GridObjects::GridObject* object : m_levelObject->GridObjectsList()) {
        if (object->GetComponent<GridObjects::Objects::TargetChestObject>() != nullptr) {
            if (CameraController) {
                CameraController->SetVerticalPos(Enums::CameraPlace::MainGame,
                                                 object->GetTransform().Position().y, 1.0f);
            }
            break;
        }
    }
}

// Walks the layers, then rows, then columns, and takes the objects that are listed in a cell. The
// take-down and the decoration use the level's own object list instead.
std::vector<GridObjects::GridObject*> MainGameController::ObjectsInCellOrder() const {
    std::vector<GridObjects::GridObject*> objects;
    for (GridObjects::PlatformObject* platform : m_levelObject->PlatformsObjectsList()) {
        const auto& cells = platform->GridCellsArray();
        const int size = platform->PlatformSize;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                GridObjects::GridCell* cell = cells.At(row, column);
                if (cell == nullptr) {
                    continue;
                }
                for (GridObjects::GridObject* object : cell->GridObjectsList()) {
                    objects.push_back(object);
                }
            }
        }
    }
    return objects;
}

std::vector<GridObjects::GridObject*>
MainGameController::ShuffledObjects(const std::vector<GridObjects::GridObject*>& objects) {
    // Shuffles by giving each object a random key and sorting by it: keys 90, 15 and 40 for A, B
    // and C give B, C, A. The input list stays untouched.
    Engine::Random random = FreshGenerator(GetScene());
    std::vector<std::pair<std::uint32_t, GridObjects::GridObject*>> keyed;
    keyed.reserve(objects.size());
    for (GridObjects::GridObject* object : objects) {
        keyed.emplace_back(random.NextUInt(), object);
    }
    // Only the keys are compared, and objects with equal keys keep their order, so pointer values
    // never influence the result.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GridObjects::GridObject*> shuffled;
    shuffled.reserve(keyed.size());
    for (const auto& [key, object] : keyed) {
        shuffled.push_back(object);
    }
    return shuffled;
}

// The list is taken by value because the routine goes on after its caller has returned.
Engine::Routine MainGameController::AppearanceRoutine(std::vector<GridObjects::GridObject*> objects) {
    // Held as references that can turn null, since an object may be destroyed while the routine
    // waits between two steps.
    std::vector<Engine::ObjectRef<GridObjects::GridObject>> order;
    for (GridObjects::GridObject* object : ShuffledObjects(objects)) {
        order.emplace_back(object);
    }
    const int total = static_cast<int>(order.size());
    for (const auto& ref : order) {
        GridObjects::GridObject* object = ref.Get();
        if (object != nullptr) {
            Tweens(GetScene())
                .Scale(object->GetTransform(), 1.0f, kPopDuration)
                .SetEase(Engine::Tweening::Ease::OutBack)
                .OnComplete([this, object, total] {
                    object->RaiseShown();
                    // The timer starts with the next-to-last appearance, not the last.
                    if (++m_appeared == total - 1) {
                        // Testing for equality makes this happen once: of 30 objects the 29th to
                        // finish starts the timer, and the 30th does not start it again.
                        StartTimer();
                    }
                });
        }
        co_await Engine::WaitSeconds{kPopStagger};
    }
}

void MainGameController::StartTimer() {
    // An earlier timer must end first, or two routines would write m_levelSeconds in turn.
    StopRoutine(m_timerRoutine);
    m_levelSeconds = 0.0f;
    ShowTimerPanels();
    m_timerRoutine = StartRoutine(TimerRoutine());
    OnTimerStarted.Invoke();
}

// The timer and the reset button appear with the timer, each only if its panel is shown.
void MainGameController::ShowTimerPanels() {
    if (!UIController) {
        return;
    }
    UI::Panels::LevelTimePanel* timePanel = nullptr;
    if (UIController->TryGetPanel(timePanel)) {
        timePanel->ShowTimer();
    }
    UI::Panels::MainGamePanel* gamePanel = nullptr;
    if (UIController->TryGetPanel(gamePanel)) {
        gamePanel->ShowResetButton(true, false);
    }
}

void MainGameController::HideTimerPanel() {
    UI::Panels::LevelTimePanel* timePanel = nullptr;
    if (UIController && UIController->TryGetPanel(timePanel)) {
        timePanel->HideTimer();
    }
}

// Has no end of its own and runs until StopRoutine is called. The total is local, so each start
// counts from zero, and m_levelSeconds keeps the last value after the stop.
Engine::Routine MainGameController::TimerRoutine() {
    float total = 0.0f;
    while (true) {
        total += Time().DeltaTime();
        m_levelSeconds = total;
        co_await Engine::NextFrame{};
    }
}

void MainGameController::AddTarget(GridObjects::Objects::TargetObject& target) {
    RegisteredTarget entry;
    entry.target = &target;
    GridObjects::Objects::TargetObject* raw = &target;
    // The token is kept with the target so that ReleaseTargets can remove exactly this
    // subscription.
    entry.token = target.OnTargetObjectiveComplete.Subscribe(this, [this, raw] { OnTargetReported(raw); });
    m_targetsList.push_back(std::move(entry));
}

void MainGameController::OnTargetReported(GridObjects::Objects::TargetObject* target) {
    // Each target counts once: a target that reports again must not stand in for another.
    if (std::find(m_completedTargets.begin(), m_completedTargets.end(), target) == m_completedTargets.end()) {
        // With three targets, the reports A, A, B leave the count at two, and the level is
        // completed only when C reports.
        m_completedTargets.push_back(target);
    }
    if (!m_targetsList.empty() && m_completedTargets.size() == m_targetsList.size()) {
        // Recorded now because ReleaseTargets empties both lists.
        m_lastCompletion = {static_cast<int>(m_completedTargets.size()),
                            static_cast<int>(m_targetsList.size())};
        // Stopped before CompleteLevel, which saves m_levelSeconds as the time of the attempt.
        StopRoutine(m_timerRoutine);
        // From here on a late report no longer reaches this controller, so an attempt cannot be
        // completed twice.
        ReleaseTargets();
        CompleteLevel();
    }
}

void MainGameController::ReleaseTargets() {
    for (auto& entry : m_targetsList) {
        // A target may already be gone together with its level, and then there is nothing to
        // unsubscribe from.
        if (GridObjects::Objects::TargetObject* target = entry.target.Get()) {
            target->OnTargetObjectiveComplete.Unsubscribe(entry.token);
        }
    }
    m_targetsList.clear();
    m_completedTargets.clear();
}

void MainGameController::CompleteLevel() {
    LogController->Log("Level Completed!", Engine::Color::Green());
    // Set early, so that a reset pressed from here on is ignored by ResetLevel.
    m_completed = true;
    HideTimerPanel();
    // The level's own buttons stop answering once every target is reached.
    UI::Panels::MainGamePanel* buttons = nullptr;
    if (UIController && UIController->TryGetPanel(buttons)) {
        buttons->ShowResetButton(false, false);
        if (Engine::UI::Button* hint = buttons->m_hintButton.Get()) {
            hint->SetInteractable(false);
        }
    }
    StopRoutine(m_timerRoutine);
    if (AudioController) {
        // The success motif: a rising arpeggio into its chord.
        AudioController->PlayGroupSound(Enums::SoundClass::LevelComplete, Enums::SoundType::Sfx);
    }
    // Listeners are told before the chests are added and the result is saved, so they cannot yet
    // rely on m_completedBefore or m_isRecord for this attempt.
    OnLevelCompleted.Invoke();
    if (DataController) {
        const auto& chapters = DataController->GameData().ChaptersList;
        // Completed before, whether or not the chapter screen has shown it yet
        // (Completing): the chests are paid once.
        const bool completedBefore =
            m_chapterNum < static_cast<int>(chapters.size()) &&
            m_levelNum < static_cast<int>(chapters[static_cast<size_t>(m_chapterNum)].LevelsList.size()) &&
            Data::IsCompleted(chapters[static_cast<size_t>(m_chapterNum)]
                                  .LevelsList[static_cast<size_t>(m_levelNum)]
                                  .ProgressState);
        // A level beyond the end of the saved lists counts as not completed. The answer has to be
        // taken before DataController->CompleteLevel below, which receives this completion.
        m_completedBefore = completedBefore;
        if (!completedBefore) {
            for (const auto& reward : m_currentLevel->ChestRewards) {
                DataController->AddChest(reward.ChestType, reward.Count, true);
            }
        }
        DataController->CompleteLevel(m_chapterNum, m_levelNum, m_levelSeconds,
                                      [this](bool isRecord) { m_isRecord = isRecord; });
    }
    // Started last, because a level with no decorators goes straight on to the complete screen,
    // which needs the stored result.
    m_decorationRoutine = StartRoutine(DecorationRoutine());
}

// The decorated level gives way to the level-complete screen, but only while the
// game still stands in the level: a level left during its decoration leaves no
// request behind.
void MainGameController::FinishDecoration() {
    // The event goes out in whatever state the game is; only the request for the complete screen
    // depends on the state.
    OnDecorationFinished.Invoke();
    if (StateController && StateController->EnteredState() == "MainGameState" &&
        StateController->NextState() == "MainGameState") {
        StateController->SetState("LevelCompleteState");
    }
}

Engine::Routine MainGameController::DecorationRoutine() {
    std::vector<Engine::ObjectRef<GridObjects::BlockDecorator>> decorators;
    if (LevelObject* level = m_levelObject.Get()) {
        for (GridObjects::GridObject* object : ShuffledObjects(level->GridObjectsList())) {
            if (auto* decorator = object->GetComponent<GridObjects::BlockDecorator>()) {
                decorators.emplace_back(decorator);
            }
        }
    }
    // Both counters are set before the first decoration is created, since its callback compares
    // them.
    m_decorated = 0;
    m_toDecorate = static_cast<int>(decorators.size());
    // With nothing to decorate no callback would ever come, so the finish is called directly.
    if (m_toDecorate == 0) {
        FinishDecoration();
        co_return;
    }
    for (const auto& ref : decorators) {
        if (GridObjects::BlockDecorator* decorator = ref.Get()) {
            decorator->InstantiateBlockDecoration([this] {
                if (++m_decorated == m_toDecorate) {
                    FinishDecoration();
                }
            });
        } else if (++m_decorated == m_toDecorate) {
            // A decorator that has gone still counts as done. With five decorators and one lost,
            // the count would otherwise stop at four and the level would never move on.
            FinishDecoration();
        }
        co_await Engine::WaitSeconds{kDecorationStagger};
    }
}

// Ends the timer and the targets of the attempt but leaves the level object standing, so that
// ResetLevel can still animate it away.
void MainGameController::ClearAttempt() {
    StopRoutine(m_timerRoutine);
    m_levelSeconds = 0.0f;
    ReleaseTargets();
}

void MainGameController::ResetLevel() {
    // A finished level is not taken down by a late press: the complete screen decides what follows.
    if (m_completed) {
        return;
    }
    // The targets are released before the objects shrink, so a report made during the take-down
    // cannot complete the level.
    ClearAttempt();
    HideTimerPanel();
    // A take-down already under way is stopped, as two of them would both raise m_takenDown.
    StopRoutine(m_takeDownRoutine);
    m_takeDownRoutine = StartRoutine(TakeDownRoutine());
}

Engine::Routine MainGameController::TakeDownRoutine() {
    // The level being removed gets its own reference, because the rebuild points m_levelObject at
    // the new one.
    m_oldLevelObject = m_levelObject;
    std::vector<Engine::ObjectRef<GridObjects::GridObject>> order;
    if (LevelObject* old = m_oldLevelObject.Get()) {
        for (GridObjects::GridObject* object : ShuffledObjects(old->GridObjectsList())) {
            order.emplace_back(object);
        }
    }
    m_takenDown = 0;
    const int total = static_cast<int>(order.size());
    for (const auto& ref : order) {
        if (GridObjects::GridObject* object = ref.Get()) {
            Tweens(GetScene())
                .Scale(object->GetTransform(), 0.0f, kPopDuration)
                .SetEase(Engine::Tweening::Ease::InBack)
                .OnComplete([this, object, total] {
                    object->RaiseHidden();
                    // The level is rebuilt at the next-to-last take-down, not the last.
                    if (++m_takenDown == total - 1) {
                        // The camera is detached before the level is destroyed; if it hangs under
                        // the level, it would be destroyed with it.
                        DetachGameCamera();
                        if (LevelObject* old = m_oldLevelObject.Get()) {
                            GetScene().Destroy(old->GetObject());
                        }
                        // The rebuild runs as a routine of its own, since the take-down may still
                        // be in its last wait.
                        StartRoutine(RebuildAfterFrame());
                    }
                });
        }
        co_await Engine::WaitSeconds{kPopStagger};
    }
}

Engine::Routine MainGameController::RebuildAfterFrame() {
    // Waiting for the end of the frame keeps the new level from being built inside a tween
    // callback of the old one.
    co_await Engine::EndOfFrame{};
    InstantiateLevel(m_chapterNum, m_levelNum);
}

void MainGameController::DetachGameCamera() {
    if (m_gameCamera != nullptr) {
        m_gameCamera->SetParent(nullptr, true);
    }
}

// The timer is not among these; ClearAttempt stops it.
void MainGameController::StopLevelRoutines() {
    StopRoutine(m_appearanceRoutine);
    StopRoutine(m_takeDownRoutine);
    StopRoutine(m_decorationRoutine);
}

// Removes the level without animation and builds no new one. The attempt and its routines end
// first, then the camera is detached, and only then are the level objects destroyed.
void MainGameController::DestroyLevelImmediately() {
    ClearAttempt();
    // Nothing of the attempt may touch the level once it is gone.
    StopLevelRoutines();
    DetachGameCamera();
    if (LevelObject* level = m_levelObject.Get()) {
        GetScene().Destroy(level->GetObject());
    }
    if (LevelObject* old = m_oldLevelObject.Get()) {
        GetScene().Destroy(old->GetObject());
    }
    // Both references are cleared, so later checks find no level until InstantiateLevel sets one.
    m_levelObject.Reset();
    m_oldLevelObject.Reset();
}

} // namespace Tolvane::Scripts::Controllers
