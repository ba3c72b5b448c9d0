/*
 * Drives the screen that shows one level of a chapter and starts it. Initialize stores the chapter
 * and goes through SetLevel, which reloads the chapter from the saved game, refuses a locked or
 * out-of-range level, and then has the Refresh methods redraw from the members it has just set.
 * The step buttons lead back into SetLevel, so paging and opening share one path. StartLevel runs
 * a chain of tweens and delayed calls that ends in the state change opening the level. From its
 * first step m_starting keeps HidePanel and a second start from acting.
 */
#include "game/levels/info/LevelInfoPanel.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISystem.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/frame/StateController.h"
#include "game/frame/UtilityConfig.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/info/LevelInfoWidgets.h"
#include "game/levels/play/MainGameController.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/IPopUpNotifications.h"
#include "game/ui/UIController.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/panels/SharedPanels.h"
#include "game/utils/EtcUtils.h"

#include <cmath>
#include <cstdio>

namespace Tolvane::Scripts::UI::Panels {

using Engine::Tweening::Ease;
using Enums::ProgressState;

namespace {

Engine::Tweening::TweenEngine& Tweens(Engine::Component& owner) {
    return owner.GetScene().Service<Engine::Tweening::TweenEngine>();
}

} // namespace

// Splits one rounded total into clock parts, so a carry reaches the higher parts: 59.9996 s
// becomes 60000 ms and reads 01:00 and .000. Minutes wrap at 60, so 3661.25 s reads 01:01 and
// .250. The milliseconds follow tags that shrink and raise them, so the label must have rich text
// on.
std::string LevelInfoPanel::FormatBestTime(float seconds) {
    // Rounded to the nearest millisecond; hours are not shown.
    const long long total = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long minutes = (total / 60000) % 60;
    const long long wholeSeconds = (total / 1000) % 60;
    const long long millis = total % 1000;
    char text[96];
    std::snprintf(text, sizeof text, "%02lld:%02lld<voffset=0.15em><size=80%%>.%03lld", minutes, wholeSeconds,
                  millis);
    return text;
}

// Hides both step buttons, which RefreshLevelButtons brings back, so a Show that runs after
// SetLevel leaves them hidden until the next level is set.
void LevelInfoPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (m_previousLevelButton) {
        m_previousLevelButton->HideImmediately();
    }
    if (m_nextLevelButton) {
        m_nextLevelButton->HideImmediately();
    }
    // Without this flag a second Show on the same panel would give the close and play buttons
    // another handler.
    if (!m_bound) {
        m_bound = true;
        if (m_closeButton) {
            m_closeButton->onClick.Subscribe(this, [this] { HidePanel(); });
        }
        if (m_playButton) {
            m_playButton->onClick.Subscribe(this, [this] { StartLevel(); });
        }
        if (m_backPanel) {
            m_backToken = m_backPanel->OnClick.Subscribe([this] { HidePanel(); });
        }
    }
    if (m_minecartRider) {
        m_minecartRider->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    }
    if (m_minecartRiderShadow) {
        m_minecartRiderShadow->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    }
}

// chapterNum is the zero-based place in the saved list, while chapterData.Index is the key into
// LevelsConfig. The copy kept here serves SetLevel's range check and is then replaced by the saved
// record, unless chapterNum falls outside the saved list.
void LevelInfoPanel::Initialize(const Scripts::ChapterData& chapterData, int chapterNum, int levelNum) {
    m_chapterData = chapterData;
    m_chapterNum = chapterNum;
    SetLevel(levelNum);
    if (m_previousLevelButton) {
        m_previousLevelButton->RemoveAllListeners();
        m_previousLevelButton->AddListener([this] {
            SetLevel(m_levelNum - 1);
            if (m_previousLevelButton) {
                m_previousLevelButton->SetAsInteractable(false);
            }
        });
    }
    if (m_nextLevelButton) {
        m_nextLevelButton->RemoveAllListeners();
        m_nextLevelButton->AddListener([this] {
            SetLevel(m_levelNum + 1);
            if (m_nextLevelButton && m_levelNum == static_cast<int>(m_chapterData.LevelsList.size()) - 1) {
                m_nextLevelButton->SetAsInteractable(false);
            }
        });
    }
    m_biomeType = LevelsConfig->GetChapter(chapterData.Index).BiomeType;
    m_pointProperties = &MapPointsConfig->GetMapPointProperties(m_biomeType);
    for (auto& image : m_panelInners) {
        if (image) {
            image->SetSprite(m_pointProperties->PanelBackground);
        }
    }
    for (auto& image : m_panelBorders) {
        if (image) {
            image->SetSprite(m_pointProperties->PanelBorder);
        }
    }
    if (m_leftArrow) {
        m_leftArrow->SetSprite(m_pointProperties->LeftArrow);
    }
    if (m_rightArrow) {
        m_rightArrow->SetSprite(m_pointProperties->RightArrow);
    }
}

