/*
 * Shows and hides a panel by forwarding the call to its child elements and counting their reports.
 * A hide clears the count, wraps the caller's callback in a counter and hands that counter to the
 * children, so the caller hears back on the last report. Both shows finish by setting the panel's
 * lower edge from the menu offset and the safe area. Shows and hides share the one count,
 * m_completedActions, so it can follow one operation at a time.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "game/frame/LogController.h"
#include "game/ui/UIController.h"

namespace Tolvane::Scripts::UI {

Engine::UI::RectTransform& UIPanel::Rect() const {
    Engine::UI::RectTransform* rect = GetObject().GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) {
        rect = &GetObject().AddComponent<Engine::UI::RectTransform>();
    }
    return *rect;
}

// Compares scene objects, not component pointers, so another element on the panel's own object
// counts too. Forwarding to the panel itself would re-enter the same show or hide without end.
bool UIPanel::IsRecursive(const UIElement& child) const {
    if (&child.GetObject() != &GetObject()) {
        return false;
    }
    const std::string message = "Recursive " + GetObject().Name() + " UIElement call";
    if (LogController) {
        LogController->LogWarning(message, "UIPanel", Engine::Color::White(), &GetObject());
    }
    return true;
}

UIElement::Callback UIPanel::Counter(Callback callback) {
    // Children may outlive the panel (an element elsewhere in the scene), so
    // the counter checks that the panel still exists.
    Engine::ObjectRef<UIPanel> self(this);
    const int total = static_cast<int>(m_childElements.size());
    return [self, total, callback]() {
        UIPanel* panel = self.Get();
        if (panel == nullptr) {
            return;
        }
        ++panel->m_completedActions;
        // Equality lets the callback through once: with three children the first two reports only
        // count, and the third calls it.
        if (panel->m_completedActions == total && callback) {
            callback();
        }
    };
}

bool UIPanel::ForEachChild(const std::function<void(UIElement&)>& action) {
    for (const auto& entry : m_childElements) {
        UIElement* child = entry.Get();
        if (child == nullptr) {
            continue;
        }
        if (IsRecursive(*child)) {
            return false;
        }
        action(*child);
    }
    return true;
}

void UIPanel::HideChildren(Callback callback, const std::function<void(UIElement&, const Callback&)>& hide) {
    // Cleared before the children run, because an immediate hide can report from inside the loop.
    m_completedActions = 0;
    if (m_childElements.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    const Callback counter = Counter(std::move(callback));
    ForEachChild([&](UIElement& child) { hide(child, counter); });
}

void UIPanel::Show(Callback callback, float) {
    const Callback counter = Counter(std::move(callback));
    if (!ForEachChild([&](UIElement& child) { child.Show(counter, 0.0f); })) {
        return;
    }
    m_completedActions = 0;
    ApplyMenuOffset();
}

void UIPanel::Hide(Callback callback, float) {
    HideChildren(std::move(callback),
                 [](UIElement& child, const Callback& counter) { child.Hide(counter, 0.0f); });
}

void UIPanel::ShowImmediately(Callback) {
    if (!ForEachChild([](UIElement& child) { child.ShowImmediately(nullptr); })) {
        return;
    }
    ApplyMenuOffset();
}

void UIPanel::HideImmediately(Callback callback) {
    HideChildren(std::move(callback),
                 [](UIElement& child, const Callback& counter) { child.HideImmediately(counter); });
}

float UIPanel::GetMenuOffset() {
    return UIController ? UIController->GetMenuOffset() : 0.0f;
}

void UIPanel::ApplyMenuOffset() {
    // Example: a menu offset of 200, a safe area starting at 90 pixels and a canvas scale of 1.5
    // give 200 - 90 / 1.5 = 140. With m_useMenuOffset off, m_menuOffset is ignored and the same
    // safe area gives -60.
    float offset = GetMenuOffset();
    if (!m_useMenuOffset) {
        offset = 0.0f;
    } else if (m_specifyOffset) {
        offset = m_menuOffset;
    }
    if (m_includeSafeArea && m_safeArea) {
        // The safe rectangle is in screen pixels, the offset in canvas units.
        float scale = 1.0f;
        if (const Engine::UI::Canvas* canvas = Engine::UI::UISystem::RootCanvasOf(GetObject())) {
            scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
        }
        offset -= m_safeArea->LastSafeArea().y / scale;
    }
    Engine::UI::RectTransform* target = m_useInnerRect ? m_innerRect.Get() : &Rect();
    if (target != nullptr) {
        target->SetOffsetMin({0.0f, offset});
    }
}

void UIPanel::SetSortingOrder(int order) {
    m_sortingOrder = order;
    if (UIController) {
        UIController->UpdateSortOrder();
    }
}

// An empty reference ranks as order 0, so it sorts before a panel with the default order of 1.
int PanelComparer::Compare(const PanelRef& x, const PanelRef& y) const {
    const int a = x ? x->SortingOrder() : 0;
    const int b = y ? y->SortingOrder() : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace Tolvane::Scripts::UI
