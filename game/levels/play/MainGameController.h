#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/render/RenderTypes.h"
#include "game/data/DataLinks.h"
#include "game/frame/BaseController.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/panels/LevelAttempt.h"

#include <vector>

namespace Tolvane::Scripts {
class LevelObject;
namespace GridObjects {
class GridObject;
namespace Objects {
class TargetObject;
}
} // namespace GridObjects
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::Controllers {

// Points around a level's layers in world space: the corners of every cell's
// block, with a little room above for what stands there. And the centre its
// view turns about, in the level's own space.
std::vector<Engine::Vector3> LevelOutline(const LevelObject& level);
Engine::Vector3 LevelTurningCentre(const LevelObject& level);

} // namespace Tolvane::Scripts::Controllers

namespace Tolvane::Scripts::Controllers {

// One attempt at a level: it builds the level, makes it appear block by block,
// times the attempt, counts the targets that receive their chest, records the
// result, decorates the finished level; a reset takes the level down block by
// block and builds it anew.
class MainGameController : public BaseController, public Data::ILevelTimer, public ILevelAttempt {
    TOLVANE_BINDABLE(MainGameController, Data::ILevelTimer, ILevelAttempt)
public:
    void InstantiateLevel(int chapterNum, int levelNum);
    void AddTarget(GridObjects::Objects::TargetObject& target);
    void ResetLevel() override;
    void DestroyLevelImmediately();
    void StopLevelRoutines();

    float LevelSeconds() const override { return m_levelSeconds; }
    bool IsRecord() const { return m_isRecord; }
    // Whether the level had been completed before this attempt (its chests were not paid again).
    bool WasCompletedBefore() const { return m_completedBefore; }
    int ChapterNum() const override { return m_chapterNum; }
    int LevelNum() const override { return m_levelNum; }
    // The numbers of the attempt about to start, for the level screen's panels
    // made before the level itself.
    void SetLevelNumbers(int chapterNum, int levelNum) {
        m_chapterNum = chapterNum;
        m_levelNum = levelNum;
    }
    LevelObject* CurrentLevelObject() const { return m_levelObject.Get(); }
    bool IsTimerRunning() const { return IsRoutineRunning(m_timerRoutine); }
    int RegisteredTargets() const { return static_cast<int>(m_targetsList.size()); }
    int CompletedTargets() const { return static_cast<int>(m_completedTargets.size()); }
    // Distinct targets that had reported and all registered targets, as they
    // stood when the level last completed (completion clears the live lists).
    struct CompletionCount {
        int completedTargets = 0;
        int targets = 0;
    };
    CompletionCount LastCompletion() const { return m_lastCompletion; }

    // Raised when the timer starts (the level has appeared), when every target
    // has its chest (before the chests are paid), and when the finished level
    // is decorated (the moment the level-complete screen takes over).
    Engine::Event<> OnTimerStarted;
    Engine::Event<> OnLevelCompleted;
    Engine::Event<> OnDecorationFinished;

protected:
    void Initialize() override { BaseController::Initialize(); }

private:
    void DressInBiome(Engine::SceneObject& levelRoot);
    // Raises OnDecorationFinished and asks for the level-complete screen.
    void FinishDecoration();
    struct RegisteredTarget {
        Engine::ObjectRef<GridObjects::Objects::TargetObject> target;
        Engine::Event<>::Token token = 0;
    };

    void ClearAttempt();
    void ReleaseTargets();
    void OnTargetReported(GridObjects::Objects::TargetObject* target);
    void CompleteLevel();
    void StartTimer();
    void DetachGameCamera();
    void ShowTimerPanels();
    void HideTimerPanel();
    std::vector<GridObjects::GridObject*>
    ShuffledObjects(const std::vector<GridObjects::GridObject*>& objects);
    std::vector<GridObjects::GridObject*> ObjectsInCellOrder() const;

    Engine::Routine AppearanceRoutine(std::vector<GridObjects::GridObject*> objects);
    Engine::Routine TimerRoutine();
    Engine::Routine TakeDownRoutine();
    Engine::Routine RebuildAfterFrame();
    Engine::Routine DecorationRoutine();

    const Levels::GameChapter* m_currentChapter = nullptr;
    const Levels::GameLevel* m_currentLevel = nullptr;
    int m_chapterNum = 0;
    int m_levelNum = 0;
    Engine::ObjectRef<LevelObject> m_levelObject;
    Engine::ObjectRef<LevelObject> m_oldLevelObject;
    std::vector<RegisteredTarget> m_targetsList;
    // Targets that have reported: each counts once, however often it reports.
    std::vector<const GridObjects::Objects::TargetObject*> m_completedTargets;
    CompletionCount m_lastCompletion;
    float m_levelSeconds = 0.0f;
    bool m_isRecord = false;
    bool m_completedBefore = false;
    // Every target of this attempt has its chest.
    bool m_completed = false;
    Engine::Transform* m_gameCamera = nullptr;
    int m_appeared = 0;
    int m_takenDown = 0;
    int m_decorated = 0;
    int m_toDecorate = 0;
    Engine::RoutineHandle m_timerRoutine;
    Engine::RoutineHandle m_appearanceRoutine;
    Engine::RoutineHandle m_takeDownRoutine;
    Engine::RoutineHandle m_decorationRoutine;
};

} // namespace Tolvane::Scripts::Controllers
