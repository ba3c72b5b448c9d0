/*
 * Tracks which colliders overlap triggers and reports when an overlap begins, lasts and ends.
 * Colliders register themselves on Awake, and the first one installs the system in its scene. On
 * every fixed step, Step compares the current overlaps with the pairs remembered in m_pairs,
 * updates that list, and only then calls Report. Handlers may destroy objects or components, so
 * Step holds colliders through ObjectRef and checks them again before each report.
 */
#include "engine/physics/TriggerSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tolvane::Engine {

// ----------------------------------------------------------------------------
// Registration

void Collider::Awake() {
    TriggerSystem::Of(GetScene()).Register(*this);
}

void Collider::OnDestroy() {
    // Uses TryService rather than Of, so that a collider being destroyed does not install a new
    // system.
    if (auto* system = GetScene().TryService<TriggerSystem>()) {
        system->Unregister(*this);
    }
}

TriggerSystem::TriggerSystem(Scene& scene) : m_scene(scene) {
    m_hook = scene.AddStageHook(FrameStage::FixedStep, [this] { Step(); });
}

TriggerSystem::~TriggerSystem() {
    // The hook captures this and must not outlive the system.
    m_scene.RemoveStageHook(m_hook);
}

TriggerSystem& TriggerSystem::Of(Scene& scene) {
    if (auto* system = scene.TryService<TriggerSystem>()) {
        return *system;
    }
    // The constructor adds the step hook, so creating the service is all it takes to start the
    // checks.
    return scene.AddService(std::make_unique<TriggerSystem>(scene));
}

void TriggerSystem::Register(Collider& collider) {
    // A collider is listed once. Its place in the list matters: it sets the order of reports and
    // decides which of two triggers is the reporting one.
    if (std::find(m_colliders.begin(), m_colliders.end(), &collider) == m_colliders.end()) {
        m_colliders.push_back(&collider);
    }
}

void TriggerSystem::Unregister(Collider& collider) {
    // The list holds raw pointers that Step dereferences, so a collider must leave it before its
    // memory is freed.
    std::erase(m_colliders, &collider);
}

// ----------------------------------------------------------------------------
// Shapes in world space

namespace {

struct WorldBox {
    Vector3 center;
    Vector3 axis[3]; // unit axes
    Vector3 half;    // half extents along them
};

struct WorldSphere {
    Vector3 center;
    float radius;
};

WorldBox ToWorld(const BoxCollider& box) {
    const Matrix4 m = box.GetTransform().LocalToWorldMatrix();
    WorldBox w;
    w.center = Vector3(m * Vector4(box.Center, 1.0f));
    // A matrix column is a local axis whose length is the scale along it. Column (0, 2, 0) with
    // Size.y = 3 gives the unit axis (0, 1, 0) and a half extent of 3 × 0.5 × 2 = 3.
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(m[i]);
        const float length = glm::length(column);
        // An axis scaled to zero has no direction to normalise, so the plain coordinate axis
        // stands in; its half extent is then about zero.
        w.axis[i] = length > 1e-9f ? column / length : Vector3(i == 0, i == 1, i == 2);
        w.half[i] = std::abs(box.Size[i]) * 0.5f * length;
    }
    return w;
}

WorldSphere ToWorld(const SphereCollider& sphere) {
    const Matrix4 m = sphere.GetTransform().LocalToWorldMatrix();
    // The column lengths are the axis scales: a scale of (1, 3, 2) turns a radius of 0.5 into 1.5.
    const float scale =
        std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    return {Vector3(m * Vector4(sphere.Center, 1.0f)), std::abs(sphere.Radius) * scale};
}

