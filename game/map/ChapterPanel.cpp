/*
 * Shows one chapter as a row of piston-shaped level buttons joined by wires, with a figure walking
 * to and fro. SetChapterNum fills the texts, skin and buttons from the saved progress and the
 * level catalogue. Each button turns its level's progress into a pose; the two passing states,
 * Unlocking and Completing, play their animation once and are saved as the lasting state right
 * away. A tap on a button that is not locked sets up the level info panel. Show subscribes the
 * closing taps and restarts the walk, which Update then carries through four repeating phases.
 */
#include "game/map/ChapterPanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataController.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/IPopUpNotifications.h"
#include "game/ui/UIController.h"
#include "game/ui/panels/SharedPanels.h"
#include "game/utils/EtcUtils.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::UI {

using Enums::ProgressState;

// ---- Wires ---------------------------------------------------------------------

void RedstoneLine::Activate(bool active) {
    // Update reads this flag and returns early for an unlit wire. Sparks are switched off as whole
    // objects, so their last alpha stays until the wire is lit again.
    m_active = active;
    if (m_redstoneImage) {
        m_redstoneImage->SetColor(active ? m_redstoneActiveColor : m_redstoneInactiveColor);
    }
    for (auto& spark : m_redstoneParticles) {
        if (spark) {
            spark->GetObject().SetActive(active);
        }
    }
}

void RedstoneLine::Update() {
    if (!m_active) {
        return;
    }
    // Sparks flicker along a lit wire.
    m_clock += GetScene().Time().UnscaledDeltaTime();
    // Alpha swings between 0.35 and 1.0, and the absolute sine makes it repeat about every 1.05 s
    // (pi / 3). The 1.7 added per index keeps neighbouring sparks out of step. Unscaled time lets
    // them flicker even when game time is slowed.
    for (size_t i = 0; i < m_redstoneParticles.size(); ++i) {
        if (Engine::UI::Image* spark = m_redstoneParticles[i].Get()) {
            const float phase = m_clock * 3.0f + static_cast<float>(i) * 1.7f;
            spark->SetAlpha(0.35f + 0.65f * std::abs(std::sin(phase)));
        }
    }
}

// ---- Level buttons ---------------------------------------------------------------

void LevelButton::Trigger(const std::string& name) {
    // The list keeps each name in call order, so a level being completed leaves "Showed" and then
    // "Complete".
    m_triggers.push_back(name);
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::UI::RectTransform* body = m_pistonBody.Get();
    Engine::UI::RectTransform* head = m_pistonHead.Get();
    // Lock and number exclude each other: "Hided" shows the lock, and any other name shows the
    // number and the piston head.
    const bool visible = name != "Hided";
    if (m_lockImage) {
        m_lockImage->GetObject().SetActive(!visible);
    }
    if (m_levelText) {
        m_levelText->GetObject().SetActive(visible);
    }
    // Placed after the lock and the number are set, so a button without piston parts still shows
    // whether it is locked.
    if (body == nullptr || head == nullptr) {
        return;
    }
    head->GetObject().SetActive(visible);
    // The piston stands on the wire; "Complete" pushes its head out, as a piston fires.
    const float headOut = 26.0f;
    if (name == "Hided") {
        body->SetAnchoredPosition({0.0f, -120.0f});
        body->GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
        head->SetAnchoredPosition({0.0f, 0.0f});
    } else if (name == "Show") {
        // Flattened first so the growth starts from zero height however the button looked before.
        // OutBack carries it slightly past full height before it settles.
        body->GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
        tweens.ScaleY(body->GetTransform(), 1.0f, 0.5f).SetEase(Engine::Tweening::Ease::OutBack);
        head->SetAnchoredPosition({0.0f, 0.0f});
    } else if (name == "Showed") {
        body->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        head->SetAnchoredPosition({0.0f, 0.0f});
    } else if (name == "Complete") {
        // The head slides from wherever it is now, which is why Initialize triggers "Showed" first
        // to pull it in. With the delay the push ends 0.65 s after the trigger. The setter holds a
        // plain pointer to the head, so the tween is given the head's transform as its target.
        body->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        tweens
            .To<Engine::Vector2>([head] { return head->AnchoredPosition(); },
                                 [head](Engine::Vector2 v) { head->SetAnchoredPosition(v); }, {0.0f, headOut},
                                 0.35f)
            .SetEase(Engine::Tweening::Ease::OutBack)
            .SetDelay(0.3f)
            .SetTarget(Engine::Tweening::TweenTarget::Of(head->GetTransform()));
    } else if (name == "Completed") {
        // The pose in which the "Complete" tween ends, set at once so a finished level does not
        // fire its piston on each visit.
        body->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        head->SetAnchoredPosition({0.0f, headOut});
    }
}

