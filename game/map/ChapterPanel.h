// The chapter screen: its title and progress, one piston button per level wired by redstone, and a walker.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"
#include "game/map/MapPointsConfig.h"
#include "game/ui/UIPanel.h"
#include "game/ui/panels/SharedPanels.h"

#include <optional>
#include <string>
#include <vector>

namespace Tolvane::Scripts::UI {
class IPopUpNotifications;
class BackPanel;

// A wire piece between two level buttons: lit once the level before it is completed.
class RedstoneLine : public Engine::Component {
public:
    Engine::Color m_redstoneInactiveColor{0.36f, 0.08f, 0.08f, 1.0f};
    Engine::Color m_redstoneActiveColor{1.0f, 0.16f, 0.12f, 1.0f};
    Engine::ObjectRef<Engine::UI::Image> m_redstoneImage;
    // The sparks over a lit wire (small images that flicker while it is lit).
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_redstoneParticles;

    void Activate(bool active);
    bool Active() const { return m_active; }

protected:
    void Awake() override { Activate(false); }
    void Update() override;

private:
    bool m_active = false;
    float m_clock = 0.0f;
};

// One level of the chapter screen: a piston with the level's Roman number.
// Its looks follow the level's progress: hidden (locked), rising (being
// unlocked), standing (unlocked), pushing (being completed), pushed out (completed).
class LevelButton : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::RectTransform> m_textRect;
    Engine::ObjectRef<Engine::UI::Text> m_levelText;
    Engine::ObjectRef<Engine::UI::RectTransform> m_pistonBody;
    Engine::ObjectRef<Engine::UI::RectTransform> m_pistonHead;
    Engine::ObjectRef<Engine::UI::Image> m_lockImage;
    std::vector<Engine::ObjectRef<RedstoneLine>> m_redstoneLinesList;

    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<UI::IPopUpNotifications> PopUps{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<Controllers::AudioController> AudioController{this};

    void Initialize(int chapterNumber, int levelNumber);
    void SetTextOffset(float offset);
    // The tap: a locked level says so; any other opens its level info.
    void OnClick();

    int ChapterNumber() const { return m_chapterNumber; }
    int LevelNumber() const { return m_levelNumber; }
    // The last look asked for: "Hided", "Show", "Showed", "Complete" or "Completed".
    const std::vector<std::string>& Triggers() const { return m_triggers; }

protected:
    void OnDestroy() override;

private:
    void Trigger(const std::string& name);
    void PlayUiSound(Enums::SoundClass sound, float volume);
    int m_chapterNumber = 0;
    int m_levelNumber = 0;
    std::vector<std::string> m_triggers;
    bool m_bound = false;
};

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::UI::Panels {

class ChapterPanel : public UIPanel, public IHasBackPanel {
public:
    std::string m_chapterTitleMask = "Chapter {0}";
    std::string m_completedChapterTitleMask = "Chapter {0} \xE2\x9C\x93";
    std::string m_chapterProgressMask = "{0} of {1} levels";
    Engine::ObjectRef<Engine::UI::RectTransform> m_contentRect;
    Engine::ObjectRef<Engine::UI::Button> m_closeButton;
    Engine::ObjectRef<Engine::UI::Text> m_chapterTitleText;
    Engine::ObjectRef<Engine::UI::Text> m_chapterSubtitleText;
    Engine::ObjectRef<Engine::UI::Text> m_chapterProgressText;
    Engine::ObjectRef<Engine::UI::RectTransform> m_characterRectTransform;
    Engine::Vector2 m_startMovePoint{0.0f};
    Engine::Vector2 m_endMovePoint{0.0f};
    Engine::ObjectRef<Engine::UI::Image> m_panelInner;
    Engine::ObjectRef<Engine::UI::Image> m_panelBorder;
    std::vector<Engine::ObjectRef<LevelButton>> m_levelButtonsList;
    Engine::Inject<Configs::MapPointsConfig> MapPointsConfig{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void Hide(Callback callback, float hideDelay) override;
    void SetChapterNum(int chapterNum);
    int ChapterNum() const { return m_chapterNum; }

    BackPanel* GetBackPanel() const override { return m_backPanel.Get(); }
    void SetBackPanel(BackPanel* backPanel) override { m_backPanel = backPanel; }
    void HidePanel() override;

    // The walker's look: "Walk" or "Idle".
    const std::string& CharacterLook() const { return m_characterLook; }
    // Volume of a step of the walker at screen x, for a content rect of that span.
    static float WalkStepVolume(float figureX, float screenWidth, float contentMinX, float contentWidth);

protected:
    void OnDestroy() override;

private:
    void StartWalk();
    void WalkSound();
    int m_chapterNum = 0;
    Engine::ObjectRef<BackPanel> m_backPanel;
    std::uint64_t m_backToken = 0;
    // The walk: out to the end point, a rest, back to the start, a rest, for ever.
    int m_walkPhase = -1;
    float m_walkClock = 0.0f;
    float m_restOut = 1.0f;
    float m_restBack = 1.0f;
    std::string m_characterLook = "Idle";
    float m_stepClock = 0.0f;
    void Update() override;
};

} // namespace Tolvane::Scripts::UI::Panels
