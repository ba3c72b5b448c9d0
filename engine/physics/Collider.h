#pragma once

// Collider shapes: the base every collider shares (trigger flag, registration
// with the scene's trigger system) and the sphere; the box is in BoxCollider.h.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Tolvane::Engine {

class Collider : public Component {
public:
    // A trigger is not hit by taps or ray casts; it reports the colliders that
    // overlap it (enter, stay, exit) on every fixed step instead.
    bool IsTrigger = false;

protected:
    // Colliders announce themselves to the scene's trigger system, which is
    // installed with the first one.
    void Awake() override;
    void OnDestroy() override;
};

// A sphere in its object's local space; the largest axis of the object's
// scale scales the radius.
class SphereCollider : public Collider {
public:
    Vector3 Center{0.0f};
    float Radius = 0.5f;
};

} // namespace Tolvane::Engine
