// The bottom menu: the panel that holds it, the row of section buttons, and one button with its tilt, shine,
// badge and lock.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"
#include "game/ui/menu/MenuConfig.h"

#include <functional>
#include <vector>

namespace Tolvane::Scripts::UI {

class NotificationPoint;
class MenuButtons;

// The ObjectRef fields are wired by BuildMenuButton in MenuTemplates.cpp as a button is built. The
// private state starts as section 0, unlocked, inactive and white.
class MenuButton : public Engine::Component {
public:
    float m_tiltCoefficient = 1.5f;
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::RectTransform> m_buttonRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_buttonImageHandler;
    Engine::ObjectRef<Engine::UI::Image> m_buttonImage;
    Engine::ObjectRef<Engine::UI::Image> m_buttonIconImage;
    Engine::ObjectRef<Engine::UI::Image> m_buttonIconBack;
    Engine::ObjectRef<Engine::UI::Text> m_buttonText;
    Engine::ObjectRef<Engine::UI::Image> m_iconShine;
    Engine::ObjectRef<Engine::UI::Image> m_buttonShine;
    Engine::ObjectRef<Engine::UI::Shadow> m_buttonShadow;
    Engine::ObjectRef<Engine::UI::Shadow> m_iconBackShadow;
    Engine::ObjectRef<NotificationPoint> m_notificationPoint;
    Engine::ObjectRef<Engine::SceneObject> m_buttonLockObject;
    Engine::Inject<Controllers::MenuController> m_menuController{this};
    // The field has the same name as its type, so inside this class a plain SignalBus means the
    // field and the type has to be written Engine::SignalBus.
    Engine::Inject<Engine::SignalBus> SignalBus{this};

    Engine::UI::RectTransform* ButtonRect() const { return m_buttonRect.Get(); }
    // Returns a reference into this button, so take a copy of the point if it has to outlive the
    // button.
    const Configs::MenuPoint& MenuPoint() const { return m_menuPoint; }
    bool Locked() const { return m_locked; }
    bool Active() const { return m_active; }
    int Id() const { return m_id; }

    void Initialize(int id, MenuButtons& menuButtons);
    void PointClicked(MenuButtons& menuButtons);
    void ApplyColor(const Engine::Color& color);
    void SetButtonSprite(Engine::UI::SpritePtr sprite);
    void SetButtonContent(const Configs::MenuPoint& point);
    void SetAsActive(bool value, int num = 0);
    void SetAsLocked(bool locked);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ReceiveNotificationSignal(Enums::NotificationEvent notificationEvent);
    void PlayShine(Engine::UI::Image* shine);
    Engine::Routine IconAnimation();
    void SetIcon(Engine::UI::SpritePtr sprite);
    Engine::Color LockedColor() const;

    int m_id = 0;
    Configs::MenuPoint m_menuPoint;
    bool m_locked = false;
    bool m_active = false;
    Engine::Color m_baseColor = Engine::Color::White();
    Engine::SignalBus* m_signalBus = nullptr;
    Engine::RoutineHandle m_animation;
};

// The row of section buttons; button i is section i.
class MenuButtons : public Engine::Component {
public:
    struct ButtonsSprites {
        std::vector<Engine::UI::SpritePtr> SpritesList;
    };
    // The outer index is the active section and the inner index is the button. With section 2
    // active, list 2 holds the raised tab at entry 2 and the normal tab at the other four.
    std::vector<ButtonsSprites> m_buttonsSprites;
    // Set to BuildMenuButton by the panel's template.
    Engine::Container::TemplateBuilder m_buttonTemplate;
    Engine::Inject<Engine::Container> Container{this};
    std::vector<Engine::ObjectRef<MenuButton>> m_menuButtonsList;

    // Counts the stored references without checking that each still points to a live button.
    int ButtonsCount() const { return static_cast<int>(m_menuButtonsList.size()); }
    int CurrentPage() const { return m_currentPage; }
    MenuButton* Button(int id) const;

    void InstantiateButtons(int buttonsCount, const Configs::ColorPalette* colorPalette,
                            const std::vector<Configs::MenuPoint>& menuPoints);
    void ActivateButton(int id);
    void DeactivateLastButton();
    void PushButtonClick(Enums::HeadingPoint point);
    // Stores the number only: no range check is made and no button changes its look.
    void SetCurrentPage(int id) { m_currentPage = id; }

private:
    int m_currentPage = 0;
};

namespace Panels {

// Serves both as a panel and as the IMenu that gives out the bar's rectangle. BuildMenuPanel fills
// m_menuButtons and the rectangle while it builds the object tree.
class MenuPanel : public UIPanel, public IMenu {
public:
    // The template prepares tab sprites for kSections sections, also 5. Change both together, or
    // the row and its sprite lists no longer match.
    int m_buttonsCount = 5;
    Engine::Inject<Configs::ColorPalette> m_colorPalette{this};
    Engine::ObjectRef<MenuButtons> m_menuButtons;
    Engine::Inject<Configs::MenuConfig> m_menuConfig{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    // Rebuilds the bar on the section and goes there with its sound.
    void SetPointer(Enums::HeadingPoint point, Callback callback);
    void PushButtonClick(Enums::HeadingPoint point);
    // Zero goes together with the template, which clears m_useMenuOffset for this panel.
    float GetMenuOffset() override { return 0.0f; }

    Engine::UI::RectTransform* MenuRect() const override { return m_menuRect.Get(); }
    // Keeps a reference to the given rectangle; until this is called the stored reference is
    // empty. The template passes the bar here, not the full-screen root.
    void SetMenuRect(Engine::UI::RectTransform* rect) override { m_menuRect = rect; }

private:
    void Rebuild(Enums::HeadingPoint point);
    void AnnounceSavedNews();
    Engine::ObjectRef<Engine::UI::RectTransform> m_menuRect;
};

} // namespace Panels
} // namespace Tolvane::Scripts::UI
