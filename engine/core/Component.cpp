/*
 * Gives a component access to its object and scene, forwards routine calls to the scene, and keeps
 * the enable and disable hooks paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Tolvane::Engine {

Component::~Component() {
    // The shared token outlives the component, so holders of a copy see it as gone.
    m_life->alive = false;
}

Transform& Component::GetTransform() const {
    return m_object->GetTransform();
}
Scene& Component::GetScene() const {
    return m_object->GetScene();
}
const Engine::Time& Component::Time() const {
    return m_object->GetScene().Time();
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_awake && IsAlive() && m_object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // While asleep, dead or inactive, only the flag changes and no hook runs.
    if (!m_awake || !IsAlive() || !m_object->ActiveInHierarchy()) {
        return;
    }
    // m_onEnableCalled ensures that OnDisable follows only an earlier OnEnable, and that neither
    // runs twice in a row.
    if (enabled && !m_onEnableCalled) {
        m_onEnableCalled = true;
        OnEnable();
    } else if (!enabled && m_onEnableCalled) {
        m_onEnableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) {
        GetScene().StopRoutine(handle);
    }
    handle = {};
}

void Component::StopAllRoutines() {
    GetScene().StopRoutinesOf(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetScene().IsRoutineRunning(handle);
}

} // namespace Tolvane::Engine
