// The level-complete screen: progress strip with the walking figure, the time count, the record
// sequence with its screenshot and share offer, the chest rewards, fireworks, home and next buttons.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "game/data/GameData.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Configs {
class ShareConfig;
}
namespace Tolvane::Scripts::UI {
class IconSlot;
class ScaleUIAnimator;
} // namespace Tolvane::Scripts::UI
namespace Tolvane::Scripts {
class AnimatorEventReceiver;
}

namespace Tolvane::Scripts::UI {

// The little figure that walks along the progress strip: "Walk" sets it
// stepping (a bob and a sway, and the "WalkSound" event on every footfall
// through its event receiver), "Idle" stands it still.
class WalkingFigure : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_body;
    Engine::ObjectRef<Scripts::AnimatorEventReceiver> m_eventReceiver;
    float m_stepsPerSecond = 4.0f;
    float m_bobHeight = 10.0f;

    void SetTrigger(const std::string& name);
    bool IsWalking() const { return m_walking; }
    int Steps() const { return m_steps; }

protected:
    void Update() override;

private:
    bool m_walking = false;
    float m_phase = 0.0f;
    int m_steps = 0;
};

// A strip of repeating tiles that scrolls sideways while its speed is set
// (the meadow behind the walking figure); speed in strip widths per second.
class ScrollingStrip : public Engine::Component {
public:
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_tiles;
    float m_tileWidth = 100.0f;

