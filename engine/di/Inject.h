#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolvane::Engine {

class Container;

// A reference that the container fills. Declared as a member of a component:
//
//     Inject<Controllers::AudioController> AudioController{this};
//
// The member is named after its type, as the game's conventions ask. Reading an
// unfilled reference raises an error that names the missing type.
class InjectSlot {
public:
    virtual ~InjectSlot() = default;
    virtual void Resolve(Container& container) = 0;
};

template <class T> class Inject final : public InjectSlot {
public:
    explicit Inject(Component* owner) { owner->AddInjectSlot(this); }
    // For plain (non-component) holders that resolve their slots by hand.
    Inject() = default;
    Inject(const Inject&) = delete;
    Inject& operator=(const Inject&) = delete;

    void Resolve(Container& container) override;
    void Set(T* value) { m_value = value; }

    T* Get() const { return m_value; }
    T& Ref() const {
        if (m_value == nullptr) {
            throw std::logic_error("Reference to " + TypeNameOf<T>() + " is not bound in the container");
        }
        return *m_value;
    }
    T* operator->() const { return &Ref(); }
    T& operator*() const { return Ref(); }
    explicit operator bool() const { return m_value != nullptr; }

private:
    T* m_value = nullptr;
};

} // namespace Tolvane::Engine

#include "engine/di/Container.h"

template <class T> void Tolvane::Engine::Inject<T>::Resolve(Container& container) { m_value = container.TryResolve<T>(); }