bool SphereSphere(const WorldSphere& a, const WorldSphere& b) {
    const Vector3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    // Comparing squares saves the root; spheres that just touch count as overlapping.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldSphere& s, const WorldBox& b) {
    // The box's point nearest to the sphere's centre.
    const Vector3 d = s.center - b.center;
    Vector3 nearest = b.center;
    for (int i = 0; i < 3; ++i) {
        // The centre's offset along each axis, limited to the box: with a half extent of 1, an
        // offset of 3 becomes 1 and 0.4 stays. A centre inside the box is its own nearest point,
        // which leaves no gap.
        const float t = std::clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]);
        nearest += b.axis[i] * t;
    }
    const Vector3 gap = s.center - nearest;
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9
// edge cross products.
bool BoxBox(const WorldBox& a, const WorldBox& b) {
    const Vector3 t = b.center - a.center;
    // True if the boxes' shadows on this axis do not meet. One such axis proves them apart; if
    // none of the 15 does, they overlap.
    auto separated = [&](const Vector3& axis) {
        const float length = glm::length(axis);
        if (length < 1e-6f) {
            return false; // parallel edges: covered by the face axes
        }
        const Vector3 n = axis / length;
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(glm::dot(a.axis[i], n));
            rb += b.half[i] * std::abs(glm::dot(b.axis[i], n));
        }
        // Half extents of 1 and 0.5 along n with centres 2 apart give 2 > 1.5, so the boxes are
        // separate. The small margin makes boxes that merely touch count as overlapping.
        return std::abs(glm::dot(t, n)) > ra + rb + 1e-6f;
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(a.axis[i]) || separated(b.axis[i])) {
            return false;
        }
    }
    // Boxes can pass each other edge to edge while every face axis still shows an overlap; only
    // these cross products detect that.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(glm::cross(a.axis[i], b.axis[j]))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Picks the test by the runtime types. A mixed pair is passed sphere first whichever side it came
// from, and any other kind of collider overlaps nothing.
bool TriggerSystem::Overlaps(const Collider& a, const Collider& b) {
    const auto* boxA = dynamic_cast<const BoxCollider*>(&a);
    const auto* boxB = dynamic_cast<const BoxCollider*>(&b);
    const auto* sphereA = dynamic_cast<const SphereCollider*>(&a);
    const auto* sphereB = dynamic_cast<const SphereCollider*>(&b);
    if (boxA != nullptr && boxB != nullptr) {
        return BoxBox(ToWorld(*boxA), ToWorld(*boxB));
    }
    if (sphereA != nullptr && sphereB != nullptr) {
        return SphereSphere(ToWorld(*sphereA), ToWorld(*sphereB));
    }
    if (sphereA != nullptr && boxB != nullptr) {
        return SphereBox(ToWorld(*sphereA), ToWorld(*boxB));
    }
    if (boxA != nullptr && sphereB != nullptr) {
        return SphereBox(ToWorld(*sphereB), ToWorld(*boxA));
    }
    return false;
}

// ----------------------------------------------------------------------------
// The step

void TriggerSystem::Report(Collider& trigger, Collider& other, TriggerPhase phase) {
    auto tell = [phase](Collider& self, Collider& far) {
        // A snapshot: handlers may add or remove components.
        std::vector<ObjectRef<Component>> handlers;
        for (const auto& component : self.GetObject().Components()) {
            if (dynamic_cast<ITriggerHandler*>(component.get()) != nullptr) {
                handlers.emplace_back(component.get());
            }
        }
        for (const auto& ref : handlers) {
            Component* c = ref.Get();
            // Checked for each handler, because an earlier one may have destroyed this component
            // or the far collider.
            if (c == nullptr || !far.IsAlive()) {
                continue;
            }
            auto* handler = dynamic_cast<ITriggerHandler*>(c);
            switch (phase) {
            case TriggerPhase::Enter:
                handler->OnTriggerEnter(far);
                break;
            case TriggerPhase::Stay:
                handler->OnTriggerStay(far);
                break;
            case TriggerPhase::Exit:
                handler->OnTriggerExit(far);
                break;
            }
        }
    };
    // Listeners of the event hear first, then the trigger's object, then the other's. Each may
    // destroy either side, hence the check before each following call.
    OnTrigger.Invoke(trigger, other, phase);
    if (trigger.IsAlive() && other.IsAlive()) {
        tell(trigger, other);
    }
    if (trigger.IsAlive() && other.IsAlive()) {
        tell(other, trigger);
    }
}

