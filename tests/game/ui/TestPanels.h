/*
 * Supplies small panel types for the panel controller tests and a builder that turns a bare root
 * object into a template of one of them. The types differ in whether several instances may be
 * shown together and in the extra interface or data they carry.
 */
#pragma once

#include "engine/ui/UIBuilder.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI::Testing {

// Panels of the tests, with the shapes the panel manager cares about.
struct SinglePanel : UIPanel {
    bool IsMultiple() const override { return false; }
};
struct OtherPanel : UIPanel {
    bool IsMultiple() const override { return false; }
};
struct MultiPanel : UIPanel {
    bool IsMultiple() const override { return true; }
};
struct SelfPanel : UIPanel {
    bool IsMultiple() const override { return false; }
};
struct UnregisteredPanel : UIPanel {
    bool IsMultiple() const override { return false; }
};
// Adds the menu interface to a panel. The rect is held through an ObjectRef, so it is not owned
// here, and MenuRect returns null while none has been set.
struct MenuLikePanel : UIPanel, IMenu {
    bool IsMultiple() const override { return false; }
    Engine::UI::RectTransform* MenuRect() const override { return m_menuRect.Get(); }
    void SetMenuRect(Engine::UI::RectTransform* rect) override { m_menuRect = rect; }
    Engine::ObjectRef<Engine::UI::RectTransform> m_menuRect;
};
struct ResourceBar : UIPanel {
    bool IsMultiple() const override { return false; }
};
struct ResourceInfo : UIPanel {
    bool IsMultiple() const override { return true; }
    // Until this has run the type reads as Gold, so callers must initialize the panel before they
    // trust ResourceType.
    void Initialize(Enums::ResourceType type) { m_resourceType = type; }
    Enums::ResourceType ResourceType() const { return m_resourceType; }
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
};

// A panel root filling the canvas, with a fade child (0.3 s each way) when asked.
template <class P> void BuildPanel(Engine::SceneObject& root, bool animated, int order = 1) {
    Engine::UI::Build::Fill(root);
    P& panel = root.AddComponent<P>();
    // Stored on the component of the template, so a shown panel starts out with this order.
    panel.m_sortingOrder = order;
    if (animated) {
        Engine::SceneObject& face = Engine::UI::Build::Child(root, "Face");
        Engine::UI::Build::Fill(face);
        auto& image = Engine::UI::Build::AddImage(face, nullptr);
        auto& fade = face.AddComponent<FadeUIAnimator>();
        fade.m_image = &image;
        // This entry is what makes the panel animated: with an empty child list there is nothing
        // to wait for, so a hide ends at once and the show callback never comes.
        panel.m_childElements.push_back(&fade);
    }
}

} // namespace Tolvane::Scripts::UI::Testing
