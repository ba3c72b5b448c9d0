#pragma once

// Component: behaviour attached to a scene object, with optional hooks.

#include "engine/core/LifeToken.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Tolvane::Engine {

class SceneObject;
class Scene;
class Transform;
class Time;
class InjectSlot;

// Behaviour attached to a scene object. Every hook is optional:
//   Awake      once, when the object first becomes live and active (after injection
//              for objects built from a template through the container)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate / FixedUpdate   every frame / after the frame's other updates /
//              every fixed step, while active and enabled
//   OnDisable  when it stops being active and enabled (also before destruction)
//   OnDestroy  when its object is freed at the end of the frame (only if it was awake)
class Component : public Object {
public:
    Component() : m_life(MakeLifeToken()) {}
    ~Component() override;

    SceneObject& GetObject() const { return *m_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const Engine::Time& Time() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return m_awake; }
    const LifeTokenPtr& Life() const { return m_life; }
    bool IsAlive() const { return m_life->alive; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a routine owned by this component; it runs at once to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine; does nothing when it already ended. Resets the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Called by the container after it has filled this component's references.
    virtual void OnInjected() {}

    // References the container fills, registered by Inject<T> members.
    void AddInjectSlot(InjectSlot* slot) { m_injectSlots.push_back(slot); }
    const std::vector<InjectSlot*>& InjectSlots() const { return m_injectSlots; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* m_object = nullptr;
    LifeTokenPtr m_life;
    std::vector<InjectSlot*> m_injectSlots;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_onEnableCalled = false;
    bool m_registered = false;
};

} // namespace Tolvane::Engine