const Scripts::LevelData& LevelInfoPanel::LevelAt(int levelNum) const {
    return m_chapterData.LevelsList.at(static_cast<size_t>(levelNum));
}

// The one place where the shown level changes. The level members are assigned only after the range
// and lock checks, so a refused call leaves titles, rewards and m_levelNum as they were. The
// Refresh methods read those members and must come after the assignments.
void LevelInfoPanel::SetLevel(int levelNum) {
    if (levelNum < 0 || levelNum >= static_cast<int>(m_chapterData.LevelsList.size())) {
        return;
    }
    // The chapter's record as saved now (a level may have been unlocked since the panel opened).
    const auto& saved = DataController->GameData().ChaptersList;
    // The fresh record has to be in place before the lock test below, or a newly unlocked level
    // would still be refused.
    if (m_chapterNum >= 0 && m_chapterNum < static_cast<int>(saved.size())) {
        m_chapterData = saved[static_cast<size_t>(m_chapterNum)];
    }
    if (LevelAt(levelNum).ProgressState == ProgressState::Locked) {
        PopUps->ShowNotification(Enums::PopUpType::NextLevelLocked);
        return;
    }
    m_levelNum = levelNum;
    m_levelData = LevelAt(levelNum);
    m_realChapterNum = m_chapterNum + 1;
    m_realLevelNum = levelNum + 1;
    RefreshTitle();
    RefreshLevelButtons();
    RefreshRewards();
    RefreshPlayButton();
    RefreshBestTime();
    if (m_levelPagination) {
        m_levelPagination->SetPaginationIcons(m_chapterData);
        m_levelPagination->SetCurrentPage(levelNum);
    }
    // Replays the entrance animations, so a step to another level is animated too. The start
    // text's move animator is handled apart because its different type cannot join this braced
    // list.
    for (auto* animator : {m_rewardBlockScaleUIAnimator.Get(), m_timeBlockScaleUIAnimator.Get(),
                           m_levelTitleScaleUIAnimator.Get()}) {
        if (animator != nullptr) {
            animator->Show(nullptr, 0.0f);
        }
    }
    if (m_startTextMoveUIAnimator) {
        m_startTextMoveUIAnimator->Show(nullptr, 0.0f);
    }
}

void LevelInfoPanel::RefreshTitle() {
    if (m_chapterTitleText) {
        m_chapterTitleText->SetText(
            FormatMask(m_chapterTitleMask, {Utils::EtcUtils::NumToRoman(m_realChapterNum)}));
    }
    if (m_levelTitleText) {
        const bool completed = m_levelData.ProgressState >= ProgressState::Completing;
        m_levelTitleText->SetText(FormatMask(completed ? m_completedLevelTitleMask : m_levelTitleMask,
                                             {Utils::EtcUtils::NumToRoman(m_realLevelNum)}));
    }
    if (m_levelNameText) {
        const auto& chapter = LevelsConfig->GetChapter(m_chapterData.Index);
        m_levelNameText->SetText(chapter.GetLevel(m_levelNum).Name);
    }
}

// Both buttons are hidden at once and shown again only if a neighbour exists, so a chapter of one
// level has neither. The previous button is shown unlocked whatever its saved state, while the
// next one takes its lock from its own progress.
void LevelInfoPanel::RefreshLevelButtons() {
    LevelInfoLevelButton* previous = m_previousLevelButton.Get();
    LevelInfoLevelButton* next = m_nextLevelButton.Get();
    const int last = static_cast<int>(m_chapterData.LevelsList.size()) - 1;
    if (previous != nullptr) {
        previous->HideImmediately();
        if (m_levelNum > 0) {
            previous->SetAsCompleted(LevelAt(m_levelNum - 1).ProgressState > ProgressState::Unlocked);
            previous->SetAsLocked(false);
            previous->SetText(Utils::EtcUtils::NumToRoman(m_realLevelNum - 1));
            previous->Show();
        }
    }
    if (next != nullptr) {
        next->HideImmediately();
        if (m_levelNum < last) {
            const ProgressState state = LevelAt(m_levelNum + 1).ProgressState;
            next->SetAsCompleted(state > ProgressState::Unlocked);
            next->SetText(Utils::EtcUtils::NumToRoman(m_realLevelNum + 1));
            next->SetAsLocked(state == ProgressState::Locked);
            next->Show();
        }
    }
}

