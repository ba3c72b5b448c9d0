#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/levels/panels/LevelAttempt.h"
#include "game/ui/UIPanel.h"
#include "game/ui/animators/BaseUIAnimator.h"

#include <string>

namespace Tolvane::Scripts::UI::Panels {

// The running time of the attempt over the best time of the level. Once the
// running time reaches the best one the two blocks merge into one: the best
// can no longer be beaten.
class LevelTimePanel : public UIPanel {
public:
    float m_monoSpace = 1.0f;
    Engine::UI::SpritePtr m_roundPanel;
    Engine::ObjectRef<Engine::UI::Text> m_currentTimeText;
    Engine::ObjectRef<Engine::UI::Text> m_previousTimeText;
    Engine::ObjectRef<Engine::UI::RectTransform> m_currentTimeBlock;
    Engine::ObjectRef<Engine::UI::RectTransform> m_previousTimeBlock;
    Engine::ObjectRef<Engine::UI::RectTransform> m_bestScoreTitleRect;
    Engine::ObjectRef<Engine::UI::Image> m_currentTimeBlockImage;
    Engine::ObjectRef<Engine::UI::Image> m_previousTimeBlockImage;
    Engine::ObjectRef<ScaleUIAnimator> m_timerScaleUIAnimator;
    bool m_scoreMerged = false;
    float m_completeTime = 0.0f;
    // Positions of the saved chapter and level records (read when needed, so
    // a save that grows cannot leave them dangling).
    int m_chapterData = -1;
    int m_levelData = -1;

    // The level play controller (MainGameController binds under this).
    Engine::Inject<Controllers::ILevelAttempt> LevelAttempt{this};

    bool IsMultiple() const override { return false; }

    void ShowTimer();
    void HideTimer();
    void SetAsMerged(bool merged) { m_scoreMerged = merged; }
    bool IsMerged() const { return m_scoreMerged; }

    // "<mspace={0}>{1:D2}:{2:D2}<voffset=0.15em><size=80%>.{3:D3}": minutes,
    // seconds and milliseconds of the time rounded to whole milliseconds (hours not shown).
    static std::string FormatTime(float seconds, float monoSpace);

    // The saved record of the level being played (none when it is not in the save).
    const LevelData* LevelRecord() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Merge(float duration);
};

} // namespace Tolvane::Scripts::UI::Panels
