/*
 * Connects the level screen's reset and hint buttons to the play controller and the pop-up
 * service. Both ways of showing the panel run the base show first and then Wire, which subscribes
 * the click handlers once but puts the reset button away on each show. The play controller brings
 * that button back through ShowResetButton when the timer starts.
 */
#include "game/levels/panels/MainGamePanel.h"

namespace Tolvane::Scripts::UI::Panels {

void MainGamePanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    Wire();
}

void MainGamePanel::ShowImmediately(Callback callback) {
    UIPanel::ShowImmediately(std::move(callback));
    Wire();
}

void MainGamePanel::Wire() {
    // Without this flag a second show would subscribe again, and one press would then call each
    // handler twice.
    if (!m_wired) {
        m_wired = true;
        if (Engine::UI::Button* reset = m_resetButton.Get()) {
            reset->onClick.Subscribe(this, [this] { OnResetPressed(); });
        }
        if (Engine::UI::Button* hint = m_hintButton.Get()) {
            hint->onClick.Subscribe(this, [this] { OnHintPressed(); });
        }
    }
    ShowResetButton(false, true);
}

void MainGamePanel::ShowResetButton(bool show, bool immediately) {
    if (Engine::UI::Button* reset = m_resetButton.Get()) {
        reset->SetInteractable(show);
    }
    MoveUIAnimator* move = m_resetButtonMoveUIAnimator.Get();
    if (move == nullptr) {
        return;
    }
    if (show) {
        if (immediately) {
            move->ShowImmediately(nullptr);
        } else {
            move->Show(nullptr, 0.0f);
        }
    } else {
        if (immediately) {
            move->HideImmediately(nullptr);
        } else {
            move->Hide(nullptr, 0.0f);
        }
    }
}

void MainGamePanel::OnResetPressed() {
    // Disabled before the hide animation starts, so a second press during it cannot ask for
    // another reset.
    if (Engine::UI::Button* reset = m_resetButton.Get()) {
        reset->SetInteractable(false);
    }
    if (MoveUIAnimator* move = m_resetButtonMoveUIAnimator.Get()) {
        move->Hide(nullptr, 0.0f);
    }
    if (LevelAttempt) {
        LevelAttempt->ResetLevel();
    }
}

void MainGamePanel::OnHintPressed() {
    if (PopUpNotifications) {
        PopUpNotifications->ShowNotification(Enums::PopUpType::NoAds);
    }
}

} // namespace Tolvane::Scripts::UI::Panels
