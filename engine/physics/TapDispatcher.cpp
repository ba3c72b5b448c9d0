/*
 * Turns the pointer's state into OnTap calls on scene objects. At each Input stage OnInput
 * remembers the collider under a press and, on release, checks that the same one is still there.
 * ColliderAt maps a screen point to a ray cast, and Deliver calls the handlers on the object that
 * HandlerObject finds.
 */
#include "engine/physics/TapDispatcher.h"

#include <algorithm>

namespace Tolvane::Engine {

TapDispatcher::TapDispatcher(Scene& scene, RayFromScreen rayFromScreen)
    : m_scene(scene), m_rayFromScreen(std::move(rayFromScreen)) {
    // Runs after the platform has fed the touch of the frame (hooks run in the order added).
    m_hook = m_scene.AddStageHook(FrameStage::Input, [this] { OnInput(); });
}

TapDispatcher::~TapDispatcher() {
    // The hook captures this, so it must go before the dispatcher does; the scene has to outlive
    // both.
    m_scene.RemoveStageHook(m_hook);
}

BoxCollider* TapDispatcher::ColliderAt(Vector2 screenPoint) const {
    const auto ray = m_rayFromScreen ? m_rayFromScreen(screenPoint) : std::nullopt;
    if (!ray) {
        return nullptr;
    }
    const auto hit = Physics::Raycast(m_scene, ray->origin, ray->direction);
    return hit ? hit->collider : nullptr;
}

SceneObject* TapDispatcher::HandlerObject(BoxCollider& collider) {
    for (SceneObject* o = &collider.GetObject(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<ITapHandler>() != nullptr) {
            return o;
        }
    }
    return nullptr;
}

bool TapDispatcher::Deliver(BoxCollider& collider) {
    SceneObject* o = HandlerObject(collider);
    if (o == nullptr) {
        return false;
    }
    for (ITapHandler* handler : o->GetComponents<ITapHandler>()) {
        handler->OnTap();
    }
    return true;
}

bool TapDispatcher::TapAt(Vector2 screenPoint) {
    BoxCollider* collider = ColliderAt(screenPoint);
    return collider != nullptr && Deliver(*collider);
}

void TapDispatcher::OnInput() {
    auto* input = m_scene.TryService<TouchInput>();
    if (input == nullptr) {
        return;
    }
    const PointerState& pointer = input->State();
    BoxCollider* hovered = pointer.hovering && !m_uiBlocked ? ColliderAt(pointer.position) : nullptr;
    m_hovered = hovered != nullptr ? HandlerObject(*hovered) : nullptr;
    if (pointer.pressed) {
        // Kept until the next press, so a touch that began on the UI gives no tap even if the UI
        // has let go by the release.
        m_pressBlocked = m_uiBlocked;
        m_pressPosition = pointer.position;
        m_pressed = m_pressBlocked ? nullptr : ColliderAt(pointer.position);
    }
    if (!pointer.released) {
        return;
    }
    // Taken and cleared before the checks below, so a release ends the press whether or not it
    // becomes a tap.
    BoxCollider* pressed = m_pressed.Get();
    m_pressed.Reset();
    if (m_pressBlocked || m_uiBlocked || pressed == nullptr) {
        return;
    }
    const Vector2 screen = input->ScreenSize();
    const float travel = glm::length(pointer.position - m_pressPosition);
    // With the default 0.04 on a 540 × 960 screen the limit is 21.6 pixels, measured straight from
    // press to release, not along the path.
    if (travel > MaxTapTravel * std::min(screen.x, screen.y)) {
        return;
    }
    if (ColliderAt(pointer.position) == pressed) {
        Deliver(*pressed);
    }
}

} // namespace Tolvane::Engine