void LevelButton::PlayUiSound(Enums::SoundClass sound, float volume) {
    if (Controllers::AudioController* audio = AudioController.Get()) {
        // A pitch varied by up to a tenth keeps repeated sounds from being identical. The shared
        // random sequence advances only when there is an audio controller.
        const float pitch = GetScene().SharedRandom().Range(0.9f, 1.1f);
        audio->PlayWithVolume(sound, Enums::SoundType::UI, volume, {}, pitch);
    }
}

// Runs again whenever the panel is filled, possibly for another chapter, so it must be repeatable.
// Both numbers count from zero while the label counts from one: level 3 reads IV. A number outside
// the saved lists throws from at().
void LevelButton::Initialize(int chapterNumber, int levelNumber) {
    m_chapterNumber = chapterNumber;
    m_levelNumber = levelNumber;
    if (m_levelText) {
        m_levelText->SetText(Utils::EtcUtils::NumToRoman(levelNumber + 1));
    }
    // The handler reads the stored numbers at the time of the click, so one subscription serves
    // every later chapter.
    if (m_button && !m_bound) {
        m_bound = true;
        m_button->onClick.Subscribe(this, [this] { OnClick(); });
    }
    auto& data = *DataController;
    Scripts::LevelData& level = data.GameData()
                                    .ChaptersList.at(static_cast<size_t>(chapterNumber))
                                    .LevelsList.at(static_cast<size_t>(levelNumber));
    auto activateWires = [this] {
        for (auto& line : m_redstoneLinesList) {
            if (line) {
                line->Activate(true);
            }
        }
    };
    switch (level.ProgressState) {
    case ProgressState::Locked:
        Trigger("Hided");
        break;
    case ProgressState::Unlocking:
        PlayUiSound(Enums::SoundClass::StoneSlide, 0.1f);
        Trigger("Show");
        // Saved at once instead of when the animation ends, so closing the panel halfway does not
        // bring the animation back next time.
        level.ProgressState = ProgressState::Unlocked;
        data.SerializeData();
        break;
    case ProgressState::Unlocked:
        Trigger("Showed");
        break;
    case ProgressState::Completing:
        PlayUiSound(Enums::SoundClass::PistonIn, 0.2f);
        // Raises the body and pulls the head in, giving the push that follows its starting pose.
        Trigger("Showed");
        Trigger("Complete");
        activateWires();
        level.ProgressState = ProgressState::Completed;
        data.SerializeData();
        break;
    case ProgressState::Completed:
        Trigger("Completed");
        activateWires();
        break;
    }
}

// The offset is absolute, so repeated calls with one value do not add up, and 0 puts the text
// back.
void LevelButton::SetTextOffset(float offset) {
    if (m_textRect) {
        m_textRect->SetAnchoredPosition({0.0f, offset});
    }
}

void LevelButton::OnClick() {
    const auto& chapter = DataController->GameData().ChaptersList.at(static_cast<size_t>(m_chapterNumber));
    // Looked up in the saved data at the click, so progress made since Initialize counts.
    if (chapter.LevelsList.at(static_cast<size_t>(m_levelNumber)).ProgressState == ProgressState::Locked) {
        PopUps->ShowNotification(Enums::PopUpType::LevelLocked);
        return;
    }
    // The level info may be open already (a second tap before it covered the chapter screen): it is set
    // up again for this level rather than left as it was.
    Panels::LevelInfoPanel* panel = UIController->ShowPanel<Panels::LevelInfoPanel>(true);
    if (panel == nullptr) {
        panel = UIController->GetPanel<Panels::LevelInfoPanel>();
    }
    // A panel that is already starting a level is left alone; setting it up again would change the
    // level under a start in progress.
    if (panel != nullptr && !panel->Starting()) {
        panel->Initialize(chapter, m_chapterNumber, m_levelNumber);
    }
}

void LevelButton::OnDestroy() {
    // The handler captures this button and must not outlive it.
    if (m_button) {
        m_button->onClick.Unsubscribe(this);
    }
}

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::UI::Panels {

void ChapterPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (Controllers::AudioController* audio = AudioController.Get()) {
        audio->SetSnapshot(Enums::SnapshotType::Midpass, 0.2f);
    }
    // Show can run again without HidePanel in between. A nonzero token means the handler is still
    // attached, and a second one would hide the panel twice per tap.
    if (m_backPanel && m_backToken == 0) {
        m_backToken = m_backPanel->OnClick.Subscribe([this] { HidePanel(); });
    }
    if (m_closeButton) {
        // Dropping the old handler first gives the same single subscription without a token.
        m_closeButton->onClick.Unsubscribe(this);
        m_closeButton->onClick.Subscribe(this, [this] { HidePanel(); });
    }
    StartWalk();
}

