#pragma once

// UI panel: base of every screen, dialog and overlay.

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SortedList.h"
#include "game/ui/UIElement.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tolvane::Scripts {
namespace Controllers {
class LogController;
class UIController;
class StateController;
class AudioController;
class CameraController;
class ChestOpeningController;
class FishingController;
class MenuController;
class CollectionController;
class MainGameController;
class NotificationController;
class HapticsController;
class ResourceController;
namespace Data {
class DataController;
}
} // namespace Controllers
namespace Configs {
class UtilityConfig;
class ResourceInfoConfig;
class FishingConfig;
class ChestsConfig;
class SortingTypeConfig;
class CollectablesConfig;
class RarityColorsConfig;
class LevelsConfig;
} // namespace Configs
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::UI {

// Base of every screen, dialog and overlay. A panel is created from its
// template when shown and destroyed when hidden (by UIController); its
// entrance and exit are its child elements' (animators), and a show or hide
// completes when every child has reported back. After every show its content
// is lifted above the bottom menu (the menu offset rules below).
class UIPanel : public UIElement {
public:
    // Authored.
    std::vector<Engine::ObjectRef<UIElement>> m_childElements;
    int m_sortingOrder = 1;
    bool m_useMenuOffset = true;
    bool m_specifyOffset = false;
    float m_menuOffset = 0.0f;
    bool m_includeSafeArea = false;
    Engine::ObjectRef<Engine::UI::SafeAreaFitter> m_safeArea;
    bool m_useInnerRect = false;
    Engine::ObjectRef<Engine::UI::RectTransform> m_innerRect;

    // References the container fills, for every panel.
    Engine::Inject<Controllers::LogController> LogController{this};
    Engine::Inject<Engine::Container> Container{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<Controllers::StateController> StateController{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Controllers::AudioController> AudioController{this};
    Engine::Inject<Configs::UtilityConfig> UtilityConfig{this};
    Engine::Inject<Controllers::CameraController> CameraController{this};
    Engine::Inject<Controllers::ChestOpeningController> ChestOpeningController{this};
    Engine::Inject<Controllers::FishingController> FishingController{this};
    Engine::Inject<Controllers::MenuController> MenuController{this};
    Engine::Inject<Configs::ResourceInfoConfig> ResourceInfoConfig{this};
    Engine::Inject<Configs::FishingConfig> FishingConfig{this};
    Engine::Inject<Configs::ChestsConfig> ChestsConfig{this};
    Engine::Inject<Controllers::CollectionController> CollectionController{this};
    Engine::Inject<Configs::SortingTypeConfig> SortingTypeConfig{this};
    Engine::Inject<Configs::CollectablesConfig> CollectablesConfig{this};
    Engine::Inject<Configs::RarityColorsConfig> RarityColorsConfig{this};
    Engine::Inject<Controllers::MainGameController> MainGameController{this};
    Engine::Inject<Controllers::NotificationController> NotificationController{this};
    Engine::Inject<Configs::LevelsConfig> LevelsConfig{this};
    Engine::Inject<Controllers::HapticsController> HapticsController{this};
    Engine::Inject<Controllers::ResourceController> ResourceController{this};

    // The children's shows, then the menu offset. The callback comes when
    // every child has finished (never, for a panel without children). A child
    // that is the panel's own object stops the show with a warning.
    void Show(Callback callback, float showDelay) override;
    // The children's hides; the callback when all have finished (at once without children).
    void Hide(Callback callback, float hideDelay) override;
    // The children's immediate shows, then the menu offset; no callback.
    void ShowImmediately(Callback callback) override;
    // The children's immediate hides; the callback when all have reported (at once without children).
    void HideImmediately(Callback callback) override;

    // Whether several panels of this class may be shown at once.
    virtual bool IsMultiple() const = 0;
    // The height the bottom menu takes (the panel manager's, unless a panel says otherwise).
    virtual float GetMenuOffset();

    int SortingOrder() const { return m_sortingOrder; }
    // Stores the order and re-stacks the shown panels.
    void SetSortingOrder(int order);

    // Children that reported completion in the current show or hide.
    int CompletedActions() const { return m_completedActions; }

    Engine::UI::RectTransform& Rect() const;

protected:
    // The lower edge the content sits on: the menu offset, less the safe area.
    void ApplyMenuOffset();

private:
    // A callback that counts one finished child and calls `callback` after the last.
    Callback Counter(Callback callback);
    // Whether a child entry is this panel's own object (logs the warning).
    bool IsRecursive(const UIElement& child) const;
    // Runs the action on every live child element; stops (false) at a child
    // that is the panel itself, after the warning.
    bool ForEachChild(const std::function<void(UIElement&)>& action);
    // The hide of every child through a counter that calls back once all have
    // hidden (at once when there are none).
    void HideChildren(Callback callback, const std::function<void(UIElement&, const Callback&)>& hide);

    int m_completedActions = 0;
};

using PanelRef = Engine::ObjectRef<UIPanel>;

// Orders panels by sorting order, ascending.
class PanelComparer final : public IComparer<PanelRef> {
public:
    int Compare(const PanelRef& x, const PanelRef& y) const override;
};

// A panel that holds the bottom menu: its rectangle's height is the menu offset.
class IMenu {
public:
    virtual ~IMenu() = default;
    virtual Engine::UI::RectTransform* MenuRect() const = 0;
    virtual void SetMenuRect(Engine::UI::RectTransform* rect) = 0;
};

class BackPanel;

// Dialogs that close when the dimmed background behind them is tapped.
class IHasBackPanel {
public:
    virtual ~IHasBackPanel() = default;
    virtual BackPanel* GetBackPanel() const = 0;
    virtual void SetBackPanel(BackPanel* backPanel) = 0;
    virtual void HidePanel() = 0;
};

} // namespace Tolvane::Scripts::UI
