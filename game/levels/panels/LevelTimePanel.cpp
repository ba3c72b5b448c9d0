/*
 * Shows the running time of an attempt above the level's best time and joins the two blocks once
 * the running time reaches the best. Awake takes the chapter and level numbers from the attempt
 * and the best time from the level's record. Update then rewrites the clock and starts the merge
 * at most once, guarded by m_scoreMerged. The merge has two stages: both times shrink while the
 * upper block slides down, then the running time grows back and the title disappears.
 */
#include "game/levels/panels/LevelTimePanel.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/data/DataController.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Tolvane::Scripts::UI::Panels {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenTarget;

namespace {
// A float as the game's number format writes it: shortest round-trip digits,
// no unit, a dot as decimal separator ("1", "0.62").
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string's end comes from the returned pointer.
    return std::string(buffer, result.ptr);
}
} // namespace

// Negative times and NaN count as 0. For example, 75.25 seconds become 75250 ms, which gives 1
// minute, 15 seconds and 250 ms: "01:15" followed by a smaller, raised ".250".
std::string LevelTimePanel::FormatTime(float seconds, float monoSpace) {
    const double clamped = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    // Rounding the whole time before splitting it lets the carry run through: 59.9996 shows as
    // 01:00.000, and the milliseconds can't reach 1000.
    const long long totalMs = std::llround(clamped * 1000.0);
    const long long minutes = (totalMs / 60000) % 60;
    const long long secs = (totalMs / 1000) % 60;
    const long long ms = totalMs % 1000;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%02lld:%02lld<voffset=0.15em><size=80%%>.%03lld", minutes, secs,
                  ms);
    return "<mspace=" + FloatText(monoSpace) + ">" + digits;
}

// Returns null without a data controller or when either number is outside its list, so callers
// must check. The numbers are used directly as indices from 0. The result points into the
// controller's own list and is looked up again for each use, not stored.
const LevelData* LevelTimePanel::LevelRecord() const {
    if (!DataController || m_chapterData < 0 || m_levelData < 0) {
        return nullptr;
    }
    const auto& chapters = DataController->GameData().ChaptersList;
    if (static_cast<std::size_t>(m_chapterData) >= chapters.size()) {
        return nullptr;
    }
    const auto& levels = chapters[static_cast<std::size_t>(m_chapterData)].LevelsList;
    if (static_cast<std::size_t>(m_levelData) >= levels.size()) {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(m_levelData)];
}

// A missing record gives the same best time, 0, as a level that has none yet. The timer starts
// hidden and waits for ShowTimer.
void LevelTimePanel::Awake() {
    if (LevelAttempt) {
        m_chapterData = LevelAttempt->ChapterNum();
        m_levelData = LevelAttempt->LevelNum();
    }
    const LevelData* record = LevelRecord();
    m_completeTime = record != nullptr ? record->CompleteTime : 0.0f;
    if (ScaleUIAnimator* timer = m_timerScaleUIAnimator.Get()) {
        timer->HideImmediately(nullptr);
    }
    if (Engine::UI::Text* previous = m_previousTimeText.Get()) {
        previous->SetText(FormatTime(m_completeTime, m_monoSpace));
    }
}

void LevelTimePanel::Update() {
    if (!LevelAttempt) {
        return;
    }
    const float seconds = LevelAttempt->LevelSeconds();
    if (Engine::UI::Text* current = m_currentTimeText.Get()) {
        current->SetText(FormatTime(seconds, m_monoSpace));
    }
    // A best time of 0 means none yet, so the first frame merges.
    if (!m_scoreMerged && seconds >= m_completeTime) {
        m_scoreMerged = true;
        const LevelData* record = LevelRecord();
        const bool firstTimes = record == nullptr || record->ProgressState < Enums::ProgressState::Completing;
        // Without an earlier completion there is no best time worth animating, so the merge takes
        // no time. Otherwise each of its two stages lasts 0.1 seconds, 0.2 in all.
        Merge(firstTimes ? 0.0f : 0.1f);
    }
}

void LevelTimePanel::Merge(float duration) {
    auto& tweens = GetScene().Service<Engine::Tweening::TweenEngine>();
    if (m_roundPanel) {
        if (Engine::UI::Image* image = m_currentTimeBlockImage.Get()) {
            image->SetSprite(m_roundPanel);
        }
        if (Engine::UI::Image* image = m_previousTimeBlockImage.Get()) {
            image->SetSprite(m_roundPanel);
        }
    }
    for (Engine::UI::Text* label : {m_currentTimeText.Get(), m_previousTimeText.Get()}) {
        if (label != nullptr) {
            tweens.Scale(label->GetTransform(), 0.0f, duration).SetEase(Ease::InBack);
        }
    }
    Engine::UI::RectTransform* current = m_currentTimeBlock.Get();
    Engine::UI::RectTransform* previous = m_previousTimeBlock.Get();
    if (current == nullptr || previous == nullptr) {
        return;
    }
    // Read once before the slide starts. With the template's layout the running block moves from y
    // 0 to -130.
    const float targetY = previous->AnchoredPosition().y;
    // The panel may be gone when the slide ends, so the completion callback checks this reference
    // before it uses any part.
    Engine::ObjectRef<LevelTimePanel> self(this);
    tweens
        .To<float>([current] { return current->AnchoredPosition().y; },
                   [current](float y) {
                       current->SetAnchoredPosition({current->AnchoredPosition().x, y});
                   },
                   targetY, duration)
        .SetTarget(TweenTarget::Of(*current))
        .OnComplete([self, duration] {
            LevelTimePanel* panel = self.Get();
            if (panel == nullptr) {
                return;
            }
            auto& engine = panel->GetScene().Service<Engine::Tweening::TweenEngine>();
            // Only the running time grows back. The best time stays at scale 0, because both now
            // share one place.
            if (Engine::UI::Text* label = panel->m_currentTimeText.Get()) {
                engine.Scale(label->GetTransform(), 1.0f, duration).SetEase(Ease::OutBack);
            }
            if (Engine::UI::RectTransform* title = panel->m_bestScoreTitleRect.Get()) {
                engine.Scale(title->GetTransform(), 0.0f, duration).SetEase(Ease::OutBack);
            }
        });
}

void LevelTimePanel::ShowTimer() {
    if (ScaleUIAnimator* timer = m_timerScaleUIAnimator.Get()) {
        timer->Show(nullptr, 0.0f);
    }
}

// Works on the animator alone: neither the displayed time nor the merge state is reset, so a timer
// shown again carries on as it was.
void LevelTimePanel::HideTimer() {
    if (ScaleUIAnimator* timer = m_timerScaleUIAnimator.Get()) {
        timer->Hide(nullptr, 0.0f);
    }
}

} // namespace Tolvane::Scripts::UI::Panels