void ChapterPanel::Hide(Callback callback, float hideDelay) {
    // Restores the sound only; the back panel's handler is released in HidePanel and OnDestroy.
    UIPanel::Hide(std::move(callback), hideDelay);
    if (Controllers::AudioController* audio = AudioController.Get()) {
        audio->SetSnapshot(Enums::SnapshotType::Unmuted, 0.2f);
    }
}

void ChapterPanel::HidePanel() {
    if (m_backPanel && m_backToken != 0) {
        m_backPanel->OnClick.Unsubscribe(m_backToken);
        // Zeroed so the next Show subscribes afresh and OnDestroy does not release the same token
        // twice.
        m_backToken = 0;
    }
    UIController->HidePanel<ChapterPanel>(true);
}

// More than a display call: initializing the buttons moves passing levels to their lasting state
// and writes the save. A chapter number outside the saved list throws.
void ChapterPanel::SetChapterNum(int chapterNum) {
    m_chapterNum = chapterNum;
    const auto& chapter = DataController->GameData().ChaptersList.at(static_cast<size_t>(chapterNum));
    const std::string roman = Utils::EtcUtils::NumToRoman(chapterNum + 1);
    if (m_chapterTitleText) {
        m_chapterTitleText->SetText(FormatMask(chapter.ProgressState < ProgressState::Completing
                                                   ? m_chapterTitleMask
                                                   : m_completedChapterTitleMask,
                                               {roman}));
    }
    // The catalogue is searched by the index stored in the chapter, not by its position in the
    // saved list.
    const auto& catalogue = LevelsConfig->GetChapter(chapter.Index);
    if (m_chapterSubtitleText) {
        m_chapterSubtitleText->SetText(catalogue.m_chapterSubtitle);
    }
    const int levels = static_cast<int>(chapter.LevelsList.size());
    // Depends on the order of the ProgressState values, as does the title above, so reordering the
    // enum changes both. Levels that are Completed, Completing, Unlocked, Locked and Locked give 2
    // of 5.
    const int done = static_cast<int>(std::count_if(
        chapter.LevelsList.begin(), chapter.LevelsList.end(),
        [](const Scripts::LevelData& level) { return level.ProgressState > ProgressState::Unlocked; }));
    if (m_chapterProgressText) {
        m_chapterProgressText->SetText(
            FormatMask(m_chapterProgressMask, {std::to_string(done), std::to_string(levels)}));
    }
    const Map::MapPointProperties& skin = MapPointsConfig->GetMapPointProperties(catalogue.BiomeType);
    if (m_panelInner) {
        m_panelInner->SetSprite(skin.PanelBackground);
    }
    if (m_panelBorder) {
        m_panelBorder->SetSprite(skin.PanelBorder);
    }
    // The panel holds a button for every level a chapter can have; those beyond this chapter's stay hidden.
    for (size_t i = 0; i < m_levelButtonsList.size(); ++i) {
        LevelButton* button = m_levelButtonsList[i].Get();
        if (button == nullptr) {
            continue;
        }
        // Buttons beyond the chapter are hidden without being initialized, so they keep old
        // numbers that nobody can tap.
        const bool inChapter = static_cast<int>(i) < levels;
        button->GetObject().SetActive(inChapter);
        // The wire out of the chapter's last level leads nowhere.
        for (auto& line : button->m_redstoneLinesList) {
            if (line) {
                // With 5 levels, buttons 0 to 3 show their wires and button 4 does not, since 4 +
                // 1 is not below 5.
                line->GetObject().SetActive(static_cast<int>(i) + 1 < levels);
            }
        }
        if (inChapter) {
            button->Initialize(chapterNum, static_cast<int>(i));
        }
    }
}

float ChapterPanel::WalkStepVolume(float figureX, float screenWidth, float contentMinX, float contentWidth) {
    const float w = contentWidth;
    const float c = contentMinX + w * 0.5f;
    const float distance = std::abs(figureX - screenWidth * 0.5f);
    // The divisor below comes to twice the width, so an empty content area is answered with
    // silence before the division.
    if (w <= 0.0f) {
        return 0.0f;
    }
    // From 0.2 at the middle to nothing at the edge of the content, never louder or below silence.
    const float t = (distance - (c - w)) / ((c + w) - (c - w));
    return std::clamp(0.2f + (0.0f - 0.2f) * t, 0.0f, 0.2f);
}

