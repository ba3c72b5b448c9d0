#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "game/levels/panels/LevelAttempt.h"
#include "game/ui/IPopUpNotifications.h"
#include "game/ui/UIPanel.h"
#include "game/ui/animators/BaseUIAnimator.h"

namespace Tolvane::Scripts::UI::Panels {

// The level screen's buttons: reset (shown once the timer runs) and hint.
class MainGamePanel : public UIPanel {
public:
    Engine::ObjectRef<Engine::UI::Button> m_hintButton;
    Engine::ObjectRef<Engine::UI::Button> m_resetButton;
    Engine::ObjectRef<MoveUIAnimator> m_resetButtonMoveUIAnimator;

    Engine::Inject<Controllers::ILevelAttempt> LevelAttempt{this};
    // The pop-up service (the notification controller binds under it).
    Engine::Inject<IPopUpNotifications> PopUpNotifications{this};

    bool IsMultiple() const override { return false; }

    // After the base show: wires the buttons and hides the reset button at once.
    void Show(Callback callback, float showDelay) override;
    void ShowImmediately(Callback callback) override;

    // The button is interactable exactly when shown; the move animator shows
    // or hides it, at once or animated.
    void ShowResetButton(bool show, bool immediately);

private:
    void Wire();
    void OnResetPressed();
    void OnHintPressed();
    bool m_wired = false;
};

} // namespace Tolvane::Scripts::UI::Panels
