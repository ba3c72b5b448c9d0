/*
 * Runs one chapter marker on the map. Setup fills in its look from the chapter's progress and the
 * biome's properties; after that, each late update projects the followed landmark to the screen,
 * decides whether the marker counts as on screen, eases its parts towards their open or closed
 * state and fades it under the interface bands. The chapter number has to be set before
 * Initialize. A tap opens the chapter's panel, or a notice while the chapter is locked.
 */
#include "game/map/MapPoint.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/map/ChapterPanel.h"
#include "game/presentation/camera/CameraController.h"
#include "game/ui/IPopUpNotifications.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIController.h"
#include "game/ui/UIName.h"
#include "game/utils/EtcUtils.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::UI {

using Enums::ProgressState;

namespace {

// The walk starts at the object itself, so an object counts as its own child.
bool IsChildOf(const Engine::SceneObject& object, const Engine::SceneObject& ancestor) {
    for (const Engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Eases a value towards its goal by the fraction of the remaining distance
// this frame allows (frame time × rate, at most all of it).
float Towards(float value, float goal, float fraction) {
    return value + (goal - value) * fraction;
}

// At rate 10, a frame of 0.016 s covers 0.16 of the remaining way. A long frame of 0.2 s would
// give 2 and overshoot the goal, so the clamp makes it land exactly there.
float Fraction(float deltaTime, float rate) {
    return std::clamp(deltaTime * rate, 0.0f, 1.0f);
}

void ScaleTowards(Engine::Transform& transform, float goal, float fraction) {
    const Engine::Vector3 scale = transform.LocalScale();
    transform.SetLocalScale({Towards(scale.x, goal, fraction), Towards(scale.y, goal, fraction),
                             Towards(scale.z, goal, fraction)});
}

} // namespace

bool MapPoint::IsInsideMargins(Engine::Vector2 point, Engine::Vector2 screen) {
    return IsInsideMargins(point, screen, 0.0f, 0.0f);
}

// Tests a point in screen pixels with y growing upwards. The margins are given for a 1080 by 1920
// screen and scale with each axis, so a width of 540 halves the side margin. At the top and bottom
// the larger of margin and band applies; they are not added together.
bool MapPoint::IsInsideMargins(Engine::Vector2 point, Engine::Vector2 screen, float topBand,
                               float bottomBand) {
    const float marginX = kReferenceMarginX * screen.x / 1080.0f;
    const float marginY = kReferenceMarginY * screen.y / 1920.0f;
    const float top = std::max(marginY, topBand);
    const float bottom = std::max(marginY, bottomBand);
    return point.x >= marginX && point.x <= screen.x - marginX && point.y >= bottom &&
           point.y <= screen.y - top;
}

// Returns 1 for a marker in the clear and 0 for a hidden one, judged by the deepest overlap of any
// art and cover pair. The depth is the smaller of the two overlaps: 10 across and 20 along count
// as 10, and with a fade of 40 that leaves 0.75. Rectangles that are apart give a negative
// overlap, which never raises the maximum. Without a fade distance, any overlap hides the marker
// at once.
float MapPoint::ClearOf(const std::vector<Engine::UI::Rect>& art, const std::vector<Engine::UI::Rect>& covers,
                        float fade) {
    float under = 0.0f;
    for (const Engine::UI::Rect& part : art) {
        for (const Engine::UI::Rect& cover : covers) {
            const float across = std::min(part.XMax(), cover.XMax()) - std::max(part.x, cover.x);
            const float along = std::min(part.YMax(), cover.YMax()) - std::max(part.y, cover.y);
            under = std::max(under, std::min(across, along));
        }
    }
    if (under <= 0.0f) {
        return 1.0f;
    }
    return fade > 0.0f ? std::clamp(1.0f - under / fade, 0.0f, 1.0f) : 0.0f;
}

void MapPoint::SetChapterNumber(int chapterNumber) {
    m_chapterNumber = chapterNumber;
    if (m_button) {
        // Scripts and tests reach a marker by its chapter.
        Engine::SceneObject& object = m_button->GetObject();
        UIName* name = object.GetComponent<UIName>();
        if (name == nullptr) {
            name = &NameElement(object, "");
        }
        name->m_name = "MapPoint[" + std::to_string(chapterNumber) + "]";
    }
    if (m_chapterNumberText) {
        // Chapters count from zero but are shown from one, so chapter 0 reads I.
        m_chapterNumberText->SetText(Utils::EtcUtils::NumToRoman(chapterNumber + 1));
    }
}

// Can be called again to refresh the marker after its chapter's progress has changed. Parts that
// are not set are skipped.
void MapPoint::Initialize() {
    const auto& chapters = DataController->GameData().ChaptersList;
    const Scripts::ChapterData& chapter = chapters.at(static_cast<size_t>(m_chapterNumber));
    // The catalogue is asked by the chapter's own Index, while the saved data was found by its
    // position in the list.
    m_biomeType = LevelsConfig->GetChapter(chapter.Index).BiomeType;
    // Held as a pointer into the config, which therefore has to outlive the marker's use of it.
    m_pointProperties = &MapPointsConfig->GetMapPointProperties(m_biomeType);
    if (m_progressBarInner) {
        m_progressBarInner->SetColor(m_pointProperties->CompletionColor);
    }
    if (m_background) {
        m_background->SetSprite(m_pointProperties->Background);
    }
    if (m_sky) {
        m_sky->SetSprite(m_pointProperties->Sky);
    }
    if (m_clouds) {
        m_clouds->SetActive(m_pointProperties->EnableClouds);
    }
    // The flag keeps a repeated Initialize from subscribing again, which would open the panel
    // twice on one tap.
    if (m_button && !m_buttonBound) {
        m_buttonBound = true;
        m_button->onClick.Subscribe([this] { OpenChapterPanel(); });
    }
    m_progressState = chapter.ProgressState;
    // A locked chapter's picture is greyed out; an open one shows its colours.
    const bool greyed =
        m_progressState == ProgressState::Locked || m_progressState == ProgressState::Unlocking;
    for (auto& graphic : m_grayscaleList) {
        if (graphic) {
            graphic->SetColor(greyed ? m_lockedColor : Engine::Color::White());
        }
    }
    // Switching the badge off leaves its colour and icon as they were, and a null icon keeps the
    // previous one.
    auto showState = [this](bool on, const Engine::Color& colour, Engine::UI::SpritePtr icon) {
        if (m_pointStateRect) {
            m_pointStateRect->GetObject().SetActive(on);
        }
        if (on && m_pointStateImage) {
            m_pointStateImage->SetColor(colour);
        }
        if (on && m_pointStateIcon && icon) {
            m_pointStateIcon->SetSprite(std::move(icon));
        }
    };
    auto setTitle = [this](const std::string& title) {
        if (m_progressTitleText) {
            m_progressTitleText->SetText(title);
        }
    };
    switch (m_progressState) {
    case ProgressState::Locked:
        m_markerLook = "Sword";
        showState(true, m_lockedColor, m_lockedIcon);
        setTitle(m_lockedString);
        if (m_progressValueText) {
            m_progressValueText->SetText("");
        }
        if (m_progressBarInner) {
            m_progressBarInner->SetFillAmount(0.0f);
        }
        break;
    // Only the title is set here; the badge, the value text and the bar stay as they are.
    case ProgressState::Unlocking:
        setTitle(m_lockedString);
        break;
    case ProgressState::Unlocked:
        m_markerLook = Engine::EnumName(m_biomeType);
        showState(false, m_lockedColor, nullptr);
        setTitle(m_progressString);
        SetProgress(chapter);
        break;
    case ProgressState::Completed:
        m_markerLook = "Flag";
        showState(true, m_completedColor, m_completedIcon);
        setTitle(m_completedString);
        SetProgress(chapter);
        break;
    case ProgressState::Completing:
        break;
    }
}

// Counts the levels whose state comes after Unlocked, so it depends on the order of the
// ProgressState values. Three finished levels out of twelve fill the bar to 0.25, and a chapter
// without levels shows an empty bar instead of dividing by zero.
void MapPoint::SetProgress(const Scripts::ChapterData& chapter) {
    const int levels = static_cast<int>(chapter.LevelsList.size());
    const int done = static_cast<int>(std::count_if(
        chapter.LevelsList.begin(), chapter.LevelsList.end(),
        [](const Scripts::LevelData& level) { return level.ProgressState > ProgressState::Unlocked; }));
    if (m_progressValueText) {
        m_progressValueText->SetText(
            FormatMask(m_progressValueMask, {std::to_string(done), std::to_string(levels)}));
    }
    if (m_progressBarInner) {
        m_progressBarInner->SetFillAmount(
            levels == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(levels));
    }
}

// Places and fades the marker right away, so it does not wait at its old position for the first
// LateUpdate. A null target stops the following.
void MapPoint::SetFollowTarget(Engine::Transform* target) {
    m_followTarget = target != nullptr ? &target->Object() : nullptr;
    FollowTarget();
    FadeUnderBands();
}

void MapPoint::FollowTarget() {
    Engine::SceneObject* targetObject = m_followTarget.Get();
    Engine::Transform* target = targetObject != nullptr ? &targetObject->GetTransform() : nullptr;
    Controllers::CameraController* cameras = CameraController.Get();
    auto* ui = GetScene().TryService<Engine::UI::UISystem>();
    // If a service, the camera or the target is missing, the marker keeps its last position and
    // on-screen state.
    if (target == nullptr || cameras == nullptr || cameras->MainCamera() == nullptr || ui == nullptr) {
        return;
    }
    const Engine::Vector2 screen = ui->ScreenSize();
    const Engine::Vector3 point = cameras->MainCamera()->WorldToScreenPoint(target->Position(), screen);
    // Behind the camera the projection mirrors through the centre: no marker then.
    m_inFront = point.z > 0.0f;
    if (m_content) {
        m_content->SetActive(m_inFront);
    }
    GetTransform().SetPosition({point.x, point.y, 0.0f});
    // The resource bar and the bottom menu cover the screen's top and bottom bands: the marker counts as
    // on screen only where its full look fits between them.
    const float canvasScale = CanvasScale();
    const float topBand = (ScreenBands::kTop + ScreenBands::kGap) * canvasScale;
    const float bottomBand = (ScreenBands::kMenuHeight + ScreenBands::kGap) * canvasScale;
    // Uses the full on-screen scale and not the current one. Otherwise a marker near the edge
    // would shrink, seem to fit, grow and fail again, flickering between the two states.
    const float fullReach = m_topReach * kOnScreenScale * canvasScale;
    m_onScreen = m_inFront && IsInsideMargins({point.x, point.y}, screen, topBand + fullReach, bottomBand);
}

// Converts canvas units to screen pixels. Without a canvas, or before it has a positive factor, 1
// leaves sizes unchanged.
float MapPoint::CanvasScale() const {
    const Engine::UI::Canvas* canvas = Engine::UI::UISystem::RootCanvasOf(GetObject());
    return canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

void MapPoint::FadeUnderBands() {
    // Read at the marker's scale of this frame, the one it is drawn at: it fades out as it passes under
    // an element of the resource bar or the bottom menu, and answers no tap once gone. The empty stretch
    // of the bar between its counters and the settings button hides nothing.
    std::vector<Engine::UI::Rect> covers;
    if (Controllers::UIController* panels = UIController.Get()) {
        for (const PanelRef& panel : panels->Panels()) {
            // A panel that holds this marker is left out, so the marker is not faded by its own
            // panel.
            if (!panel || IsChildOf(GetObject(), panel->GetObject())) {
                continue;
            }
            for (auto* element : panel->GetObject().GetComponentsInChildren<ScreenBands::BandElement>()) {
                if (auto* rect = element->GetObject().GetComponent<Engine::UI::RectTransform>()) {
                    covers.push_back(rect->WorldRect());
                }
            }
        }
    }
    std::vector<Engine::UI::Rect> art;
    for (const auto& part : m_artRects) {
        if (const Engine::UI::RectTransform* rect = part.Get()) {
            art.push_back(rect->WorldRect());
        }
    }
    // The rectangles are compared in screen pixels, so the fade distance is scaled from canvas
    // units to match.
    m_clearance = ClearOf(art, covers, m_fadeDistance * CanvasScale());
    if (Engine::UI::CanvasGroup* group = m_contentGroup.Get()) {
        group->SetAlpha(m_clearance);
        group->SetInteractable(m_clearance > 0.0f);
        group->SetBlocksRaycasts(m_clearance > 0.0f);
    }
}

// Order matters here: FollowTarget settles m_onScreen, the easing then moves towards the goals it
// selects, and the fade comes after the easing because it measures the resulting rectangles.
void MapPoint::LateUpdate() {
    if (!m_followTarget) {
        return;
    }
    FollowTarget();
    const float dt = GetScene().Time().DeltaTime();
    // The side groups move at twice the rate of the character, the marker's own scale and the
    // progress bar, so they open and close ahead of them.
    const float fast = Fraction(dt, 10.0f);
    const float slow = Fraction(dt, 5.0f);
    const float groups = m_onScreen ? 1.0f : 0.0f;
    if (m_leftGroup) {
        ScaleTowards(m_leftGroup->GetTransform(), groups, fast);
    }
    if (m_rightGroup) {
        ScaleTowards(m_rightGroup->GetTransform(), groups, fast);
    }
    if (m_character) {
        ScaleTowards(m_character->GetTransform(), groups, slow);
    }
    if (m_rectTransform) {
        ScaleTowards(m_rectTransform->GetTransform(), m_onScreen ? kOnScreenScale : kOffScreenScale, slow);
    }
    if (m_progressRect) {
        const Engine::Vector2 goal = m_onScreen ? m_openedProgressPos : m_closedProgressPos;
        const Engine::Vector2 at = m_progressRect->AnchoredPosition();
        m_progressRect->SetAnchoredPosition({Towards(at.x, goal.x, slow), Towards(at.y, goal.y, slow)});
    }
    FadeUnderBands();
    // Acts only on the frame the marker comes on screen. Leaving the screen resets m_played, so
    // the sparkles start again on the next visit.
    if (m_onScreen && !m_played) {
        m_played = true;
        for (auto& shine : m_shinyList) {
            if (shine) {
                shine->GetObject().SetActive(true);
            }
        }
    } else if (!m_onScreen) {
        for (auto& shine : m_shinyList) {
            if (shine) {
                shine->GetObject().SetActive(false);
            }
        }
        m_played = false;
    }
    if (m_played) {
        // The sparkles twinkle one after the other.
        m_shineClock += GetScene().Time().UnscaledDeltaTime();
        for (size_t i = 0; i < m_shinyList.size(); ++i) {
            if (Engine::UI::Image* shine = m_shinyList[i].Get()) {
                // Each sparkle has a cycle of 2.4 s, shifted by 0.9 s from its neighbour. The
                // negative half of the sine is cut to zero, so it glows for 1.2 s and stays dark
                // for 1.2 s. At clock 0.6 the first is at phase 0.25 and fully bright, while the
                // second is at 0.625 and dark.
                const float phase = std::fmod(m_shineClock + 0.9f * static_cast<float>(i), 2.4f) / 2.4f;
                shine->SetAlpha(std::max(0.0f, std::sin(phase * 6.2831853f)));
            }
        }
    }
}

// Decides by the state stored at the last Initialize, so progress made since then counts only
// after a refresh.
void MapPoint::OpenChapterPanel() {
    if (m_progressState == ProgressState::Locked || m_progressState == ProgressState::Unlocking) {
        PopUps->ShowNotification(Enums::PopUpType::ChapterLocked);
        return;
    }
    // The chapter screen of another chapter may be up already: it is re-dressed for this one.
    Panels::ChapterPanel* panel = UIController->ShowPanel<Panels::ChapterPanel>(true);
    // ShowPanel may return null, and then the existing panel is fetched so that it still receives
    // this marker's chapter.
    if (panel == nullptr) {
        panel = UIController->GetPanel<Panels::ChapterPanel>();
    }
    if (panel != nullptr) {
        panel->SetChapterNum(m_chapterNumber);
    }
}

} // namespace Tolvane::Scripts::UI