// Rebuilds the reward row from the config's chest list; progress only decides the picked marks and
// the collected line. That line is scaled before the early returns, so it follows the level even
// without a slot row.
void LevelInfoPanel::RefreshRewards() {
    const bool completed = m_levelData.ProgressState > ProgressState::Unlocked;
    if (m_noRewardBlock) {
        m_noRewardBlock->GetTransform().SetLocalScale(Engine::Vector3(completed ? 1.0f : 0.0f));
    }
    Engine::UI::RectTransform* row = m_iconSlotsRect.Get();
    if (row == nullptr) {
        return;
    }
    // The slots of the level shown before go first, even when no slot builder is set. Whatever
    // else sits under this row is removed with them.
    for (Engine::SceneObject* child : row->GetObject().Children()) {
        GetScene().Destroy(child);
    }
    if (!UtilityConfig->IconSlot) {
        return;
    }
    const auto& level = LevelsConfig->GetChapter(m_chapterData.Index).GetLevel(m_levelNum);
    const size_t count = level.ChestRewards.size();
    if (m_noChestsLabel) {
        m_noChestsLabel->SetActive(count == 0);
    }
    for (size_t i = 0; i < count; ++i) {
        const Levels::ChestReward& reward = level.ChestRewards[i];
        Engine::SceneObject& object =
            Container->Instantiate("IconSlot", UtilityConfig->IconSlot, &row->GetObject());
        // Slots side by side, centred in the row.
        if (auto* rect = object.GetComponent<Engine::UI::RectTransform>()) {
            const float spacing = 200.0f;
            // Three slots land at -200, 0 and 200, two at -100 and 100, and a single one at 0.
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * spacing, 0.0f});
        }
        IconSlot* slot = object.GetComponent<IconSlot>();
        if (slot == nullptr) {
            continue;
        }
        slot->DisableBackGraphics(true);
        slot->SetIcon(ChestsConfig->GetConfig(reward.ChestType).Icon);
        slot->SetQuantity(reward.Count);
        slot->MarkAsPicked(completed);
        const Enums::ChestType type = reward.ChestType;
        slot->SetButtonAction([this, type] {
            UIController->ShowChestInfoPanel(type);
            if (auto* info = UIController->GetPanel<ChestInfoPanel>()) {
                // Raises the chest panel only if it is not above this one yet: with this panel at
                // 8, one at 8 or lower moves to 9.
                if (info->SortingOrder() <= SortingOrder()) {
                    info->SetSortingOrder(SortingOrder() + 1);
                }
            }
        });
    }
}

void LevelInfoPanel::RefreshPlayButton() {
    if (m_playButtonText) {
        const bool again = m_levelData.ProgressState >= ProgressState::Completing;
        m_playButtonText->SetText(
            again ? FormatMask(m_restartButtonTextMask, {GameStartStringsConfig->GetRestartString()})
                  : FormatMask(m_playButtonTextMask, {GameStartStringsConfig->GetPlayString()}));
    }
    if (m_playButtonScaleUIAnimator) {
        m_playButtonScaleUIAnimator->Show(nullptr, 0.0f);
    }
}

void LevelInfoPanel::RefreshBestTime() {
    Engine::UI::Text* label = m_bestTimeText.Get();
    if (label == nullptr) {
        return;
    }
    // The count-up of the level shown before may still be running and would overwrite the new
    // text, so it is stopped first, even when the new level has no time.
    Tweens(*this).KillTweensOf(label);
    if (m_levelData.CompleteTime <= 0.0f) {
        label->SetText(m_noCompletionTimeString);
        return;
    }
    label->SetText(FormatBestTime(0.0f));
    Engine::ObjectRef<Engine::UI::Text> ref = label;
    Tweens(*this)
        .Value(0.0f, m_levelData.CompleteTime, 0.5f,
               [ref](float value) {
                   if (Engine::UI::Text* text = ref.Get()) {
                       text->SetText(FormatBestTime(value));
                   }
               })
        .SetTarget(Engine::Tweening::TweenTarget::Of(*label));
}

