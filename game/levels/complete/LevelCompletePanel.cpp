/*
 * Runs the level-complete screen: the progress walk, the time count-up, chest rewards, fireworks
 * and, for a record, a picture to share. Arrange does the setup once and starts these side by
 * side. The record path is a chain in which each step begins the next: CountTime, PlayRecord,
 * TakeScreenshot, OnScreenshot, ShowShareOffer, then Share on a click. Delayed callbacks that use
 * the panel hold an ObjectRef and check it, because they can run after the panel is gone. Leaving
 * goes through Busy, which lets one exit win.
 */
#include "game/levels/complete/LevelCompletePanel.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Files.h"
#include "engine/services/ShareService.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UISystem.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourceController.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/frame/AnimatorEventReceiver.h"
#include "game/frame/LogController.h"
#include "game/frame/StateController.h"
#include "game/frame/UtilityConfig.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/play/MainGameController.h"
#include "game/map/ChapterPanel.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/UIController.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/utils/EtcUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenTarget;

// Walk keeps the phase where it is, while Idle resets it to zero and stands the body upright, so
// the next walk starts at the beginning of a step. Other names are ignored.
void WalkingFigure::SetTrigger(const std::string& name) {
    if (name == "Walk") {
        m_walking = true;
    } else if (name == "Idle") {
        m_walking = false;
        m_phase = 0.0f;
        if (Engine::UI::RectTransform* body = m_body.Get()) {
            body->SetAnchoredPosition({body->AnchoredPosition().x, 0.0f});
            body->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        }
    }
}

// m_phase counts steps as a running number: its whole part is the steps taken since the last Idle
// and its fraction the place within the current one. Unscaled time keeps the figure walking when
// the game's time scale is changed or zero.
void WalkingFigure::Update() {
    if (!m_walking) {
        return;
    }
    const float before = m_phase;
    m_phase += GetScene().Time().UnscaledDeltaTime() * m_stepsPerSecond;
    // A footfall at every whole step.
    if (std::floor(m_phase) > std::floor(before)) {
        // Going from 0.9 to 1.1 crosses 1 and counts one step; a long frame that crosses several
        // whole numbers still counts one and sounds once.
        ++m_steps;
        if (Scripts::AnimatorEventReceiver* receiver = m_eventReceiver.Get()) {
            receiver->TriggerAnimationEvent("WalkSound");
        }
    }
    if (Engine::UI::RectTransform* body = m_body.Get()) {
        const float t = m_phase - std::floor(m_phase);
        body->SetAnchoredPosition({body->AnchoredPosition().x, std::sin(t * 3.14159265f) * m_bobHeight});
        // The sway takes two steps to come round: phase 0.5 leans +6 degrees and 1.5 leans -6, so
        // the body tips to the other side with each step.
        const float sway = std::sin(m_phase * 3.14159265f) * 6.0f;
        body->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, sway});
    }
}

