/*
 * Finds the first box along a ray: Raycast normalises the direction, so the distances IntersectBox
 * returns are world units and compare directly between boxes of different scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tolvane::Engine {

std::optional<float> Physics::IntersectBox(const BoxCollider& box, const Vector3& origin,
                                           const Vector3& direction) {
    // Slab test in the box's local space; distances scale back to world space
    // because the direction is transformed with the same matrix.
    const Matrix4 toLocal = box.GetTransform().WorldToLocalMatrix();
    const Vector3 o = Vector3(toLocal * Vector4(origin, 1.0f)) - box.Center;
    const Vector3 d = Vector3(toLocal * Vector4(direction, 0.0f));
    const Vector3 half = box.Size * 0.5f;
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    // Each axis narrows the stretch [tMin, tMax] of the ray that lies between its two faces; once
    // the stretch is empty, the ray misses.
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // otherwise this axis sets no limit.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (-half[axis] - o[axis]) / d[axis];
        float t2 = (half[axis] - o[axis]) / d[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return std::nullopt;
        }
    }
    // The box lies wholly behind the origin.
    if (tMax < 0.0f) {
        return std::nullopt;
    }
    // A negative tMin here means the ray starts inside the box, which counts as a hit at distance
    // 0.
    return tMin >= 0.0f ? tMin : 0.0f;
}

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Vector3& origin,
                                           const Vector3& direction, float maxDistance) {
    const Vector3 dir = glm::normalize(direction);
    std::optional<RaycastHit> best;
    for (BoxCollider* box : scene.FindAll<BoxCollider>()) {
        if (!box->IsActiveAndEnabled() || box->IsTrigger) {
            continue;
        }
        const auto t = IntersectBox(*box, origin, dir);
        // The strict comparison lets the first box found win a tie.
        if (t && *t <= maxDistance && (!best || *t < best->distance)) {
            best = RaycastHit{box, *t, origin + dir * *t};
        }
    }
    return best;
}

} // namespace Tolvane::Engine
