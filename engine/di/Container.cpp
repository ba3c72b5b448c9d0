#include "engine/di/Container.h"

#include "engine/di/Inject.h"

namespace Tolvane::Engine {

void Container::AddBinding(std::type_index type, Object& instance, bool unique) {
    auto& list = m_bindings[type];
    if (unique && !list.empty()) {
        throw std::logic_error("Container: duplicate binding for " + DottedTypeName(typeid(instance)));
    }
    list.push_back(&instance);
}

void Container::DeclareInterfacesOf(Object& instance) {
    if (auto* bindable = dynamic_cast<Bindable*>(&instance)) {
        InterfaceBinder binder(*this, instance);
        bindable->DeclareInterfaces(binder);
    }
}

void Container::Bind(Object& instance) {
    AddBinding(std::type_index(typeid(instance)), instance, true);
    DeclareInterfacesOf(instance);
}

bool Container::IsBound(const std::type_info& type) const {
    auto it = m_bindings.find(std::type_index(type));
    return it != m_bindings.end() && !it->second.empty();
}

void Container::InjectComponent(Component& component) {
    for (InjectSlot* slot : component.InjectSlots()) {
        slot->Resolve(*this);
    }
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

SceneObject& Container::Instantiate(const std::string& name, const TemplateBuilder& builder, SceneObject* parent) {
    SceneObject& root = m_scene.CreateDormant(name, parent);
    builder(root, *this);
    InjectTree(root);
    if (parent == nullptr || parent->IsLive()) {
        m_scene.Spawn(root);
    }
    return root;
}

SceneObject& Container::Instantiate(const std::string& name, const TemplateBuilder& builder,
                                    const Vector3& worldPosition, const Quaternion& worldRotation,
                                    SceneObject* parent) {
    SceneObject& root = m_scene.CreateDormant(name, parent);
    builder(root, *this);
    root.GetTransform().SetPosition(worldPosition);
    root.GetTransform().SetRotation(worldRotation);
    InjectTree(root);
    if (parent == nullptr || parent->IsLive()) {
        m_scene.Spawn(root);
    }
    return root;
}

} // namespace Tolvane::Engine
