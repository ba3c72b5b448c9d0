#pragma once

// Panels shared by the screens: dim backgrounds, return buttons, confirmations.

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UIPanel.h"

#include <functional>
#include <string>

namespace Tolvane::Scripts::UI {

// The dimmed background behind a dialog: every click on it is reported.
class BackPanel : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    Engine::Event<> OnClick;
    void OnPointerClick(Engine::UI::PointerEventData&) override { OnClick.Invoke(); }
};

// The back button: its click (wired in the template) runs the press action.
class ReturnButton : public Engine::Component {
public:
    std::function<void()> m_pressAction;

    void Initialize(std::function<void()> pressAction) { m_pressAction = std::move(pressAction); }
    // Does nothing while no action is set.
    void Press() {
        if (m_pressAction) {
            m_pressAction();
        }
    }
};

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::UI::Panels {

// The back button's panel; the game state that shows it says what "back" does.
class ReturnPanel : public UIPanel {
public:
    Engine::ObjectRef<ReturnButton> m_returnButton;
    std::function<void()> m_onReturnButtonClick;

    bool IsMultiple() const override { return false; }
    void Initialize(std::function<void()> onReturnButtonClickCallback) {
        m_onReturnButtonClick = std::move(onReturnButtonClickCallback);
    }
    void Show(Callback callback, float showDelay) override;
    void ShowImmediately(Callback callback) override;

private:
    void BindButton();
    void OnReturnButtonClick() {
        if (m_onReturnButtonClick) {
            m_onReturnButtonClick();
        }
    }
};

// A yes/no dialog frame with no behaviour of its own.
class ConfirmationPanel : public UIPanel {
public:
    bool IsMultiple() const override { return false; }
};

// A full-screen cover with a circular hole, used to close and reopen the
// view around a point during screen transitions. The hole is a property of
// its mask image's material (radius in screen heights, centre offset in
// fractions of the screen from its centre).
class CircleMaskPanel : public UIPanel {
public:
    std::string m_radiusPropertyName = Engine::UI::UIMaterial::kCircleRadius;
    std::string m_offsetPropertyName = Engine::UI::UIMaterial::kCircleOffset;
    Engine::ObjectRef<Engine::UI::Image> m_maskImage;
    Engine::UI::UIMaterial* m_maskMaterial = nullptr;

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;

    void SetRadius(float radius, float duration, std::function<void()> callback, Engine::Tweening::Ease ease);
    void SetRadius(float radius);
    void SetPosition(Engine::Vector3 position, float duration, Engine::Tweening::Ease ease);
    void SetPosition(Engine::Vector3 position);

    float Radius();
    Engine::Vector3 Position();

private:
    Engine::UI::UIMaterial* Material();
};

} // namespace Tolvane::Scripts::UI::Panels
