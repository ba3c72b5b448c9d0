#pragma once

// UI controller: the panel manager.

#include "engine/assets/AssetStore.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"
#include "game/ui/assets/IAssetDatabase.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts::UI::Panels {
// Panels of other subsystems that the manager opens by name.
class ResourcePanel;
class ResourceInfoPanel;
class ChestInfoPanel;
} // namespace Tolvane::Scripts::UI::Panels

namespace Tolvane::Scripts::Controllers {

// The panel manager. Panels are made from their templates (the "UIPanels"
// asset group, by panel class name) when shown and destroyed when hidden;
// the shown ones are kept sorted by sorting order and re-stacked (sibling
// order under their parent) after every show.
class UIController : public BaseController, public Assets::INeedAssets {
    TOLVANE_BINDABLE(UIController, Assets::INeedAssets)
public:
    using Callback = std::function<void()>;

    // Authored: the canvas panels are created under, and a second one for
    // overlays made outside the panel system.
    Engine::ObjectRef<Engine::UI::Canvas> m_mainCanvas;
    Engine::ObjectRef<Engine::UI::Canvas> m_fadeCanvas;
    // Shown panels in the order they were shown (authored ones first).
    mutable std::vector<UI::PanelRef> m_instantiatedPanels;

    // Raised as a panel is shown (true) or taken down to hide (false).
    Engine::Event<const UI::UIPanel&, bool> OnPanelVisibilityChanged;

    Engine::UI::Canvas* MainCanvas() const { return m_mainCanvas.Get(); }
    Engine::UI::Canvas* FadeCanvas() const { return m_fadeCanvas.Get(); }
    const UI::SortedList<UI::PanelRef>& Panels() const { return m_panels; }

    // Creates and shows a panel of class T; none when one is shown already and
    // T allows only one. Throws when no template of T was loaded.
    template <class T>
    T* ShowPanel(bool animate, Engine::Transform* parent = nullptr, Engine::Container* container = nullptr,
                 Callback onShow = nullptr);
    // Takes the first shown T off the lists at once, hides it and destroys it
    // when the hide completes; then onHide. Nothing when none is shown.
    template <class T> void HidePanel(bool animate, Callback onHide = nullptr);
    // The same for one particular shown panel (for classes that may be shown several times).
    void HidePanel(UI::UIPanel& panel, bool animate, Callback onHide = nullptr) {
        Dismiss(panel, animate, std::move(onHide));
    }
    // The first shown T in sorting order (none when none is shown).
    template <class T> T* GetPanel() const;
    template <class T> bool TryGetPanel(T*& panel) const {
        panel = GetPanel<T>();
        return panel != nullptr;
    }
    // Activates or deactivates the first shown T; throws when none is shown.
    template <class T> void SetActive(bool active);

    // The height of the bottom menu (the first shown panel that is a menu), else 0.
    float GetMenuOffset() const;
    // Gives the shown panels sibling indices in sorting order (equal orders keep their list order).
    void UpdateSortOrder();

    // The resource bar, shown when it is not.
    template <class TResourcePanel = UI::Panels::ResourcePanel> TResourcePanel* ShowResourcePanel();
    // Opens an information panel above any open one, and keeps the resource
    // bar above them; nothing when one for that resource is open.
    template <class TInfo = UI::Panels::ResourceInfoPanel, class TBar = UI::Panels::ResourcePanel>
    void ShowResourceInfoPanel(Enums::ResourceType resourceType) {
        ShowInfoPanel<TInfo, TBar>(resourceType, [](const TInfo& p) { return p.ResourceType(); });
    }
    template <class TInfo = UI::Panels::ChestInfoPanel, class TBar = UI::Panels::ResourcePanel>
    void ShowChestInfoPanel(Enums::ChestType chestType) {
        ShowInfoPanel<TInfo, TBar>(chestType, [](const TInfo& p) { return p.ChestType(); });
    }