// A close during the start is ignored, because the first steps of the chain still use this panel's
// cart and points.
void LevelInfoPanel::HidePanel() {
    if (m_starting) {
        return;
    }
    if (m_backPanel && m_backToken != 0) {
        m_backPanel->OnClick.Unsubscribe(m_backToken);
        m_backToken = 0;
    }
    UIController->HidePanel<LevelInfoPanel>(true);
}

CircleMaskPanel* LevelInfoPanel::Mask() const {
    return UIController->GetPanel<CircleMaskPanel>();
}

// The shadow follows the cart sideways only. Its height comes from the landing point, so it lies
// on the ground while the cart is still falling: a cart at x -300 with a landing y of 45 puts it
// at (-350, 15).
void LevelInfoPanel::Update() {
    if (m_minecartRider && m_minecartRiderShadow) {
        const Engine::Vector2 at = m_minecartRider->AnchoredPosition();
        m_minecartRiderShadow->SetAnchoredPosition({at.x - 50.0f, m_minecartEndPoint.y - 30.0f});
    }
}

// The start: the cart drops onto the rail and rides off, the view closes
// round the rail's end, the cart loading cover waits a moment, and the level
// opens behind the mask as it widens again. It runs once: from its first step
// play and close no longer answer, and the mask is reached through the panel
// manager at every step, so it is hidden at the end whatever happened between.
void LevelInfoPanel::StartLevel() {
    if (m_starting) {
        return;
    }
    m_starting = true;
    if (m_playButton) {
        m_playButton->SetInteractable(false);
    }
    if (m_closeButton) {
        m_closeButton->SetInteractable(false);
    }
    for (auto* button : {m_previousLevelButton.Get(), m_nextLevelButton.Get()}) {
        if (button != nullptr) {
            button->SetAsInteractable(false);
        }
    }
    if (auto* mask = UIController->ShowPanel<CircleMaskPanel>(true)) {
        mask->SetPosition({0.0f, 0.0f, 0.0f});
        mask->SetRadius(2.0f);
    }
    // With a cart, the drop takes 0.3 s, the ride begins 1 s after landing and the cover 1.5 s
    // after that, so the cover comes up about 2.8 s after the press.
    auto& tweens = Tweens(*this);
    Engine::UI::RectTransform* rider = m_minecartRider.Get();
    if (rider != nullptr) {
        rider->SetAnchoredPosition(m_minecartStartPoint);
        rider->GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    }
    if (m_minecartRiderShadow) {
        m_minecartRiderShadow->GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    }
    if (m_startTextScaleUIAnimator) {
        m_startTextScaleUIAnimator->Hide(nullptr, 0.0f);
    }
    const int chapter = m_chapterNum;
    const int level = m_levelNum;
    Controllers::UIController* ui = UIController.Get();
    Controllers::StateController* states = StateController.Get();
    Controllers::MainGameController* game = MainGameController.Get();
    Engine::Scene* scene = &GetScene();
    // Steps 6 and 7 outlive this panel (the level state hides it), so they hold only long-lived pieces.
    auto finish = [ui, states, game, chapter, level, scene] {
        if (auto* mask = ui->GetPanel<CircleMaskPanel>()) {
            mask->SetRadius(0.0f, 0.5f, nullptr, Ease::Linear);
        }
        // The mask needs 0.5 s to close and this call comes after 1 s, so the state change and the
        // building of the level happen with the view shut.
        scene->Service<Engine::Tweening::TweenEngine>().DelayedCall(1.0f, [ui, states, game, chapter, level] {
            ui->HidePanel<CartLoadingPanel>(false);
            // The game gets the level numbers before MainGameState is set, so they are in place
            // when that state begins.
            if (game != nullptr) {
                game->SetLevelNumbers(chapter, level);
            }
            states->ResetCurrentState();
            states->SetState("MainGameState");
            if (game != nullptr) {
                game->InstantiateLevel(chapter, level);
            }
            if (auto* mask = ui->GetPanel<CircleMaskPanel>()) {
                mask->SetRadius(
                    2.0f, 1.0f, [ui] { ui->HidePanel<CircleMaskPanel>(false); }, Ease::Linear);
            } else {
                ui->HidePanel<CircleMaskPanel>(false);
            }
        });
    };
    // The steps are written from last to first: cover captures finish, ride captures cover and
    // landed captures ride, by value, so the captured one must already exist.
    auto cover = [ui, scene, finish] {
        if (auto* mask = ui->GetPanel<CircleMaskPanel>()) {
            mask->SetPosition({0.0f, 0.0f, 0.0f});
            mask->SetRadius(2.0f, 0.5f, nullptr, Ease::Linear);
        }
        const float wait = scene->SharedRandom().Range(1.0f, 2.0f);
        if (auto* loading = ui->ShowPanel<CartLoadingPanel>(true)) {
            loading->SetCallback(wait, finish);
        } else {
            scene->Service<Engine::Tweening::TweenEngine>().DelayedCall(wait, finish);
        }
    };
    // The mask slides to the mask point in 0.5 s and closes in another 0.5 s, just as the cart
    // ends its 1 s ride. The cover follows 0.5 s later, when the mask is already shut.
    auto ride = [this, ui, scene, cover] {
        m_minecartLook = "Ride";
        if (auto* mask = ui->GetPanel<CircleMaskPanel>(); mask != nullptr && m_circleMaskPoint) {
            const Engine::UI::Rect area = m_circleMaskPoint->WorldRect();
            const Engine::Vector2 screen = scene->Service<Engine::UI::UISystem>().ScreenSize();
            const float x = area.x + area.width * 0.5f;
            const float y = area.y + area.height * 0.5f;
            // The mask takes its position as a share of the screen, measured from the centre: on a
            // screen 1080 wide, a point at x 810 gives (810 - 540) / 1080 = 0.25, and the centre
            // gives 0.
            mask->SetPosition({(x - screen.x / 2.0f) / screen.x, (y - screen.y / 2.0f) / screen.y, 0.0f},
                              0.5f, Ease::OutQuad);
        }
        auto& engine = scene->Service<Engine::Tweening::TweenEngine>();
        if (Engine::UI::RectTransform* cart = m_minecartRider.Get()) {
            engine
                .To<Engine::Vector2>([cart] { return cart->AnchoredPosition(); },
                                     [cart](Engine::Vector2 v) { cart->SetAnchoredPosition(v); },
                                     {m_minecartRidePoint.x, cart->AnchoredPosition().y}, 1.0f)
                .SetEase(Ease::InQuad)
                .SetTarget(Engine::Tweening::TweenTarget::Of(cart->GetTransform()));
        }
        engine.DelayedCall(0.5f, [ui] {
            if (auto* mask = ui->GetPanel<CircleMaskPanel>()) {
                mask->SetRadius(0.0f, 0.5f, nullptr, Ease::Linear);
            }
        });
        engine.DelayedCall(1.5f, cover);
    };
    auto landed = [this, scene, ride] {
        if (Controllers::AudioController* audio = AudioController.Get()) {
            audio->Play(Enums::SoundClass::MinecartHit, Enums::SoundType::UI, {},
                        scene->SharedRandom().Range(0.9f, 1.1f));
        }
        m_minecartLook = "Ground";
        // This delay carries the panel as its target because ride reads the panel's members. The
        // delays after it work through the manager and scene pointers and carry no target.
        scene->Service<Engine::Tweening::TweenEngine>().DelayedCall(1.0f, ride,
                                                                    Engine::Tweening::TweenTarget::Of(*this));
    };
    if (rider != nullptr) {
        tweens
            .To<Engine::Vector2>([rider] { return rider->AnchoredPosition(); },
                                 [rider](Engine::Vector2 v) { rider->SetAnchoredPosition(v); },
                                 {m_minecartStartPoint.x, m_minecartEndPoint.y}, 0.3f)
            .SetEase(Ease::InSine)
            .OnComplete(landed)
            .SetTarget(Engine::Tweening::TweenTarget::Of(rider->GetTransform()));
    } else {
        // Without a cart the chain goes on from the landing, so the level opens all the same.
        landed();
    }
}

// Drops the back panel's subscription, whose handler captures this panel. HidePanel zeroes the
// token once it has done the same, which keeps it from being dropped twice.
void LevelInfoPanel::OnDestroy() {
    if (m_backPanel && m_backToken != 0) {
        m_backPanel->OnClick.Unsubscribe(m_backToken);
        m_backToken = 0;
    }
}

} // namespace Tolvane::Scripts::UI::Panels