// Overlaps are gathered first and reported last, so no handler runs while the colliders are being
// compared. A pair that overlaps for three steps gets Enter, Stay, Stay, and Exit on the fourth.
void TriggerSystem::Step() {
    ++m_steps;
    // Most scenes have many plain colliders (every tappable block) and few
    // triggers or none: nothing to test without one.
    if (m_pairs.empty() && std::none_of(m_colliders.begin(), m_colliders.end(), [](const Collider* c) {
            return c->IsTrigger && c->IsActiveAndEnabled();
        })) {
        return;
    }
    for (Pair& pair : m_pairs) {
        pair.seen = false;
    }
    // Colliders live now, in registration order (a stable order of reports).
    std::vector<ObjectRef<Collider>> live;
    for (Collider* c : m_colliders) {
        // Inactive colliders are left out, so their pairs stay unseen and end below with an Exit.
        if (c->IsActiveAndEnabled()) {
            live.emplace_back(c);
        }
    }
    std::vector<std::pair<ObjectRef<Collider>, ObjectRef<Collider>>> entered;
    for (const auto& triggerRef : live) {
        Collider* trigger = triggerRef.Get();
        if (trigger == nullptr || !trigger->IsTrigger) {
            continue;
        }
        for (const auto& otherRef : live) {
            Collider* other = otherRef.Get();
            // Colliders on the same object do not report each other.
            if (other == nullptr || other == trigger || &other->GetObject() == &trigger->GetObject()) {
                continue;
            }
            // Two triggers meet once, reported for the one registered first.
            if (other->IsTrigger && std::find(m_colliders.begin(), m_colliders.end(), other) <
                                        std::find(m_colliders.begin(), m_colliders.end(), trigger)) {
                // The pair is taken up when the outer loop has the earlier trigger, so it is
                // stored in one direction only.
                continue;
            }
            if (!Overlaps(*trigger, *other)) {
                continue;
            }
            auto it = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) {
                // The addresses alone could match a new collider placed where a destroyed one was;
                // the references must also still lead to the same two objects.
                return p.triggerKey == trigger && p.otherKey == other && p.trigger.Get() == trigger &&
                       p.other.Get() == other;
            });
            if (it == m_pairs.end()) {
                // seen stays false for a new pair, which keeps it out of the Stay reports of this
                // step; the entered list carries it to Enter instead.
                m_pairs.push_back(
                    {ObjectRef<Collider>(trigger), ObjectRef<Collider>(other), trigger, other, false});
                entered.emplace_back(trigger, other);
            } else {
                it->seen = true;
            }
        }
    }
    // Exits first (pairs no longer overlapping, or gone inactive), then stays,
    // then the new entries.
    std::vector<Pair> kept;
    std::vector<Pair> exited;
    for (Pair& pair : m_pairs) {
        const bool isNew = std::any_of(entered.begin(), entered.end(), [&](const auto& e) {
            return e.first.Get() == pair.trigger.Get() && e.second.Get() == pair.other.Get();
        });
        if (pair.seen || isNew) {
            kept.push_back(pair);
        } else if (pair.trigger.Get() != nullptr && pair.other.Get() != nullptr) {
            exited.push_back(pair);
        }
        // A pair with a destroyed side ends without a report.
    }
    // Stored before any report goes out, so the pairs are already up to date when handlers run.
    m_pairs = kept;
    for (Pair& pair : exited) {
        if (pair.trigger.Get() != nullptr && pair.other.Get() != nullptr) {
            Report(*pair.trigger.Get(), *pair.other.Get(), TriggerPhase::Exit);
        }
    }
    // Goes over a copy, so the loop stays valid even if a handler causes m_pairs to change.
    for (const Pair& pair : std::vector<Pair>(m_pairs)) {
        if (pair.seen && pair.trigger.Get() != nullptr && pair.other.Get() != nullptr) {
            Report(*pair.trigger.Get(), *pair.other.Get(), TriggerPhase::Stay);
        }
    }
    for (const auto& [trigger, other] : entered) {
        // An earlier report may have destroyed one side. Its Enter is then skipped, and the next
        // step drops the pair without an Exit.
        if (trigger.Get() != nullptr && other.Get() != nullptr) {
            Report(*trigger.Get(), *other.Get(), TriggerPhase::Enter);
        }
    }
}

} // namespace Tolvane::Engine
