/*
 * Implements the non-template part of a scene graph node. Parent and child links live in the
 * transform, so the hierarchy walks here go through it and map each transform back to its object.
 * Activation changes and newly attached components are passed on to the scene only once the object
 * is live.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace Tolvane::Engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this), m_life(MakeLifeToken()),
      m_instanceId(++scene.m_nextInstanceId) {}

SceneObject::~SceneObject() {
    m_life->alive = false;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->Parent()) {
        if (!o->m_activeSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == m_activeSelf || IsDestroyed()) {
        m_activeSelf = active;
        return;
    }
    // Sampled before and after the write because the own flag can change without effect: under an
    // inactive parent both samples are false and the scene is not told.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    const bool isActive = ActiveInHierarchy();
    if (!m_live || wasActive == isActive) {
        return;
    }
    if (isActive) {
        m_scene->OnHierarchyActivated(*this);
    } else {
        m_scene->OnHierarchyDeactivated(*this);
    }
}

void SceneObject::SetLayerRecursively(int layer) {
    m_layer = layer;
    for (Transform* child : m_transform.Children()) {
        child->Object().SetLayerRecursively(layer);
    }
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = m_transform.Parent();
    return parent != nullptr ? &parent->Object() : nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> result;
    result.reserve(m_transform.Children().size());
    for (Transform* child : m_transform.Children()) {
        result.push_back(&child->Object());
    }
    return result;
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (Transform* child : m_transform.Children()) {
        if (child->Object().Name() == name) {
            return &child->Object();
        }
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Must be set before the component wakes, since its lookups go through m_object.
    c.m_object = this;
    m_components.push_back(std::move(component));
    // On a dormant or inactive object the component is only stored, not woken here.
    if (m_live && !IsDestroyed() && ActiveInHierarchy()) {
        m_scene->WakeComponent(c);
    }
}

} // namespace Tolvane::Engine
