// The chapter markers of the map: the panel that hosts them and the marker that follows its landmark.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/frame/Enums.h"
#include "game/map/MapPointsConfig.h"
#include "game/ui/UIPanel.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::UI {
class IPopUpNotifications;
}

namespace Tolvane::Scripts::UI::Panels {

// Hosts the markers while the map is up.
class MapPointsPanel : public UIPanel {
public:
    bool IsMultiple() const override { return false; }
};

} // namespace Tolvane::Scripts::UI::Panels

namespace Tolvane::Scripts::UI {

// A chapter's marker: number, biome picture, progress; it rides over its
// landmark and shrinks towards the screen's edges.
class MapPoint : public Engine::Component {
public:
    // The margins inside which a marker counts as on screen, at the
    // 1080 × 1920 reference; they scale with the screen.
    static constexpr float kReferenceMarginX = 200.0f;
    static constexpr float kReferenceMarginY = 300.0f;
    // The marker's scale on screen and near the edges.
    static constexpr float kOnScreenScale = 0.9f;
    static constexpr float kOffScreenScale = 0.7f;

    // How far the marker's art reaches above its pin point, in its own units:
    // it takes its full look only where all of that fits under the resource bar.
    float m_topReach = 0.0f;
    // How far (canvas units) the marker fades out while going under an element
    // of the resource bar or the bottom menu.
    float m_fadeDistance = 60.0f;
    Engine::Vector2 m_openedProgressPos{0.0f, -150.0f};
    Engine::Vector2 m_closedProgressPos{0.0f, -60.0f};
    Engine::Color m_completedColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color m_lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string m_lockedString = "Locked";
    std::string m_completedString = "Completed";
    std::string m_progressString = "Progress";
    std::string m_progressValueMask = "{0}/{1}";

    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::RectTransform> m_rectTransform;
    Engine::ObjectRef<Engine::SceneObject> m_content;
    // Fades the marker out as it comes up under the resource bar or down under the bottom menu.
    Engine::ObjectRef<Engine::UI::CanvasGroup> m_contentGroup;
    // The parts of the marker that must not show under the bars: its picture, badge and progress plank.
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_artRects;
    Engine::ObjectRef<Engine::UI::RectTransform> m_leftGroup;
    Engine::ObjectRef<Engine::UI::RectTransform> m_rightGroup;
    Engine::ObjectRef<Engine::UI::RectTransform> m_character;
    Engine::ObjectRef<Engine::UI::RectTransform> m_progressRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_pointStateRect;
    Engine::ObjectRef<Engine::UI::Image> m_pointStateImage;
    Engine::ObjectRef<Engine::UI::Image> m_pointStateIcon;
    Engine::ObjectRef<Engine::UI::Image> m_progressBarInner;
    Engine::ObjectRef<Engine::UI::Image> m_background;
    Engine::ObjectRef<Engine::UI::Image> m_sky;
    Engine::ObjectRef<Engine::UI::Text> m_chapterNumberText;
    Engine::ObjectRef<Engine::UI::Text> m_progressTitleText;
    Engine::ObjectRef<Engine::UI::Text> m_progressValueText;
    Engine::ObjectRef<Engine::SceneObject> m_clouds;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_shinyList;
    // The pictures that go grey while the chapter is locked.
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_grayscaleList;
    Engine::UI::SpritePtr m_lockedIcon;
    Engine::UI::SpritePtr m_completedIcon;

    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Configs::LevelsConfig> LevelsConfig{this};
    Engine::Inject<Configs::MapPointsConfig> MapPointsConfig{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<UI::IPopUpNotifications> PopUps{this};
    Engine::Inject<Controllers::CameraController> CameraController{this};

    void SetChapterNumber(int chapterNumber);
    // Reads the chapter's state and biome and dresses the marker for them.
    void Initialize();
    // Follows the transform from now on; the marker moves onto it at once.
    void SetFollowTarget(Engine::Transform* target);

    int ChapterNumber() const { return m_chapterNumber; }
    Enums::ProgressState ProgressState() const { return m_progressState; }
    // The look the marker shows: "Sword", "Flag" or the biome's name; empty while unset.
    const std::string& MarkerLook() const { return m_markerLook; }
    bool OnScreen() const { return m_onScreen; }
    bool ShinePlaying() const { return m_played; }
    // Whether the landmark is in front of the camera (the marker is hidden otherwise).
    bool InFront() const { return m_inFront; }
    // The marker's tap.
    void OpenChapterPanel();

    // Whether a screen point lies inside the margins of a screen of that size.
    static bool IsInsideMargins(Engine::Vector2 point, Engine::Vector2 screen);
    // The same on a screen whose top and bottom bands (pixels) are taken by the
    // resource bar and the bottom menu: a margin is never narrower than its band.
    static bool IsInsideMargins(Engine::Vector2 point, Engine::Vector2 screen, float topBand,
                                float bottomBand);
    // How opaque a marker whose art covers the rectangles `art` is beside the
    // bars' elements `covers` (screen rectangles): 1 while no part of its art
    // goes under any of them, fading to 0 as one goes `fade` pixels under one
    // (the shallower way out of the two axes counts).
    static float ClearOf(const std::vector<Engine::UI::Rect>& art,
                         const std::vector<Engine::UI::Rect>& covers, float fade);
    // How opaque the marker is now (it answers taps only while it shows).
    float Clearance() const { return m_clearance; }

protected:
    void LateUpdate() override;

private:
    void FollowTarget();
    void FadeUnderBands();
    float CanvasScale() const;
    void SetProgress(const Scripts::ChapterData& chapter);

    int m_chapterNumber = 0;
    Engine::ObjectRef<Engine::SceneObject> m_followTarget;
    bool m_played = false;
    bool m_onScreen = false;
    bool m_inFront = true;
    float m_clearance = 1.0f;
    Enums::ProgressState m_progressState = Enums::ProgressState::Locked;
    const Map::MapPointProperties* m_pointProperties = nullptr;
    Enums::BiomeType m_biomeType = Enums::BiomeType::Plains;
    std::string m_markerLook;
    bool m_buttonBound = false;
    float m_shineClock = 0.0f;
};

} // namespace Tolvane::Scripts::UI