    // Builds the template table from the "UIPanels" group: each template's
    // panel component, keyed by its class name. Templates without a panel are
    // skipped; two with one class name are an error.
    void LoadAssets(Assets::IAssetDatabase& assetDatabase) override;
    // Whether a template for the panel class was loaded.
    bool HasTemplate(const std::string& className) const { return m_templates.count(className) != 0; }

protected:
    // The base step, then the panels placed by authoring go into the sorted list.
    void Initialize() override;

private:
    // The template of a panel class, or the error naming it.
    const Engine::Assets::Prefab& TemplateFor(const std::string& className,
                                              const std::string& fullName) const;
    UI::UIPanel& Create(const Engine::Assets::Prefab& prefab, Engine::Transform* parent,
                        Engine::Container* container);
    void Register(UI::UIPanel& panel);
    void Present(UI::UIPanel& panel, bool animate, Callback onShow);
    void Dismiss(UI::UIPanel& panel, bool animate, Callback onHide);
    // Drops panels that were destroyed behind the manager's back.
    void Purge() const;

    template <class TInfo, class TBar, class Kind, class GetKind>
    void ShowInfoPanel(Kind kind, GetKind kindOf);

    mutable UI::SortedList<UI::PanelRef> m_panels{std::make_shared<UI::PanelComparer>()};
    std::map<std::string, const Engine::Assets::Prefab*> m_templates;
};

template <class T>
T* UIController::ShowPanel(bool animate, Engine::Transform* parent, Engine::Container* container,
                           Callback onShow) {
    Purge();
    const Engine::Assets::Prefab& prefab =
        TemplateFor(Engine::ShortTypeName(typeid(T)), Engine::TypeNameOf<T>());
    for (const auto& shown : m_instantiatedPanels) {
        if (T* existing = dynamic_cast<T*>(shown.Get()); existing != nullptr && !existing->IsMultiple()) {
            return nullptr;
        }
    }
    UI::UIPanel& created = Create(prefab, parent, container);
    T* panel = dynamic_cast<T*>(&created);
    if (panel == nullptr) {
        throw std::logic_error("UIController: the template '" + prefab.Name() + "' does not hold a " +
                               Engine::TypeNameOf<T>());
    }
    Register(*panel);
    Present(*panel, animate, std::move(onShow));
    return panel;
}

template <class T> void UIController::HidePanel(bool animate, Callback onHide) {
    T* panel = nullptr;
    if (!TryGetPanel<T>(panel)) {
        return;
    }
    Dismiss(*panel, animate, std::move(onHide));
}

template <class T> T* UIController::GetPanel() const {
    Purge();
    for (const auto& entry : m_panels) {
        if (T* panel = dynamic_cast<T*>(entry.Get())) {
            return panel;
        }
    }
    return nullptr;
}

template <class T> void UIController::SetActive(bool active) {
    Purge();
    for (const auto& entry : m_instantiatedPanels) {
        if (T* panel = dynamic_cast<T*>(entry.Get())) {
            panel->GetObject().SetActive(active);
            return;
        }
    }
    throw std::logic_error("UIController.SetActive: no " + Engine::TypeNameOf<T>() + " is shown");
}

template <class TResourcePanel> TResourcePanel* UIController::ShowResourcePanel() {
    if (TResourcePanel* shown = GetPanel<TResourcePanel>()) {
        return shown;
    }
    return ShowPanel<TResourcePanel>(true);
}

template <class TInfo, class TBar, class Kind, class GetKind>
void UIController::ShowInfoPanel(Kind kind, GetKind kindOf) {
    Purge();
    TInfo* latest = nullptr;
    for (const auto& entry : m_instantiatedPanels) {
        if (TInfo* info = dynamic_cast<TInfo*>(entry.Get())) {
            if (kindOf(*info) == kind) {
                return;
            }
            latest = info;
        }
    }
    const bool anyShown = latest != nullptr;
    int order = anyShown ? latest->SortingOrder() + 1 : 0;
    TInfo* panel = ShowPanel<TInfo>(true);
    if (panel == nullptr) {
        return;
    }
    panel->Initialize(kind);
    if (!anyShown) {
        order = panel->SortingOrder();
    }
    panel->SetSortingOrder(order);
    if (TBar* bar = GetPanel<TBar>()) {
        bar->SetSortingOrder(order + 1);
    }
}

} // namespace Tolvane::Scripts::Controllers