    void SetScrollSpeed(Engine::Vector2 speed) { m_speed = speed; }
    Engine::Vector2 ScrollSpeed() const { return m_speed; }

protected:
    void Update() override;

private:
    Engine::Vector2 m_speed{0.0f};
    float m_offset = 0.0f;
};

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::UI::Panels {

class LevelCompletePanel : public UIPanel {
public:
    // Authored.
    Engine::Vector2 m_moveScrollSpeed{0.2f, 0.0f};
    float m_strikeDelay = 0.2f;
    Engine::Color m_flashTransparentColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<std::string> m_timeTextFrames;
    std::string m_shareTextMask = "{0} {1}";
    // Where the record picture is kept for sharing; empty: the save's folder, under "cache".
    std::filesystem::path m_screenshotFolder;
    // The palette the record label's letters cycle through, and the time per colour.
    std::vector<Engine::Color> m_recordPalette;
    float m_recordSwapDelay = 0.1f;

    Engine::ObjectRef<Engine::UI::RectTransform> m_contentRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_progressRect;
    Engine::ObjectRef<Engine::SceneObject> m_previousLevelObject;
    Engine::ObjectRef<Engine::SceneObject> m_nextLevelObject;
    Engine::ObjectRef<Engine::UI::RectTransform> m_completeImage;
    Engine::ObjectRef<Engine::UI::RectTransform> m_secondCompleteImage;
    Engine::ObjectRef<Engine::UI::Text> m_currentLevelText;
    Engine::ObjectRef<Engine::UI::Text> m_nextLevelText;
    Engine::ObjectRef<ScrollingStrip> m_sceneScrollingRawImage;
    Engine::ObjectRef<Engine::UI::Image> m_panelBorder;
    Engine::ObjectRef<Engine::UI::Image> m_panelInner;
    Engine::ObjectRef<WalkingFigure> m_characterAnimatorWrapper;
    Engine::ObjectRef<Scripts::AnimatorEventReceiver> m_characterAnimatorEventReceiver;

    Engine::ObjectRef<Engine::UI::Text> m_timeTitle;
    Engine::ObjectRef<Engine::UI::Text> m_timeText;
    Engine::ObjectRef<Engine::UI::Text> m_recordText;

    Engine::ObjectRef<Engine::UI::Button> m_homeScreenButton;
    Engine::ObjectRef<Engine::UI::Button> m_homeScreenButtonCompleted;
    Engine::ObjectRef<Engine::UI::Button> m_completeButton;
    Engine::ObjectRef<Engine::UI::Button> m_shareButton;

    Engine::ObjectRef<Engine::UI::RectTransform> m_iconSlotsRect;
    std::vector<Engine::ObjectRef<IconSlot>> m_iconSlots;
    Engine::ObjectRef<Engine::UI::RectTransform> m_noRewardBlock;
    Engine::ObjectRef<ScaleUIAnimator> m_rewardBlockScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_rewardTitleScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_rewardSlotsScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_timeBlockScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_timeTitleScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_timeTextScaleUIAnimator;

    std::vector<Engine::ObjectRef<Engine::UI::UIParticleSystem>> m_fireworksParticles;
    Engine::ObjectRef<Engine::UI::RectTransform> m_fireworksParticlesRect;

    Engine::ObjectRef<Engine::UI::RectTransform> m_screenshotRect;
    Engine::ObjectRef<Engine::UI::Image> m_screenshotImage;
    Engine::ObjectRef<Engine::UI::Image> m_screenshotFlash;
    Engine::Vector2 m_screenshotPoint{0.0f, 0.0f};
    // The box the shrunk picture fits into there (the units of the picture's parent).
    Engine::Vector2 m_screenshotSlot{216.0f, 384.0f};
    std::vector<Engine::ObjectRef<UIElement>> m_shareAnimators;
    Engine::ObjectRef<Engine::UI::Text> m_shareText;

    Engine::Inject<Configs::ShareConfig> ShareConfig{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void ShowImmediately(Callback callback) override;

    // What the buttons do (each answers its first press only).
    void GoHome();
    void GoNext();
    void Share();

    // The time label's text for a time in seconds: "mm:ss" with the milliseconds smaller.
    static std::string FormatTime(float seconds);

    // Observable state.
    const std::filesystem::path& ScreenshotPath() const { return m_screenshotPath; }
    bool ScreenshotTaken() const { return !m_screenshotPath.empty(); }
    bool ShareOffered() const { return m_shareOffered; }
    bool RecordShown() const { return m_recordShown; }
    int RewardParticleBursts() const { return m_rewardBursts; }
    int FireworkBursts() const { return m_fireworkBursts; }
    int ChapterNum() const { return m_chapterNum; }
    int LevelNum() const { return m_levelNum; }
    // Raised when a share finished, with whether it paid.
    Engine::Event<bool> OnShareFinished;
    // Raised once the record picture was written (or failed: false).
    Engine::Event<bool> OnScreenshotFinished;

protected:
    void OnDestroy() override;

private:
    void Arrange();
    void ArrangeButtons(bool lastLevel, bool completed);
    void ShowProgress(bool lastLevel);
    void Walk(float fromX, float toX, float duration, Engine::UI::Text* shrinkNumber,
              Engine::UI::RectTransform* growMark);
    void CountTime();
    void PlayRecord();
    void ShowRewards();
    void SkinByBiome();
    void TakeScreenshot();
    void OnScreenshot(std::optional<Engine::Render::Image> image);
    void ShowShareOffer(bool show);
    void OnAnimationEvent(const std::string& name);
    Engine::Routine FireworksRoutine();
    Engine::Routine RecordWaveRoutine();
    void Keep(const Engine::Tweening::Tween& tween) { m_sequencesList.push_back(tween); }
    bool Busy();

    int m_chapterNum = 0;
    int m_levelNum = 0;
    Scripts::ChapterData m_chapterData;
    Scripts::LevelData m_levelData;
    std::vector<Engine::Tweening::Tween> m_sequencesList;
    std::shared_ptr<Engine::Render::Texture> m_screenshotTexture;
    std::filesystem::path m_screenshotPath;
    float m_contentRectInitialYPos = 0.0f;
    bool m_arranged = false;
    bool m_busy = false;
    bool m_sharing = false;
    bool m_shared = false;
    bool m_shareOffered = false;
    bool m_recordShown = false;
    int m_rewardBursts = 0;
    int m_fireworkBursts = 0;
    std::uint64_t m_eventToken = 0;
};

} // namespace Tolvane::Scripts::UI::Panels
