#pragma once

// Inject<T>: a reference member the container fills.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/TypeKey.h"

#include <stdexcept>
#include <string>

namespace Tolvane::Engine {

// A reference that the container fills. Declared as a member of a component,
// named after its type as the game's conventions ask (qualify the type, so the
// member name does not clash with it):
//
//     Inject<Controllers::AudioController> AudioController{this};
//
// T may be only declared where the member is; it must be complete where the
// reference is used. Reading an unfilled reference raises an error.
class InjectSlot {
public:
    virtual ~InjectSlot() = default;
    virtual void Resolve(Container& container) = 0;
};

template <class T> class Inject final : public InjectSlot {
public:
    explicit Inject(Component* owner) { owner->AddInjectSlot(this); }
    // For holders that are not components (state-graph nodes, configs); they resolve by hand.
    Inject() = default;
    Inject(const Inject&) = delete;
    Inject& operator=(const Inject&) = delete;

    void Resolve(Container& container) override {
        if constexpr (std::is_same_v<T, Container>) {
            m_value = &container;
        } else {
            m_object = container.TryResolveObject(TypeKeyOf<T>());
            m_value = nullptr;
        }
    }
    void Set(T* value) { m_value = value; }

    T* Get() const {
        if (m_value == nullptr && m_object != nullptr) {
            m_value = dynamic_cast<T*>(m_object);
        }
        return m_value;
    }
    T& Ref() const {
        T* value = Get();
        if (value == nullptr) {
            throw std::logic_error("Reference to " + TypeNameOf<T>() + " is not bound in the container");
        }
        return *value;
    }
    T* operator->() const { return &Ref(); }
    T& operator*() const { return Ref(); }
    // Whether the container found a binding (works where T is only declared).
    bool IsFilled() const { return m_value != nullptr || m_object != nullptr; }
    explicit operator bool() const { return IsFilled(); }

private:
    Object* m_object = nullptr;
    mutable T* m_value = nullptr;
};

} // namespace Tolvane::Engine
