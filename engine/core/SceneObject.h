/*
 * Defines a scene graph node that holds its components and its transform, with typed lookups over
 * them. The lookups match by dynamic_cast, skip components that are no longer alive, and reach
 * other nodes through the transform's children or the parent chain. Being active, being live and
 * being destroyed are three separate states. The Component lookup templates sit at the end because
 * they need the complete SceneObject.
 */
#pragma once

// Scene object: a node of the scene graph with its components.

#include "engine/core/Component.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine {

class Scene;

// A node of the scene graph: a name, a transform, a render layer, an active
// flag and a list of components that it owns. Scene objects are created and
// destroyed only through their Scene.
class SceneObject {
public:
    // Draws the instance id by incrementing a counter reached through the scene. A new object
    // starts active but not live.
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }
    std::uint64_t InstanceId() const { return m_instanceId; }

    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    // Sets the layer of this object and all its descendants, depth first.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Live objects take part in the frame; objects being built from a template
    // are not live until the scene spawns them.
    bool IsLive() const { return m_live; }
    bool IsDestroyed() const { return !m_life->alive; }
    const LifeTokenPtr& Life() const { return m_life; }

    SceneObject* Parent() const;
    // Builds a new vector on each call, so a caller can change the hierarchy while looping over
    // the result.
    std::vector<SceneObject*> Children() const;
    // Looks at direct children only and returns the first match in sibling order, or null.
    SceneObject* FindChild(const std::string& name) const;

    // The reference is taken before ownership moves into the list. It stays valid as the list
    // grows, because the list holds pointers. On a live, active object the component is passed to
    // the scene for waking before this returns.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // Also matches types derived from T; with several matches the first in list order wins.
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components) {
            if (c->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : m_components) {
            if (c->IsAlive()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    result.push_back(typed);
                }
            }
        }
        return result;
    }
    // Searches this object first, then each child's whole subtree in turn. The activity test
    // includes ancestors, so by default a search started below an inactive parent finds nothing.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : m_transform.Children()) {
            if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    // Starts at this object itself and, unlike the child searches, ignores whether objects are
    // active.
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->Parent()) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // Returns the list itself, not a copy: adding a component while iterating can invalidate the
    // iterators.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class Component;

    // Appends to one vector shared by the whole recursion, so an object's own matches come before
    // those of its children.
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (T* c : GetComponents<T>()) {
            out.push_back(c);
        }
        for (const Transform* child : m_transform.Children()) {
            child->Object().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);

    Scene* m_scene;
    std::string m_name;
    Transform m_transform;
    // Declared after m_transform, so the components are destroyed before the transform is.
    std::vector<std::unique_ptr<Component>> m_components;
    LifeTokenPtr m_life;
    std::uint64_t m_instanceId;
    int m_layer = 0;
    // The object's own flag only; ActiveInHierarchy() also needs it set on every ancestor.
    bool m_activeSelf = true;
    bool m_live = false;
};

// These need m_object, which Attach sets, so a component cannot use them in its constructor.
template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}

} // namespace Tolvane::Engine
