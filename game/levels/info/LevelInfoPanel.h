// The level info screen: titles, chest rewards, best time, level steps and pages, and the minecart start.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/frame/Enums.h"
#include "game/map/MapPointsConfig.h"
#include "game/ui/UIPanel.h"
#include "game/ui/panels/SharedPanels.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::Configs {
class GameStartStringsConfig;
}
namespace Tolvane::Scripts::UI {
class IPopUpNotifications;
class ScaleUIAnimator;
class MoveUIAnimator;
class BackPanel;
class IconSlot;
class LevelPagination;
class LevelInfoLevelButton;
} // namespace Tolvane::Scripts::UI
namespace Tolvane::Scripts::UI::Panels {
class CircleMaskPanel;
}

namespace Tolvane::Scripts::UI::Panels {

// Keeps the shown level as indexes plus copies of its saved data, and leaves the layout to whoever
// fills the public references before Show.
class LevelInfoPanel : public UIPanel, public IHasBackPanel {
public:
    // The masks take one value at {0}. The template that builds the panel replaces these defaults.
    std::string m_chapterTitleMask = "Chapter {0}";
    std::string m_levelTitleMask = "Level {0}";
    std::string m_completedLevelTitleMask = "Level {0} \xE2\x9C\x93";
    std::string m_playButtonTextMask = "{0}";
    std::string m_restartButtonTextMask = "{0}";
    std::string m_noCompletionTimeString = "--:--";

    // The panel tests its button and text references before using them, so a layout may leave one
    // out.
    Engine::ObjectRef<Engine::UI::Button> m_closeButton;
    Engine::ObjectRef<Engine::UI::Button> m_playButton;
    Engine::ObjectRef<LevelInfoLevelButton> m_previousLevelButton;
    Engine::ObjectRef<LevelInfoLevelButton> m_nextLevelButton;
    Engine::ObjectRef<Engine::UI::Text> m_chapterTitleText;
    Engine::ObjectRef<Engine::UI::Text> m_levelTitleText;
    Engine::ObjectRef<Engine::UI::Text> m_levelNameText;
    Engine::ObjectRef<Engine::UI::Text> m_playButtonText;
    Engine::ObjectRef<Engine::UI::Text> m_bestTimeText;
    Engine::ObjectRef<LevelPagination> m_levelPagination;

    Engine::ObjectRef<Engine::UI::RectTransform> m_contentBlock;
    Engine::ObjectRef<Engine::UI::RectTransform> m_upperBlock;
    Engine::ObjectRef<Engine::UI::RectTransform> m_iconSlotsRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_noRewardBlock;
    // What the reward row says when the level pays no chests.
    Engine::ObjectRef<Engine::SceneObject> m_noChestsLabel;

    Engine::ObjectRef<ScaleUIAnimator> m_playButtonScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_rewardBlockScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_timeBlockScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_levelTitleScaleUIAnimator;
    Engine::ObjectRef<ScaleUIAnimator> m_startTextScaleUIAnimator;
    Engine::ObjectRef<MoveUIAnimator> m_startTextMoveUIAnimator;

    Engine::ObjectRef<Engine::UI::RectTransform> m_minecartRider;
    Engine::ObjectRef<Engine::UI::RectTransform> m_minecartRiderShadow;
    // The cart drops from the start point to the end point's y, then rides to the ride point's x.
    // The end point's x and the ride point's y take no part in the movement.
    Engine::Vector2 m_minecartStartPoint{0.0f};
    Engine::Vector2 m_minecartEndPoint{0.0f};
    Engine::Vector2 m_minecartRidePoint{0.0f};
    // Where the mask closes, in the panel's canvas units from the screen's bottom left.
    Engine::ObjectRef<Engine::UI::RectTransform> m_circleMaskPoint;

    // Lists, because a layout may have several images that take the chapter's biome sprites. Empty
    // entries are skipped.
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_panelInners;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_panelBorders;
    Engine::ObjectRef<Engine::UI::Image> m_leftArrow;
    Engine::ObjectRef<Engine::UI::Image> m_rightArrow;

    Engine::Inject<Configs::GameStartStringsConfig> GameStartStringsConfig{this};
    Engine::Inject<Configs::MapPointsConfig> MapPointsConfig{this};
    Engine::Inject<UI::IPopUpNotifications> PopUps{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    // Both numbers count from zero. Besides setting the level, it binds the step buttons and picks
    // the biome's sprites, which SetLevel alone does not do.
    void Initialize(const Scripts::ChapterData& chapterData, int chapterNum, int levelNum);
    // Leaves the shown level unchanged if the index is out of range or the level is locked; a
    // locked one also raises a notification.
    void SetLevel(int levelNum);
    void HidePanel() override;
    BackPanel* GetBackPanel() const override { return m_backPanel.Get(); }
    void SetBackPanel(BackPanel* backPanel) override { m_backPanel = backPanel; }

    int ChapterNum() const { return m_chapterNum; }
    int LevelNum() const { return m_levelNum; }
    // Whether the start sequence has begun (it runs once).
    bool Starting() const { return m_starting; }
    // The minecart's look: "Ground" once it lands, "Ride" once it rides off.
    const std::string& MinecartLook() const { return m_minecartLook; }
    // The best-time label's text for a time in seconds.
    static std::string FormatBestTime(float seconds);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The Refresh methods read the level members, so SetLevel calls them after storing a new
    // level.
    void RefreshTitle();
    void RefreshLevelButtons();
    void RefreshRewards();
    void RefreshPlayButton();
    void RefreshBestTime();
    void StartLevel();
    CircleMaskPanel* Mask() const;
    const Scripts::LevelData& LevelAt(int levelNum) const;

    // A copy, replaced from the saved game by SetLevel, so changes made to it do not reach the
    // save.
    Scripts::ChapterData m_chapterData;
    Scripts::LevelData m_levelData;
    int m_chapterNum = 0;
    int m_levelNum = 0;
    // The same numbers counted from one, for display: index 3 is level 4, with 3 and 5 on the step
    // buttons.
    int m_realChapterNum = 1;
    int m_realLevelNum = 1;
    Enums::BiomeType m_biomeType = Enums::BiomeType::Plains;
    // Not owned. It points at the config's entry for the biome and is null until Initialize, so
    // that entry must stay in place.
    const Map::MapPointProperties* m_pointProperties = nullptr;
    Engine::ObjectRef<BackPanel> m_backPanel;
    // Zero while no back panel subscription is held.
    std::uint64_t m_backToken = 0;
    bool m_bound = false;
    // Set by StartLevel and not cleared by the panel, so one panel starts at most one level.
    bool m_starting = false;
    // Empty until the cart lands.
    std::string m_minecartLook;
};

} // namespace Tolvane::Scripts::UI::Panels