void ChapterPanel::StartWalk() {
    Engine::Random& random = GetScene().SharedRandom();
    // Drawn once per showing: both pauses keep their length on each round until the panel is shown
    // again.
    m_restOut = random.Range(1.0f, 2.0f);
    m_restBack = random.Range(1.0f, 2.0f);
    m_walkPhase = 0;
    m_walkClock = 0.0f;
    if (m_characterRectTransform) {
        m_characterRectTransform->SetAnchoredPosition(m_startMovePoint);
        m_characterRectTransform->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    m_characterLook = "Walk";
}

// Phases: 0 walks out, 1 rests at the far end, 2 walks back, 3 rests at the start, then 0 again. A
// negative phase means no walk at all.
void ChapterPanel::Update() {
    Engine::UI::RectTransform* figure = m_characterRectTransform.Get();
    if (m_walkPhase < 0 || figure == nullptr) {
        return;
    }
    constexpr float kWalkSeconds = 4.0f;
    m_walkClock += GetScene().Time().UnscaledDeltaTime();
    const float y = m_startMovePoint.y;
    switch (m_walkPhase) {
    case 0:
    case 2: {
        const bool out = m_walkPhase == 0;
        // Capped at 1 so a long frame cannot carry the figure past its goal. Walking from x = -200
        // to 200, it stands at -100 after one of the four seconds.
        const float t = std::min(m_walkClock / kWalkSeconds, 1.0f);
        const float from = out ? m_startMovePoint.x : m_endMovePoint.x;
        const float to = out ? m_endMovePoint.x : m_startMovePoint.x;
        // A little hop on every step.
        const float hop = std::abs(std::sin(m_walkClock * 9.0f)) * 6.0f;
        figure->SetAnchoredPosition({from + (to - from) * t, y + hop});
        const float previous = m_stepClock;
        m_stepClock += GetScene().Time().UnscaledDeltaTime();
        // A step sounds when the clock passes a multiple of 0.35 s: from 0.34 to 0.36 the floor
        // goes from 0 to 1. The hop repeats at nearly the same pace (pi / 9 s), so sound and
        // bounce go together. A frame spanning several multiples still plays one step.
        if (std::floor(previous / 0.35f) != std::floor(m_stepClock / 0.35f)) {
            WalkSound();
        }
        if (t >= 1.0f) {
            // The clock restarts with each phase because walks and rests both measure from zero.
            // The figure is set down at the exact end point, or it would rest in mid-hop.
            m_walkClock = 0.0f;
            m_walkPhase = out ? 1 : 3;
            m_characterLook = "Idle";
            figure->SetAnchoredPosition({to, y});
            // Turned to face the way back.
            figure->GetTransform().SetLocalScale({out ? -1.0f : 1.0f, 1.0f, 1.0f});
        }
        break;
    }
    case 1:
    case 3:
        // The far end and the start have separate pauses; when one runs out, the walk in the other
        // direction begins.
        if (m_walkClock >= (m_walkPhase == 1 ? m_restOut : m_restBack)) {
            m_walkClock = 0.0f;
            m_walkPhase = m_walkPhase == 1 ? 2 : 0;
            m_characterLook = "Walk";
        }
        break;
    default:
        break;
    }
}

void ChapterPanel::WalkSound() {
    Controllers::AudioController* audio = AudioController.Get();
    auto* ui = GetScene().TryService<Engine::UI::UISystem>();
    // Without sound, screen or rectangles there is no volume to work out, so the step stays
    // silent.
    if (audio == nullptr || ui == nullptr || !m_contentRect || !m_characterRectTransform) {
        return;
    }
    const Engine::UI::Rect content = m_contentRect->WorldRect();
    const Engine::UI::Rect figure = m_characterRectTransform->WorldRect();
    const float volume =
        WalkStepVolume(figure.x + figure.width * 0.5f, ui->ScreenSize().x, content.x, content.width);
    audio->PlayWithVolume(Enums::SoundClass::GrassStep, Enums::SoundType::Sfx, volume, {}, 1.0f);
}

void ChapterPanel::OnDestroy() {
    // Stops any later Update from moving the figure.
    m_walkPhase = -1;
    if (m_backPanel && m_backToken != 0) {
        // The back panel's handler captures this panel, so it is released here if HidePanel has
        // not done so already.
        m_backPanel->OnClick.Unsubscribe(m_backToken);
        m_backToken = 0;
    }
    UIPanel::OnDestroy();
}

} // namespace Tolvane::Scripts::UI::Panels
