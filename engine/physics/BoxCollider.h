#pragma once

// Box colliders and ray casts against them.

#include "engine/core/MathTypes.h"
#include "engine/physics/Collider.h"

#include <optional>

namespace Tolvane::Engine {

// An oriented box in its object's local space; taps and ray casts hit it.
class BoxCollider : public Collider {
public:
    Vector3 Center{0.0f};
    Vector3 Size{1.0f};
};

// Anything that wants to hear taps on its object's collider.
class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    virtual void OnTap() = 0;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;
    Vector3 point{0.0f};
};

class Scene;

struct Physics {
    // The nearest active, enabled, non-trigger collider the ray hits.
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Vector3& origin,
                                             const Vector3& direction, float maxDistance = 1000.0f);
    // Ray against one box; distance along the (normalised) ray, if it hits.
    static std::optional<float> IntersectBox(const BoxCollider& box, const Vector3& origin,
                                             const Vector3& direction);
};

} // namespace Tolvane::Engine
