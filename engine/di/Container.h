#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Tolvane::Engine {

class Container;

// Lets a bound type name the interfaces it is registered under, since C++ has
// no reflection to list them:
//
//     void DeclareInterfaces(InterfaceBinder& b) override { b.As<INeedAssets>(this); }
class InterfaceBinder {
public:
    explicit InterfaceBinder(Container& container, Object& instance) : m_container(container), m_instance(instance) {}
    template <class I, class T> void As(T* self);

private:
    Container& m_container;
    Object& m_instance;
};

// Objects that the container registers implement this to list their interfaces.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void DeclareInterfaces(InterfaceBinder&) {}
};

// The dependency container: single shared instances bound under their
// concrete run-time type and under their interfaces, field injection of
// components through their Inject<T> members, and instantiation of templates.
class Container {
public:
    explicit Container(Scene& scene) : m_scene(scene) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene& GetScene() const { return m_scene; }

    // Registers an existing instance under its concrete run-time type and every
    // interface it declares. The container creates nothing. Binding the same
    // concrete type twice is an authoring error.
    void Bind(Object& instance);
    // Registers an instance under the static type T only (and its interfaces).
    template <class T> void BindAs(T& instance) {
        AddBinding(std::type_index(typeid(T)), static_cast<Object&>(instance), true);
        DeclareInterfacesOf(instance);
    }
    // Registers the instance under interface type I as well (list resolution keeps every one).
    template <class I> void BindInterface(Object& instance) {
        AddBinding(std::type_index(typeid(I)), instance, false);
    }

    template <class T> T* TryResolve() const {
        if constexpr (std::is_same_v<T, Container>) {
            return const_cast<Container*>(this);
        } else {
            auto it = m_bindings.find(std::type_index(typeid(T)));
            if (it == m_bindings.end() || it->second.empty()) {
                return nullptr;
            }
            return dynamic_cast<T*>(it->second.front());
        }
    }
    template <class T> T& Resolve() const {
        T* found = TryResolve<T>();
        if (found == nullptr) {
            throw std::logic_error("Container: no binding for " + TypeNameOf<T>());
        }
        return *found;
    }
    // Every instance bound under T, in binding order.
    template <class T> std::vector<T*> ResolveAll() const {
        std::vector<T*> result;
        auto it = m_bindings.find(std::type_index(typeid(T)));
        if (it != m_bindings.end()) {
            for (Object* o : it->second) {
                if (T* typed = dynamic_cast<T*>(o)) {
                    result.push_back(typed);
                }
            }
        }
        return result;
    }
    bool IsBound(const std::type_info& type) const;

    // Fills the references of one component, then calls its OnInjected hook.
    void InjectComponent(Component& component);
    // Injects every component of a tree, depth first.
    void InjectTree(SceneObject& root);
    // Injects every component of every live object of the scene, in scene order.
    void InjectScene();

    // Builds a template under a parent through the container: the builder fills
    // a dormant root, the tree is injected, then spawned (Awake runs after
    // injection). Returns the new root.
    using TemplateBuilder = std::function<void(SceneObject& root, Container& container)>;
    SceneObject& Instantiate(const std::string& name, const TemplateBuilder& builder, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const std::string& name, const TemplateBuilder& builder, const Vector3& worldPosition,
                             const Quaternion& worldRotation, SceneObject* parent);

private:
    friend class InterfaceBinder;
    void AddBinding(std::type_index type, Object& instance, bool unique);
    void DeclareInterfacesOf(Object& instance);

    Scene& m_scene;
    std::unordered_map<std::type_index, std::vector<Object*>> m_bindings;
};

template <class I, class T> void InterfaceBinder::As(T* self) {
    static_assert(std::is_base_of_v<I, T>, "a type can only be bound under an interface it implements");
    (void)self;
    m_container.AddBinding(std::type_index(typeid(I)), m_instance, false);
}

} // namespace Tolvane::Engine
