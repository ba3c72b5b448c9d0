/*
 * Fits root canvases to the screen and ties each canvas to the UI system from Awake to OnDestroy.
 * UpdateScaler derives one scale factor from the screen and reference sizes, then sizes, centres
 * and scales the root rectangle with it; nested canvases are left alone. The remaining code maps a
 * safe area to screen fractions and checks whether canvas groups permit interaction.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace Tolvane::Engine::UI {

// Adds the RectTransform when it is absent, so even const callers such as Size can change the
// object.
RectTransform& Canvas::Rect() const {
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &GetObject().AddComponent<RectTransform>();
    }
    return *rect;
}

void Canvas::Awake() {
    RectTransform& rect = Rect();
    if (IsRootCanvas()) {
        rect.SetAsRoot(m_referenceResolution);
    }
    m_system = GetScene().TryService<UISystem>();
    if (m_system != nullptr) {
        m_system->RegisterCanvas(*this);
    }
}

void Canvas::OnDestroy() {
    if (m_system != nullptr) {
        m_system->UnregisterCanvas(*this);
    }
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so the object's own Canvas does not count.
    for (const SceneObject* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    if (screen.x <= 0.0f || screen.y <= 0.0f || m_referenceResolution.x <= 0.0f ||
        m_referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screen.x / m_referenceResolution.x);
    const float logHeight = std::log2(screen.y / m_referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly. For a 1920x1080 reference and a
    // 3840x1080 screen the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
    const float blended = logWidth + (logHeight - logWidth) * m_match;
    return std::exp2(blended);
}

Vector2 Canvas::Size() const {
    return Rect().GetRect().Size();
}

void Canvas::UpdateScaler(Vector2 screen) {
    if (!IsRootCanvas()) {
        return;
    }
    m_scaleFactor = ScaleFactorFor(screen);
    RectTransform& rect = Rect();
    // Size times scale gives back the screen: 3840x2160 at factor 2 makes a 1920x1080 root.
    rect.SetAsRoot(screen / m_scaleFactor);
    Transform& transform = GetTransform();
    // The pivot stays at the centre, so the root's rectangle spans the screen.
    rect.SetPivot({0.5f, 0.5f});
    transform.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    transform.SetLocalRotation(Quaternion(1, 0, 0, 0));
    transform.SetLocalScale({m_scaleFactor, m_scaleFactor, 1.0f});
}

void SafeAreaFitter::Apply(const UI::Rect& safeArea, Vector2 screen) {
    if (m_applied && safeArea == m_lastSafeArea) {
        return;
    }
    m_lastSafeArea = safeArea;
    m_applied = true;
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Dividing by the screen gives fractions: an area from y = 100 to 1900 on a 2000 high screen
    // spans 0.05 to 0.95.
    rect->Place(safeArea.Min() / screen, safeArea.Max() / screen, rect->Pivot(), {0, 0}, {0, 0});
}

// One non-interactable group on the object or an ancestor is enough to refuse; with no groups the
// answer is true.
bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>()) {
            if (!group->Interactable()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Tolvane::Engine::UI
