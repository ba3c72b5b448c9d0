/*
 * Loads panel templates, builds panels from them and keeps two lists of what is shown: one in
 * sorting order, one in the order of showing. ShowPanel finds the template, then runs Create,
 * Register and Present; Dismiss unlists a panel before hiding it and destroys it from the hide
 * callback. Both lists hold references that can go dead, so readers call Purge before they use an
 * entry.
 */
#include "game/ui/UIController.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace Tolvane::Scripts::Controllers {

void UIController::Initialize() {
    BaseController::Initialize();
    for (const auto& panel : m_instantiatedPanels) {
        // An authored slot may be empty; the sorted list must not receive such a reference, as its
        // comparer works on panels.
        if (panel) {
            m_panels.Add(panel);
        }
    }
}

void UIController::LoadAssets(Assets::IAssetDatabase& assetDatabase) {
    std::map<std::string, const Engine::Assets::Prefab*> templates;
    for (const Engine::Assets::Prefab* prefab :
         assetDatabase.GetAssets<Engine::Assets::Prefab>(Assets::AssetGroup::UIPanels)) {
        const UI::UIPanel* panel = prefab->GetComponent<UI::UIPanel>();
        if (panel == nullptr) {
            continue;
        }
        const std::string key = panel->ClassName();
        if (!templates.emplace(key, prefab).second) {
            // The failed emplace left the first entry in place, so the lookup still names the
            // earlier template.
            throw std::logic_error("UIController: two panel templates of class " + key + " ('" +
                                   templates[key]->Name() + "' and '" + prefab->Name() + "')");
        }
    }
    // Replaced only after the whole group passed, so an error above leaves the previous table
    // intact. The table does not own the prefabs, which must outlive it.
    m_templates = std::move(templates);
}

const Engine::Assets::Prefab& UIController::TemplateFor(const std::string& className,
                                                        const std::string& fullName) const {
    auto it = m_templates.find(className);
    if (it == m_templates.end()) {
        throw std::runtime_error("UIController: no template found for panel type " + fullName +
                                 "; check the asset labels of the panel templates");
    }
    return *it->second;
}

UI::UIPanel& UIController::Create(const Engine::Assets::Prefab& prefab, Engine::Transform* parent,
                                  Engine::Container* container) {
    Engine::Container& target = container != nullptr ? *container : *Container;
    Engine::SceneObject* parentObject = nullptr;
    if (parent != nullptr) {
        parentObject = &parent->Object();
    } else if (Engine::UI::Canvas* canvas = m_mainCanvas.Get()) {
        // With neither a parent nor a main canvas, the parent stays null.
        parentObject = &canvas->GetObject();
    }
    Engine::SceneObject& root = prefab.Instantiate(target, parentObject);
    UI::UIPanel* panel = root.GetComponent<UI::UIPanel>();
    if (panel == nullptr) {
        // The object already exists in the scene, so it is destroyed before the error leaves.
        GetScene().Destroy(root);
        throw std::logic_error("UIController: the template '" + prefab.Name() + "' has no panel on its root");
    }
    return *panel;
}

void UIController::Register(UI::UIPanel& panel) {
    m_panels.Add(UI::PanelRef(&panel));
    m_instantiatedPanels.emplace_back(&panel);
    // Both lists are filled and the stacking is updated before listeners hear of the panel.
    UpdateSortOrder();
    OnPanelVisibilityChanged.Invoke(panel, true);
}

void UIController::Present(UI::UIPanel& panel, bool animate, Callback onShow) {
    Callback callback = [onShow = std::move(onShow)] {
        // The wrapper makes an empty onShow harmless to call.
        if (onShow) {
            onShow();
        }
    };
    if (animate) {
        panel.Show(callback, 0.0f);
    } else {
        panel.ShowImmediately(callback);
    }
}

void UIController::Dismiss(UI::UIPanel& panel, bool animate, Callback onHide) {
    const UI::PanelRef ref(&panel);
    // Unlisting first means GetPanel no longer finds a panel that is still animating out, and a
    // new one of its class can be shown meanwhile.
    m_panels.Remove(ref);
    std::erase(m_instantiatedPanels, ref);
    OnPanelVisibilityChanged.Invoke(panel, false);
    Engine::ObjectRef<Engine::SceneObject> object(&panel.GetObject());
    Callback callback = [object, onHide = std::move(onHide)] {
        // The object may have been destroyed during the hide; onHide still runs, after the
        // destruction.
        if (Engine::SceneObject* o = object.Get()) {
            o->GetScene().Destroy(o);
        }
        if (onHide) {
            onHide();
        }
    };
    if (animate) {
        panel.Hide(callback, 0.0f);
    } else {
        panel.HideImmediately(callback);
    }
}

void UIController::Purge() const {
    m_panels.RemoveWhere([](const UI::PanelRef& p) { return !p; });
    std::erase_if(m_instantiatedPanels, [](const UI::PanelRef& p) { return !p; });
}

float UIController::GetMenuOffset() const {
    Purge();
    for (const auto& entry : m_instantiatedPanels) {
        if (const auto* menu = dynamic_cast<const UI::IMenu*>(entry.Get())) {
            if (const Engine::UI::RectTransform* rect = menu->MenuRect()) {
                return rect->GetRect().height;
            }
            // The first menu decides, even without a rectangle; later ones are not tried.
            return 0.0f;
        }
    }
    return 0.0f;
}

void UIController::UpdateSortOrder() {
    Purge();
    std::vector<UI::UIPanel*> ordered;
    for (const auto& entry : m_panels) {
        ordered.push_back(entry.Get());
    }
    // Sorted again because a panel's order can change after insertion, as ShowInfoPanel does.
    // Orders 5, 0, 5 become 0, 5, 5, with the two equal panels in their former sequence.
    std::stable_sort(ordered.begin(), ordered.end(), [](const UI::UIPanel* a, const UI::UIPanel* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ordered[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
}

} // namespace Tolvane::Scripts::Controllers
