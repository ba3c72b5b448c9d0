/*
 * Registers shared instances by type, fills the inject slots of components and builds object trees
 * from templates. Instantiation follows a fixed order: create a dormant root, run the builder,
 * inject the tree, then spawn it. Bindings are plain pointers, so a bound instance must outlive
 * its use through the container.
 */
#include "engine/di/Container.h"

#include "engine/di/Inject.h"

namespace Tolvane::Engine {

void Container::AddBinding(TypeKey key, const std::string& name, Object& instance, bool unique) {
    auto& list = m_bindings[key];
    // Fails on any earlier entry under this key, including one added as an interface. Interface
    // entries skip the check and may share a key.
    if (unique && !list.empty()) {
        throw std::logic_error("Container: duplicate binding for " + name);
    }
    list.push_back(&instance);
}

void Container::Bind(Object& instance) {
    auto* bindable = dynamic_cast<Bindable*>(&instance);
    if (bindable == nullptr) {
        throw std::logic_error("Container: " + instance.FullClassName() +
                               " cannot be bound (it is not Bindable)");
    }
    bindable->BindSelf(*this);
}

const std::vector<Object*>& Container::ResolveAllObjects(TypeKey key) const {
    // Gives a miss something to refer to without adding an empty entry to the map.
    static const std::vector<Object*> kNone;
    auto it = m_bindings.find(key);
    return it == m_bindings.end() ? kNone : it->second;
}

void Container::InjectComponent(Component& component) {
    for (InjectSlot* slot : component.InjectSlots()) {
        slot->Resolve(*this);
    }
    // All slots of this component are filled by now, but components later in the tree may not be
    // injected yet.
    component.OnInjected();
}

void Container::InjectTree(SceneObject& root) {
    // Copy the lists: an OnInjected hook may add components or children.
    std::vector<Component*> components;
    for (const auto& c : root.Components()) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        if (c->IsAlive()) {
            InjectComponent(*c);
        }
    }
    for (SceneObject* child : root.Children()) {
        InjectTree(*child);
    }
}

void Container::InjectScene() {
    for (SceneObject* root : m_scene.Roots()) {
        InjectTree(*root);
    }
}

SceneObject& Container::Finish(SceneObject& root, SceneObject* parent) {
    InjectTree(root);
    // Under a dormant parent the new object is injected but not spawned here.
    if (parent == nullptr || parent->IsLive()) {
        m_scene.Spawn(root);
    }
    return root;
}

SceneObject& Container::Instantiate(const std::string& name, const TemplateBuilder& builder,
                                    SceneObject* parent) {
    SceneObject& root = m_scene.CreateDormant(name, parent);
    builder(root, *this);
    return Finish(root, parent);
}

SceneObject& Container::Instantiate(const std::string& name, const TemplateBuilder& builder,
                                    const Vector3& worldPosition, const Quaternion& worldRotation,
                                    SceneObject* parent) {
    SceneObject& root = m_scene.CreateDormant(name, parent);
    builder(root, *this);
    // Set after the builder, so it overrides any root pose the builder chose, and before Finish,
    // so OnInjected hooks see the final pose.
    root.GetTransform().SetPosition(worldPosition);
    root.GetTransform().SetRotation(worldRotation);
    return Finish(root, parent);
}

} // namespace Tolvane::Engine
