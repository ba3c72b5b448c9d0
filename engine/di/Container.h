#pragma once

// Dependency container: bindings, injection and template instantiation.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/di/TypeKey.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tolvane::Engine {

class Container;

// Objects that the container registers implement this: BindSelf registers the
// object under its concrete type (C++ has no reflection to find it from a base
// pointer) and names the interfaces it is registered under. Use the macro:
//
//     class UIController : public BaseController, public INeedAssets {
//         TOLVANE_BINDABLE(UIController, INeedAssets)
//         ...
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void BindSelf(Container& container) = 0;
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
    // interface it declares (through Bindable). The container creates nothing.
    // Binding the same concrete type twice is an authoring error.
    void Bind(Object& instance);
    // Registers an instance under the static type T (unique) and interfaces Is (lists).
    template <class T, class... Is> void BindAs(T& instance) {
        AddBinding(TypeKeyOf<T>(), TypeNameOf<T>(), static_cast<Object&>(instance), true);
        (AddBinding(TypeKeyOf<Is>(), TypeNameOf<Is>(), static_cast<Object&>(instance), false), ...);
    }

    Object* TryResolveObject(TypeKey key) const {
        auto it = m_bindings.find(key);
        return (it == m_bindings.end() || it->second.empty()) ? nullptr : it->second.front();
    }
    const std::vector<Object*>& ResolveAllObjects(TypeKey key) const;

    template <class T> T* TryResolve() const {
        if constexpr (std::is_same_v<T, Container>) {
            return const_cast<Container*>(this);
        } else {
            return dynamic_cast<T*>(TryResolveObject(TypeKeyOf<T>()));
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
        for (Object* o : ResolveAllObjects(TypeKeyOf<T>())) {
            if (T* typed = dynamic_cast<T*>(o)) {
                result.push_back(typed);
            }
        }
        return result;
    }
    template <class T> bool IsBound() const { return TryResolveObject(TypeKeyOf<T>()) != nullptr; }

    // Fills the references of one component, then calls its OnInjected hook.
    void InjectComponent(Component& component);
    // Injects every component of a tree, depth first.
    void InjectTree(SceneObject& root);
    // Injects every component of every live object of the scene, in scene order.
    void InjectScene();

    // Builds a template through the container: the builder fills a dormant
    // root, the tree is injected, then spawned (Awake runs after injection).
    using TemplateBuilder = std::function<void(SceneObject& root, Container& container)>;
    SceneObject& Instantiate(const std::string& name, const TemplateBuilder& builder,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const std::string& name, const TemplateBuilder& builder,
                             const Vector3& worldPosition, const Quaternion& worldRotation,
                             SceneObject* parent);

private:
    void AddBinding(TypeKey key, const std::string& name, Object& instance, bool unique);
    SceneObject& Finish(SceneObject& root, SceneObject* parent);

    Scene& m_scene;
    std::unordered_map<TypeKey, std::vector<Object*>> m_bindings;
};

} // namespace Tolvane::Engine

// Declares BindSelf for a bound class: its own type plus the interfaces listed.
#define TOLVANE_BINDABLE(ClassName, ...)                                                                     \
public:                                                                                                      \
    void BindSelf(::Tolvane::Engine::Container& container) override {                                        \
        container.BindAs<ClassName __VA_OPT__(, ) __VA_ARGS__>(*this);                                       \
    }                                                                                                        \
                                                                                                             \
private:
