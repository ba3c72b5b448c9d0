#pragma once

// Tap dispatcher: taps of the primary touch delivered to colliders.

#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"

#include <functional>

namespace Tolvane::Engine {

// Turns the primary touch into taps on colliders: a tap is a press and a
// release on the same collider with little movement between them. The object
// of the hit collider and its parents are searched for ITapHandler components;
// the nearest object that has any gets the tap. Touches that the UI took (the
// UI reports them through SetUiBlocked each frame) never reach the world.
class TapDispatcher {
public:
    struct ScreenRay {
        Vector3 origin;
        Vector3 direction;
    };
    using RayFromScreen = std::function<std::optional<ScreenRay>(Vector2 screenPoint)>;

    TapDispatcher(Scene& scene, RayFromScreen rayFromScreen);
    ~TapDispatcher();
    TapDispatcher(const TapDispatcher&) = delete;
    TapDispatcher& operator=(const TapDispatcher&) = delete;

    // Set by the UI before the world reads the touch of this frame.
    void SetUiBlocked(bool blocked) { m_uiBlocked = blocked; }
    // Movement allowed between press and release, as a fraction of the screen's smaller side.
    float MaxTapTravel = 0.04f;

    // Taps the collider under a screen point at once (tools and tests).
    bool TapAt(Vector2 screenPoint);
    // The object a tap at the pointer would reach, while a mouse hovers over
    // the world (not over the UI); null otherwise. Updated every frame.
    SceneObject* Hovered() const { return m_hovered.Get(); }

private:
    void OnInput();
    BoxCollider* ColliderAt(Vector2 screenPoint) const;
    static bool Deliver(BoxCollider& collider);
    // The nearest object from the collider up that has tap handlers.
    static SceneObject* HandlerObject(BoxCollider& collider);

    Scene& m_scene;
    RayFromScreen m_rayFromScreen;
    int m_hook = 0;
    bool m_uiBlocked = false;
    bool m_pressBlocked = false;
    ObjectRef<BoxCollider> m_pressed;
    ObjectRef<SceneObject> m_hovered;
    Vector2 m_pressPosition{0.0f};
};

} // namespace Tolvane::Engine
