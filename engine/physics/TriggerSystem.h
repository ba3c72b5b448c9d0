#pragma once

// Trigger volumes: on every fixed step, each active trigger collider (box or
// sphere) is tested against every other active collider, and the pairs that
// start, keep or stop overlapping are reported as enter, stay and exit, to
// the trigger handlers on both objects and to the system's events.

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace Tolvane::Engine {

class Scene;

// Components that want to hear about triggers on their object. `other` is
// the collider on the far side of the pair (for the trigger's own handlers,
// the collider that entered; for the entering object's, the trigger).
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

enum class TriggerPhase { Enter, Stay, Exit };

class TriggerSystem {
public:
    explicit TriggerSystem(Scene& scene);
    ~TriggerSystem();
    TriggerSystem(const TriggerSystem&) = delete;
    TriggerSystem& operator=(const TriggerSystem&) = delete;

    // The scene's system, installed on first use.
    static TriggerSystem& Of(Scene& scene);

    void Register(Collider& collider);
    void Unregister(Collider& collider);

    // Runs one step's tests (the scene does it after each FixedUpdate pass).
    void Step();

    // Every report of a step, trigger first: (trigger, other, phase).
    Event<Collider&, Collider&, TriggerPhase> OnTrigger;
    // Fixed steps run so far.
    long long Steps() const { return m_steps; }

    // Whether two colliders overlap now (touching counts).
    static bool Overlaps(const Collider& a, const Collider& b);

private:
    struct Pair {
        ObjectRef<Collider> trigger;
        ObjectRef<Collider> other;
        const Collider* triggerKey;
        const Collider* otherKey;
        bool seen;
    };
    void Report(Collider& trigger, Collider& other, TriggerPhase phase);

    Scene& m_scene;
    int m_hook = -1;
    std::vector<Collider*> m_colliders;
    std::vector<Pair> m_pairs;
    long long m_steps = 0;
};

} // namespace Tolvane::Engine