// Shifts the row of tiles and wraps by one tile width rather than the whole strip, so the tiles
// have to look alike for the jump to go unseen. Three tiles of 200 at speed 0.5 move 300 units a
// second, and an offset of 210 becomes 10. Zero speed returns before any tile is moved, leaving
// them where they stopped.
void ScrollingStrip::Update() {
    if (m_speed.x == 0.0f || m_tiles.empty()) {
        return;
    }
    const float span = m_tileWidth * static_cast<float>(m_tiles.size());
    // Speed is in strip widths per second; the tiles wrap around the strip.
    m_offset = std::fmod(m_offset + m_speed.x * span * GetScene().Time().UnscaledDeltaTime(), m_tileWidth);
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (Engine::UI::RectTransform* tile = m_tiles[i].Get()) {
            tile->SetAnchoredPosition(
                {static_cast<float>(i) * m_tileWidth - m_offset, tile->AnchoredPosition().y});
        }
    }
}

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::UI::Panels {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenTarget;

namespace {

const Engine::Color kLogColor{0.55f, 0.85f, 0.45f, 1.0f};

void SetActive(const Engine::ObjectRef<Engine::UI::Button>& button, bool active) {
    if (Engine::UI::Button* b = button.Get()) {
        b->GetObject().SetActive(active);
    }
}

void SetScale(Engine::UI::RectTransform* rect, float scale) {
    if (rect != nullptr) {
        rect->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

// A missing rect gives the origin, so callers can pass the result of Get() unchecked; particles
// then start at (0, 0).
Engine::Vector2 CentreOf(const Engine::UI::RectTransform* rect) {
    if (rect == nullptr) {
        return {0.0f, 0.0f};
    }
    const Engine::UI::Rect area = rect->WorldRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

// The chapter's panel colours: the inner face and the border, by biome.
struct PanelSkin {
    Engine::Color inner;
    Engine::Color border;
};

PanelSkin SkinOf(Enums::BiomeType biome) {
    switch (biome) {
    case Enums::BiomeType::Desert:
        return {{0.96f, 0.86f, 0.62f, 1.0f}, {0.72f, 0.50f, 0.26f, 1.0f}};
    case Enums::BiomeType::Ocean:
        return {{0.78f, 0.92f, 0.96f, 1.0f}, {0.16f, 0.48f, 0.66f, 1.0f}};
    case Enums::BiomeType::Snow:
        return {{0.93f, 0.96f, 1.0f, 1.0f}, {0.46f, 0.62f, 0.82f, 1.0f}};
    case Enums::BiomeType::Nether:
        return {{0.86f, 0.62f, 0.56f, 1.0f}, {0.52f, 0.12f, 0.12f, 1.0f}};
    case Enums::BiomeType::Caves:
        return {{0.74f, 0.76f, 0.80f, 1.0f}, {0.28f, 0.30f, 0.36f, 1.0f}};
    case Enums::BiomeType::Plains:
    default:
        return {{0.98f, 0.93f, 0.80f, 1.0f}, {0.36f, 0.62f, 0.26f, 1.0f}};
    }
}

} // namespace

// Rounds to whole milliseconds once and splits that one number, so a carry reaches every field:
// 59.9996 s becomes 60000 ms and prints as 01:00 and .000. Splitting the float directly could show
// 59 seconds with 1000 milliseconds. Negative times count as zero.
std::string LevelCompletePanel::FormatTime(float seconds) {
    const long long totalMs = std::llround(static_cast<double>(std::max(seconds, 0.0f)) * 1000.0);
    const long long minutes = (totalMs / 60000) % 60;
    const long long secs = (totalMs / 1000) % 60;
    const long long ms = totalMs % 1000;
    char text[96];
    // The tags are rich text for the label that raise and shrink the milliseconds; the doubled
    // percent sign prints one.
    std::snprintf(text, sizeof text, "%02lld:%02lld<voffset=0.15em><size=80%%>.%03lld", minutes, secs, ms);
    return text;
}

void LevelCompletePanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    Arrange();
}

void LevelCompletePanel::ShowImmediately(Callback callback) {
    UIPanel::ShowImmediately(std::move(callback));
    Arrange();
}

// The order matters here: the chapter and level numbers and the saved data are read before
// anything that uses them, and the card's resting height is stored before the record picture can
// raise it.
void LevelCompletePanel::Arrange() {
    if (m_arranged) {
        return;
    }
    // Set before the work, so a second showing returns at once and the subscriptions, reward slots
    // and counter adjustments below are made a single time.
    m_arranged = true;
    if (AudioController.Get() != nullptr) {
        AudioController->Play(Enums::SoundClass::LevelComplete, Enums::SoundType::UI);
    }
    // Subscribed before ShowProgress starts the walk, so the first footfall is heard; the token is
    // kept for OnDestroy.
    if (Scripts::AnimatorEventReceiver* receiver = m_characterAnimatorEventReceiver.Get()) {
        m_eventToken = receiver->OnAnimationEventInvoked.Subscribe(
            [this](const std::string& name) { OnAnimationEvent(name); });
    }

    m_chapterNum = MainGameController->ChapterNum();
    m_levelNum = MainGameController->LevelNum();
    // The save may hold fewer chapters or levels than the catalogue; m_chapterData and m_levelData
    // then keep the values they had.
    const auto& saved = DataController->GameData().ChaptersList;
    if (m_chapterNum < static_cast<int>(saved.size())) {
        m_chapterData = saved[static_cast<size_t>(m_chapterNum)];
        if (m_levelNum < static_cast<int>(m_chapterData.LevelsList.size())) {
            m_levelData = m_chapterData.LevelsList[static_cast<size_t>(m_levelNum)];
        }
    }
    const auto& chapter = LevelsConfig->GetChapter(m_chapterNum);
    const bool lastLevel = m_levelNum == static_cast<int>(chapter.GameLevelsList.size()) - 1;
    // Any state ranked after Unlocked counts as completed, so this test rests on the order of the
    // enum's values.
    const bool completed = m_levelData.ProgressState > Enums::ProgressState::Unlocked;
    ArrangeButtons(lastLevel, completed);

    for (const auto* animator :
         {&m_rewardBlockScaleUIAnimator, &m_timeBlockScaleUIAnimator, &m_rewardTitleScaleUIAnimator,
          &m_rewardSlotsScaleUIAnimator, &m_timeTitleScaleUIAnimator, &m_timeTextScaleUIAnimator}) {
        if (ScaleUIAnimator* a = animator->Get()) {
            a->Show(nullptr, 0.0f);
        }
    }
    // Hidden without animation, because the offer comes only when ShowShareOffer reveals it after
    // the picture has landed.
    for (const auto& animator : m_shareAnimators) {
        if (UIElement* a = animator.Get()) {
            a->HideImmediately(nullptr);
        }
    }
    if (Engine::UI::Button* share = m_shareButton.Get()) {
        share->onClick.Subscribe(this, [this] { Share(); });
    }
    if (Engine::UI::RectTransform* content = m_contentRect.Get()) {
        m_contentRectInitialYPos = content->AnchoredPosition().y;
    }

    ShowProgress(lastLevel);
    CountTime();
    ShowRewards();

    if (Engine::UI::Text* text = m_shareText.Get(); text != nullptr && ShareConfig.Get() != nullptr) {
        std::string offer = m_shareTextMask;
        // Replaces the first occurrence of a key and leaves a mask without the key as it is. A
        // mask "{0} x {1}" with a count of 3 begins "3 x " and ends with the type's enum name.
        const auto replace = [&offer](const std::string& key, const std::string& value) {
            if (const auto at = offer.find(key); at != std::string::npos) {
                offer.replace(at, key.size(), value);
            }
        };
        replace("{0}", std::to_string(ShareConfig->ResourceCount()));
        replace("{1}", std::string(Engine::EnumName(ShareConfig->ResourceType())));
        text->SetText(offer);
    }

    for (const auto* button : {&m_homeScreenButton, &m_homeScreenButtonCompleted}) {
        if (Engine::UI::Button* b = button->Get()) {
            b->onClick.Subscribe(this, [this] { GoHome(); });
        }
    }
    if (Engine::UI::Button* next = m_completeButton.Get()) {
        next->onClick.Subscribe(this, [this] { GoNext(); });
    }
    StartRoutine(FireworksRoutine());
    SkinByBiome();
}

// Next and the plain home button go together and are hidden on the last level, where the Completed
// home button takes their place if the level is completed.
void LevelCompletePanel::ArrangeButtons(bool lastLevel, bool completed) {
    SetActive(m_completeButton, !lastLevel);
    SetActive(m_homeScreenButton, !lastLevel);
    SetActive(m_homeScreenButtonCompleted, completed && lastLevel);
}

// Picks the strip positions, labels and mark for Walk. From the second level on, the strip starts
// on the previous level and moves to the one just finished: with m_levelNum 2, m_currentLevelText
// reads II, m_nextLevelText reads III, and the strip travels from 0 to -600 in two seconds.
void LevelCompletePanel::ShowProgress(bool lastLevel) {
    auto roman = [](int index) { return Utils::EtcUtils::NumToRoman(index + 1); };
    Engine::UI::Text* current = m_currentLevelText.Get();
    Engine::UI::Text* next = m_nextLevelText.Get();
    auto setActive = [](const Engine::ObjectRef<Engine::SceneObject>& object, bool active) {
        if (Engine::SceneObject* o = object.Get()) {
            o->SetActive(active);
        }
    };
    if (!lastLevel && next != nullptr) {
        next->SetText(roman(m_levelNum));
    }
    // The first level has no earlier one to walk from, so the strip comes in from x 400 and stops
    // at 0 in half the time, and the mark that grows is m_completeImage.
    if (m_levelNum == 0) {
        if (current != nullptr) {
            current->SetText(roman(0));
        }
        setActive(m_previousLevelObject, false);
        // Scaled to zero first, since Walk's completion grows the mark to 1 and would show no
        // change from full size.
        SetScale(m_completeImage.Get(), 0.0f);
        Walk(400.0f, 0.0f, 1.0f, current, m_completeImage.Get());
        return;
    }
    if (next != nullptr) {
        next->SetText(roman(m_levelNum));
    }
    SetScale(m_secondCompleteImage.Get(), 0.0f);
    // On the second level the starting place is level I, with nothing before it to show.
    if (m_levelNum == 1) {
        setActive(m_previousLevelObject, false);
    } else {
        setActive(m_previousLevelObject, true);
        setActive(m_nextLevelObject, !lastLevel);
    }
    if (current != nullptr) {
        current->SetText(roman(m_levelNum - 1));
    }
    Walk(0.0f, -600.0f, 2.0f, next, m_secondCompleteImage.Get());
}

// Slides the strip from fromX to toX while the figure walks and the background scrolls, then stops
// both, shrinks the number and grows the mark. shrinkNumber and growMark may be null; without a
// strip nothing starts at all.
void LevelCompletePanel::Walk(float fromX, float toX, float duration, Engine::UI::Text* shrinkNumber,
                              Engine::UI::RectTransform* growMark) {
    Engine::UI::RectTransform* strip = m_progressRect.Get();
    if (strip == nullptr) {
        return;
    }
    strip->SetAnchoredPosition({fromX, strip->AnchoredPosition().y});
    if (ScrollingStrip* scroll = m_sceneScrollingRawImage.Get()) {
        scroll->SetScrollSpeed(m_moveScrollSpeed);
    }
    if (WalkingFigure* figure = m_characterAnimatorWrapper.Get()) {
        figure->SetTrigger("Walk");
    }
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::ObjectRef<Engine::UI::Text> number(shrinkNumber);
    Engine::ObjectRef<Engine::UI::RectTransform> mark(growMark);
    Engine::ObjectRef<LevelCompletePanel> self(this);
    tweens
        .To<float>([strip] { return strip->AnchoredPosition().x; },
                   [strip](float x) {
                       strip->SetAnchoredPosition({x, strip->AnchoredPosition().y});
                   },
                   toX, duration)
        .SetEase(Ease::Linear)
        .SetTarget(TweenTarget::Of(*strip))
        .OnComplete([self, number, mark] {
            LevelCompletePanel* panel = self.Get();
            if (panel == nullptr) {
                return;
            }
            auto& engine = panel->GetScene().Service<Engine::Tweening::TweenEngine>();
            // A zero speed makes ScrollingStrip::Update return early, which freezes the tiles in
            // place.
            if (ScrollingStrip* scroll = panel->m_sceneScrollingRawImage.Get()) {
                scroll->SetScrollSpeed({0.0f, 0.0f});
            }
            if (Engine::UI::Text* text = number.Get()) {
                engine.Scale(text->GetTransform(), 0.0f, 0.3f).SetEase(Ease::InBack);
            }
            if (Engine::UI::RectTransform* grow = mark.Get()) {
                engine.Scale(grow->GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
            }
            // Idle stops the phase and with it the footfall events, so the step sounds end when
            // the strip does.
            if (WalkingFigure* figure = panel->m_characterAnimatorWrapper.Get()) {
                figure->SetTrigger("Idle");
            }
        });
}

void LevelCompletePanel::OnAnimationEvent(const std::string& name) {
    if (name != "WalkSound" || AudioController.Get() == nullptr) {
        return;
    }
    // Louder while the strip's middle is near the screen's middle.
    float volume = 1.0f;
    if (Engine::UI::RectTransform* content = m_progressRect.Get()) {
        const Engine::UI::Rect area = content->WorldRect();
        const float w = area.width;
        const float c = area.x + w / 2.0f;
        float screenWidth = area.width;
        if (auto* ui = GetScene().TryService<Engine::UI::UISystem>()) {
            screenWidth = ui->ScreenSize().x;
        }
        const float distance = std::abs(area.x + w / 2.0f - screenWidth / 2.0f);
        // A strip with no width would divide by zero, so it leaves the volume at full.
        if (w > 0.0f) {
            volume = 1.0f - (distance - (c - w)) / (2.0f * w);
        }
    }
    // A step sound is never louder than full nor quieter than silent.
    volume = std::clamp(volume, 0.0f, 1.0f);
    AudioController->PlayWithVolume(Enums::SoundClass::GrassStep, Enums::SoundType::Sfx, volume, {}, 1.0f,
                                    false, 0.0f, 10.0f, true);
}

// Counts the label from zero to the level's time in one second, however long the level took. Only
// a record goes on to PlayRecord when the count ends; otherwise the chain stops here. The tween
// runs even without a label, so a missing one does not hold up the record.
void LevelCompletePanel::CountTime() {
    if (Engine::UI::Text* record = m_recordText.Get()) {
        record->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    const float seconds = MainGameController->LevelSeconds();
    const bool record = MainGameController->IsRecord();
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::ObjectRef<LevelCompletePanel> self(this);
    Engine::ObjectRef<Engine::UI::Text> label = m_timeText;
    if (Engine::UI::Text* text = label.Get()) {
        text->SetText(FormatTime(0.0f));
    }
    Keep(tweens
             .Value(0.0f, seconds, 1.0f,
                    [label](float value) {
                        if (Engine::UI::Text* text = label.Get()) {
                            text->SetText(FormatTime(value));
                        }
                    })
             .SetTarget(TweenTarget::Of(*this))
             .OnComplete([self, record] {
                 if (LevelCompletePanel* panel = self.Get(); panel != nullptr && record) {
                     panel->PlayRecord();
                 }
             }));
}

// Schedules all strike frames up front with growing delays, then the record label one step after
// the last. With three frames and a delay of 0.1 s, the frames show at 0.1, 0.2 and 0.3 s and the
// label starts at 0.4 s; with no frames it starts without delay.
void LevelCompletePanel::PlayRecord() {
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::ObjectRef<LevelCompletePanel> self(this);
    // The strike: each frame in turn becomes the time title.
    float delay = 0.0f;
    for (const std::string& frame : m_timeTextFrames) {
        delay += m_strikeDelay;
        Keep(tweens.DelayedCall(
            delay,
            [self, frame] {
                if (LevelCompletePanel* panel = self.Get()) {
                    if (Engine::UI::Text* title = panel->m_timeTitle.Get()) {
                        title->SetText(frame);
                    }
                }
            },
            TweenTarget::Of(*this)));
    }
    Keep(tweens.DelayedCall(
        delay + (m_timeTextFrames.empty() ? 0.0f : m_strikeDelay),
        [self] {
            LevelCompletePanel* panel = self.Get();
            if (panel == nullptr) {
                return;
            }
            panel->m_recordShown = true;
            auto& engine = panel->GetScene().Service<Engine::Tweening::TweenEngine>();
            if (Engine::UI::Text* record = panel->m_recordText.Get()) {
                Engine::Transform& t = record->GetTransform();
                panel->StartRoutine(panel->RecordWaveRoutine());
                // The pulsing below starts only when this bounce ends, as both write the label's
                // scale.
                panel->Keep(engine.Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBounce).OnComplete([self] {
                    LevelCompletePanel* p = self.Get();
                    if (p == nullptr || p->m_recordText.Get() == nullptr) {
                        return;
                    }
                    auto& e = p->GetScene().Service<Engine::Tweening::TweenEngine>();
                    Engine::Transform& tr = p->m_recordText->GetTransform();
                    auto sequence = e.CreateSequence(TweenTarget::Of(tr));
                    // Scale and tilt are read in pairs. The last pair returns to 1.0 and 0
                    // degrees, where the first began, so the endless loop repeats without a jump:
                    // swell and lean one way, settle, swell and lean the other, settle.
                    const float scales[4] = {1.3f, 1.0f, 1.3f, 1.0f};
                    const float angles[4] = {-4.0f, 0.0f, 4.0f, 0.0f};
                    for (int i = 0; i < 4; ++i) {
                        sequence.Append(e.Scale(tr, scales[i], 0.3f).SetEase(Ease::InOutBack));
                        sequence.Join(e.LocalRotate(tr, {0.0f, 0.0f, angles[i]}, 0.5f));
                    }
                    p->Keep(sequence.SetLoops(-1));
                }));
            }
            // Outside the label check, so a record gets its picture even without a record label.
            panel->TakeScreenshot();
        },
        TweenTarget::Of(*this)));
}

Engine::Routine LevelCompletePanel::RecordWaveRoutine() {
    // A colour wave over the record label's letters, repeating while the panel lives.
    if (m_recordPalette.empty()) {
        // An empty palette would make the modulo below divide by zero.
        co_return;
    }
    for (size_t step = 0;; ++step) {
        if (Engine::UI::Text* record = m_recordText.Get()) {
            // One palette colour goes on the whole label at a time: with four colours, step 5
            // takes entry 1.
            record->SetColor(m_recordPalette[step % m_recordPalette.size()]);
        }
        co_await Engine::WaitSeconds{m_recordSwapDelay};
    }
}

// Rebuilds the row with one slot per chest reward in the catalogue. A first completion also sends
// the chests flying; a replay shows the same slots marked as picked and flies none.
void LevelCompletePanel::ShowRewards() {
    // A replay: the level was completed before this run, so its chests were not paid again.
    const bool replay = MainGameController->WasCompletedBefore();
    SetScale(m_noRewardBlock.Get(), replay ? 1.0f : 0.0f);
    Engine::UI::RectTransform* row = m_iconSlotsRect.Get();
    if (row == nullptr) {
        return;
    }
    // Detached at once by the destroy, so the list is copied first.
    const std::vector<Engine::Transform*> children = row->GetTransform().Children();
    for (Engine::Transform* child : children) {
        GetScene().Destroy(child->Object());
    }
    m_iconSlots.clear();
    const auto& level = LevelsConfig->GetChapter(m_chapterNum).GetLevel(m_levelNum);
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::ObjectRef<LevelCompletePanel> self(this);
    for (const Levels::ChestReward& reward : level.ChestRewards) {
        Engine::SceneObject& object =
            Container->Instantiate("IconSlot", UtilityConfig->IconSlot, &row->GetObject());
        IconSlot* slot = object.GetComponent<IconSlot>();
        if (slot == nullptr) {
            continue;
        }
        m_iconSlots.emplace_back(slot);
        slot->DisableBackGraphics(true);
        if (ChestsConfig.Get() != nullptr) {
            slot->SetIcon(ChestsConfig->GetConfig(reward.ChestType).Icon);
        }
        slot->SetQuantity(reward.Count);
        const Enums::ChestType type = reward.ChestType;
        slot->SetButtonAction([self, type] {
            if (LevelCompletePanel* panel = self.Get()) {
                panel->UIController->ShowChestInfoPanel(type);
                // Over this screen, whatever order the info panel was made with.
                if (auto* info = panel->UIController->GetPanel<ChestInfoPanel>()) {
                    info->SetSortingOrder(panel->SortingOrder() + 1);
                }
            }
        });
        // A replay stops here: the counter step-back and the flying chests belong together and are
        // both skipped.
        if (replay) {
            slot->MarkAsPicked(true);
            continue;
        }
        // The bar's chest counter already holds the award: it steps back by it, so the landing
        // chests count up to the saved number rather than past it.
        DataController->AddChestVisual(reward.ChestType, -reward.Count);
        // Each slot flies its own chest kind and count, from its own icon.
        Engine::ObjectRef<IconSlot> slotRef(slot);
        const int count = reward.Count;
        // The icon's place is read when the call fires, half a second on, after the rebuild below
        // has laid the row out; read now, it would be the place before layout.
        Keep(tweens.DelayedCall(
            0.5f,
            [self, slotRef, type, count] {
                LevelCompletePanel* panel = self.Get();
                IconSlot* s = slotRef.Get();
                if (panel == nullptr || s == nullptr) {
                    return;
                }
                ++panel->m_rewardBursts;
                panel->ResourceController->EmitRewardParticles(type, CentreOf(s->ResourceIconRect()), count,
                                                               10);
            },
            TweenTarget::Of(*this)));
    }
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
}

void LevelCompletePanel::SkinByBiome() {
    const Enums::BiomeType biome = LevelsConfig->GetChapter(m_chapterNum).BiomeType;
    const PanelSkin skin = SkinOf(biome);
    if (Engine::UI::Image* inner = m_panelInner.Get()) {
        inner->SetColor(skin.inner);
    }
    if (Engine::UI::Image* border = m_panelBorder.Get()) {
        border->SetColor(skin.border);
    }
}

// Loops as long as the panel's routine runs: one sound, one burst, then a random wait of 0.5 to 2
// seconds. The sound plays even when there are no particle systems.
Engine::Routine LevelCompletePanel::FireworksRoutine() {
    Engine::Random& random = GetScene().SharedRandom();
    for (;;) {
        // Anywhere on the screen (the panel covers it), in whole units.
        const Engine::UI::Rect screen = Rect().WorldRect();
        // Integer ranges leave out their upper bound, so the + 1 lets a burst fall on the far edge
        // too.
        const Engine::Vector2 point{
            screen.x + static_cast<float>(random.Range(0, static_cast<int>(screen.width) + 1)),
            screen.y + static_cast<float>(random.Range(0, static_cast<int>(screen.height) + 1))};
        if (AudioController.Get() != nullptr) {
            AudioController->Play(Enums::SoundClass::Firework, Enums::SoundType::UI, {},
                                  random.Range(0.9f, 1.1f));
        }
        if (!m_fireworksParticles.empty()) {
            // Here the open upper bound is what keeps the index valid: three systems give 0, 1 or
            // 2.
            auto& system = m_fireworksParticles[static_cast<size_t>(
                random.Range(0, static_cast<int>(m_fireworksParticles.size())))];
            if (Engine::UI::UIParticleSystem* particles = system.Get()) {
                particles->SetEmitterPosition(point);
                particles->Emit(random.Range(50, 100));
                ++m_fireworkBursts;
            }
        }
        co_await Engine::WaitSeconds{random.Range(0.5f, 2.0f)};
    }
}

void LevelCompletePanel::TakeScreenshot() {
    if (AudioController.Get() != nullptr) {
        AudioController->Play(Enums::SoundClass::TakeScreenshot, Enums::SoundType::UI, {},
                              GetScene().SharedRandom().Range(0.9f, 1.1f));
    }
    auto* capture = GetScene().TryService<Engine::Render::ScreenCapture>();
    if (capture == nullptr) {
        // A missing capture service takes the same path as a failed capture, so
        // OnScreenshotFinished is raised with false in both cases.
        OnScreenshot(std::nullopt);
        return;
    }
    Engine::ObjectRef<LevelCompletePanel> self(this);
    capture->Request([self](std::optional<Engine::Render::Image> image) {
        if (LevelCompletePanel* panel = self.Get()) {
            panel->OnScreenshot(std::move(image));
        }
    });
}

// Saves the picture, then shows it flying into its slot while the card rises and the flash fades.
// A failed save returns early, before any of the animations start, and leaves the panel as it was.
void LevelCompletePanel::OnScreenshot(std::optional<Engine::Render::Image> image) {
    std::filesystem::path folder = m_screenshotFolder;
    if (folder.empty()) {
        // With no folder set, the picture goes beside the save: a save at data/save.dat puts it in
        // data/cache.
        folder = DataController->SavePath().parent_path() / "cache";
    }
    const std::string fileName = ShareConfig.Get() != nullptr ? ShareConfig->FileName() : "record.png";
    try {
        if (!image || image->width <= 0 || image->height <= 0) {
            // Thrown so that a missing picture and a failed write share the handler below.
            throw std::runtime_error("no picture of the screen could be taken");
        }
        Engine::EnsureFolder(folder);
        const auto png = Engine::Render::EncodePng(*image);
        Engine::WriteFileDurably(folder / fileName,
                                 std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    } catch (const std::exception& error) {
        // Without the picture there is nothing to share: no offer.
        LogController->LogWarning(std::string("The record picture was not saved: ") + error.what(),
                                  "LevelCompletePanel", kLogColor);
        OnScreenshotFinished.Invoke(false);
        return;
    }
    // Set only after the write has succeeded; Share returns while it is empty, so a failed save
    // leaves nothing to send.
    m_screenshotPath = folder / fileName;

    // The picture as a texture (rows bottom to top).
    std::vector<Engine::Render::Rgba8> pixels(static_cast<size_t>(image->width * image->height));
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // Reads the image from its last row upward because the texture starts at the bottom:
            // with a height of 4, y 0 takes row 3. Three bytes are read per pixel, so the image
            // needs at least three channels; alpha is fixed at 255, which makes the picture opaque
            // whatever the capture holds there.
            const auto* p = &image->pixels[static_cast<size_t>(((image->height - 1 - y) * image->width + x) *
                                                               image->channels)];
            pixels[static_cast<size_t>(y * image->width + x)] = {p[0], p[1], p[2], 255};
        }
    }
    m_screenshotTexture =
        std::make_shared<Engine::Render::Texture>(image->width, image->height, std::move(pixels));
    m_screenshotTexture->SetFilter(Engine::Render::FilterMode::Bilinear);
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    Engine::ObjectRef<LevelCompletePanel> self(this);
    if (Engine::UI::Image* picture = m_screenshotImage.Get()) {
        picture->SetSprite(
            std::make_shared<Engine::UI::Sprite>(m_screenshotTexture, Engine::Vector4{0, 0, 0, 0}));
        picture->SetType(Engine::UI::Image::Type::Simple);
        picture->GetObject().SetActive(true);
    }
    if (Engine::UI::RectTransform* rect = m_screenshotRect.Get()) {
        rect->GetObject().SetActive(true);
        // The picture starts over the whole screen, whatever the scale and place of the frame it lies in,
        // and shrinks into its slot.
        const Engine::UI::Rect screen = Rect().WorldRect();
        // These defaults treat world units as local ones. They also stand when the frame has no
        // width, since the frame's size and the unit are both divisors.
        float unit = 1.0f;
        Engine::Vector2 offset{0.0f, 0.0f};
        if (const Engine::UI::RectTransform* frame = rect->ParentRect();
            frame != nullptr && frame->Size().x > 0.0f && frame->WorldRect().width > 0.0f) {
            const Engine::UI::Rect world = frame->WorldRect();
            // World units per local unit of the frame. A frame 500 wide locally and 1000 in the
            // world gives 2, so a screen 1920 wide in the world needs a local size of 960; the
            // centre offset is divided the same way.
            unit = world.width / frame->Size().x;
            offset = (screen.Center() - world.Center()) / unit;
        }
        const Engine::Vector2 size = screen.Size() / unit;
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        const float shrunk = Engine::UI::ScaleToFitParent::ScaleFor(size, m_screenshotSlot);
        Keep(tweens.Scale(rect->GetTransform(), shrunk, 1.0f).SetEase(Ease::OutBack));
        Keep(tweens.LocalRotate(rect->GetTransform(), {0.0f, 0.0f, 8.0f}, 1.2f).SetEase(Ease::InOutBack));
        const Engine::Vector2 point = m_screenshotPoint;
        // The move takes 0.8 s; its end, rather than that of the scale or the turn, brings the
        // idle motion and the share offer.
        Keep(tweens
                 .To<Engine::Vector2>([rect] { return rect->AnchoredPosition(); },
                                      [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); }, point,
                                      0.8f)
                 .SetEase(Ease::InOutBack)
                 .SetTarget(TweenTarget::Of(*rect))
                 .OnComplete([self, point] {
                     LevelCompletePanel* panel = self.Get();
                     if (panel == nullptr || panel->m_screenshotRect.Get() == nullptr) {
                         return;
                     }
                     auto& e = panel->GetScene().Service<Engine::Tweening::TweenEngine>();
                     Engine::UI::RectTransform* r = panel->m_screenshotRect.Get();
                     auto bob = e.CreateSequence(TweenTarget::Of(*r));
                     // One second each to 15 below, back, 15 above and back, so the four-second
                     // loop ends where it began. The setter reads x afresh and changes y alone.
                     for (float y : {point.y - 15.0f, point.y, point.y + 15.0f, point.y}) {
                         bob.Append(e.To<float>([r] { return r->AnchoredPosition().y; },
                                                [r](float v) {
                                                    r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                                                },
                                                y, 1.0f)
                                        .SetEase(Ease::Linear));
                     }
                     panel->Keep(bob.SetLoops(-1));
                     auto sway = e.CreateSequence(TweenTarget::Of(r->GetTransform()));
                     // Swings between 15 and 8 degrees; 8 is the angle the landing turn ends on.
                     sway.Append(
                         e.LocalRotate(r->GetTransform(), {0, 0, 15.0f}, 3.5f).SetEase(Ease::InOutBack));
                     sway.Append(
                         e.LocalRotate(r->GetTransform(), {0, 0, 8.0f}, 3.5f).SetEase(Ease::InOutBack));
                     panel->Keep(sway.SetLoops(-1));
                     panel->ShowShareOffer(true);
                 }));
    }
    if (Engine::UI::Image* flash = m_screenshotFlash.Get()) {
        flash->GetObject().SetActive(true);
        flash->SetColor(Engine::Color::White());
        Engine::ObjectRef<Engine::UI::Image> flashRef(flash);
        const Engine::Color from = Engine::Color::White();
        const Engine::Color to = m_flashTransparentColor;
        Keep(tweens
                 .Value(0.0f, 1.0f, 2.0f,
                        [flashRef, from, to](float t) {
                            if (Engine::UI::Image* f = flashRef.Get()) {
                                // Each channel moves by the same fraction, alpha included: at t
                                // 0.5 the colour is the mean of white and m_flashTransparentColor.
                                f->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                             from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
                            }
                        })
                 .SetTarget(TweenTarget::Of(*flash)));
    }
    if (Engine::UI::RectTransform* content = m_contentRect.Get()) {
        // The card rises to the top of its frame, making room below it for the picture and the offer.
        float top = 250.0f;
        if (const Engine::UI::RectTransform* frame = content->ParentRect()) {
            // Half the spare height is how far a centred card can rise before its top meets the
            // frame's: a frame of 1000 and a card of 600 give 200. A card taller than its frame
            // gives 0 rather than a move downward.
            top = std::max(0.0f, (frame->Size().y - content->Size().y) * 0.5f);
        }
        Keep(tweens
                 .To<float>([content] { return content->AnchoredPosition().y; },
                            [content](float y) {
                                content->SetAnchoredPosition({content->AnchoredPosition().x, y});
                            },
                            top, 0.5f)
                 .SetEase(Ease::OutBack)
                 .SetTarget(TweenTarget::Of(*content)));
    }
    // Raised once the animations have been started, not when they end, so the share offer may
    // still be to come.
    OnScreenshotFinished.Invoke(true);
}

void LevelCompletePanel::ShowShareOffer(bool show) {
    m_shareOffered = show;
    for (const auto& animator : m_shareAnimators) {
        if (UIElement* a = animator.Get()) {
            if (show) {
                a->Show(nullptr, 0.0f);
            } else {
                a->Hide(nullptr, 0.0f);
            }
        }
    }
}

// Sends the saved picture to the share service and deals with the answer in onResult, which may
// come much later or, without a service, before this method returns.
void LevelCompletePanel::Share() {
    // One share per record: the offer is withdrawn whatever comes of it.
    if (m_busy || m_sharing || m_screenshotPath.empty()) {
        return;
    }
    // Set before the request goes out and not cleared by the answer, which is what holds it to
    // one.
    m_sharing = true;
    if (Engine::UI::Button* share = m_shareButton.Get()) {
        share->SetInteractable(false);
    }
    Engine::ShareRequest request;
    request.file = m_screenshotPath;
    if (ShareConfig.Get() != nullptr) {
        request.subject = ShareConfig->ShareSubject();
        request.text = ShareConfig->ShareString(GetScene().SharedRandom());
        request.link = ShareConfig->ShareLink();
    }
    Engine::ObjectRef<LevelCompletePanel> self(this);
    auto onResult = [self](const Engine::ShareResult& result) {
        LevelCompletePanel* panel = self.Get();
        if (panel == nullptr) {
            return;
        }
        panel->ShowShareOffer(false);
        auto& tweens = panel->GetScene().Service<Engine::Tweening::TweenEngine>();
        if (Engine::UI::RectTransform* content = panel->m_contentRect.Get()) {
            const float y = panel->m_contentRectInitialYPos;
            panel->Keep(tweens
                            .To<float>([content] { return content->AnchoredPosition().y; },
                                       [content](float v) {
                                           content->SetAnchoredPosition({content->AnchoredPosition().x, v});
                                       },
                                       y, 0.3f)
                            .SetEase(Ease::OutBack)
                            .SetTarget(TweenTarget::Of(*content)));
        }
        // Failed is told apart from other unshared outcomes: it is logged and shown to the player,
        // while the rest end quietly at the check below.
        if (result.outcome == Engine::ShareResult::Outcome::Failed) {
            panel->LogController->LogWarning("The record picture was not shared: " + result.error,
                                             "LevelCompletePanel", kLogColor);
            if (panel->NotificationController.Get() != nullptr) {
                const std::string message = "The picture could not be saved: " + result.error;
                panel->NotificationController->ShowNotification(message, 4.0f);
            }
        }
        if (!result.Shared()) {
            panel->OnShareFinished.Invoke(false);
            return;
        }
        panel->m_shared = true;
        if (panel->NotificationController.Get() != nullptr && !result.savedTo.empty()) {
            panel->NotificationController->ShowNotification("Saved a copy to " + result.savedTo.string(),
                                                            4.0f);
        }
        // The reward is three emeralds; the particles show the offer's kind and count.
        panel->DataController->AddResource(Enums::ResourceType::Emerald, 3, false);
        const Enums::ResourceType type = panel->ShareConfig.Get() != nullptr
                                             ? panel->ShareConfig->ResourceType()
                                             : Enums::ResourceType::Emerald;
        const int count = panel->ShareConfig.Get() != nullptr ? panel->ShareConfig->ResourceCount() : 3;
        // The picture is the particles' starting point and shrinks to nothing in the callback
        // handed over here.
        panel->ResourceController->EmitRewardParticles(
            type, CentreOf(panel->m_screenshotRect.Get()), count, 10, [self] {
                LevelCompletePanel* p = self.Get();
                if (p != nullptr && p->m_screenshotRect.Get() != nullptr) {
                    auto& e = p->GetScene().Service<Engine::Tweening::TweenEngine>();
                    p->Keep(e.Scale(p->m_screenshotRect->GetTransform(), 0.0f, 0.3f).SetEase(Ease::InBack));
                }
            });
        panel->OnShareFinished.Invoke(true);
    };
    auto* service = GetScene().TryService<Engine::ShareService>();
    if (service == nullptr) {
        Engine::ShareResult failed;
        failed.error = "there is no way to share on this device";
        onResult(failed);
        return;
    }
    service->Share(request, onResult);
}

// Tests and claims in one call: the first caller gets false, sets m_busy and disables the buttons;
// later callers get true and must return. Calling it just to ask would lock the panel, as nothing
// here resets it. Share checks m_busy itself and is refused once an exit has begun.
bool LevelCompletePanel::Busy() {
    if (m_busy) {
        return true;
    }
    m_busy = true;
    for (const auto* button :
         {&m_homeScreenButton, &m_homeScreenButtonCompleted, &m_completeButton, &m_shareButton}) {
        if (Engine::UI::Button* b = button->Get()) {
            b->SetInteractable(false);
        }
    }
    return false;
}

void LevelCompletePanel::GoHome() {
    if (Busy()) {
        return;
    }
    StateController->SetState("PlayAwaitState");
    MainGameController->DestroyLevelImmediately();
    // Home is this chapter's screen on the map, where the finished level's button
    // plays its completion and the next one its unlock.
    if (Controllers::UIController* ui = UIController.Get()) {
        // ShowPanel can give null, so the panel is then looked up; either way it gets
        // m_chapterNum, so home is the chapter just played.
        Panels::ChapterPanel* chapter = ui->ShowPanel<Panels::ChapterPanel>(true);
        if (chapter == nullptr) {
            chapter = ui->GetPanel<Panels::ChapterPanel>();
        }
        if (chapter != nullptr) {
            chapter->SetChapterNum(m_chapterNum);
        }
    }
}

void LevelCompletePanel::GoNext() {
    if (Busy()) {
        return;
    }
    // Copied to locals because the delayed call runs after the level is destroyed, when the panel
    // may be gone too. The call therefore captures no panel and is given no target, so OnDestroy's
    // KillTweensOf(this) leaves it running.
    Controllers::MainGameController* game = MainGameController.Get();
    Controllers::StateController* states = StateController.Get();
    const int chapter = m_chapterNum;
    // Stays within the chapter because ArrangeButtons hides the button on the last level: index 2
    // leads to 3.
    const int level = m_levelNum + 1;
    game->DestroyLevelImmediately();
    // The old level goes at the end of this frame; the next one is built after it.
    GetScene().Service<Engine::Tweening::TweenEngine>().DelayedCall(0.0f, [game, states, chapter, level] {
        // The numbers go in first, so the new state is entered with the next level's numbers in
        // place.
        game->SetLevelNumbers(chapter, level);
        states->SetState("MainGameState");
        game->InstantiateLevel(chapter, level);
    });
}

void LevelCompletePanel::OnDestroy() {
    if (Scripts::AnimatorEventReceiver* receiver = m_characterAnimatorEventReceiver.Get()) {
        // The subscription captured a raw this, so the receiver must not outlast the panel with
        // the callback in place.
        receiver->OnAnimationEventInvoked.Unsubscribe(m_eventToken);
    }
    Engine::Tweening::TweenEngine::KillList(m_sequencesList);
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        if (Engine::UI::RectTransform* strip = m_progressRect.Get()) {
            tweens->KillTweensOf(&strip->GetTransform());
            // Walk's setter holds a raw strip pointer and its tween is not passed to Keep, so it
            // is stopped here by its target.
            tweens->KillTweensOf(strip);
        }
        if (Engine::UI::Text* record = m_recordText.Get()) {
            tweens->KillTweensOf(&record->GetTransform());
        }
        // Ends the time count and the delayed calls for strike frames and chests, which target the
        // panel.
        tweens->KillTweensOf(this);
    }
    m_screenshotTexture.reset();
}

} // namespace Tolvane::Scripts::UI::Panels
