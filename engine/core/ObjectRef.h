#pragma once

// ObjectRef: a weak handle that reads as null once its object is destroyed.

#include "engine/core/LifeToken.h"

#include <cstddef>
#include <type_traits>

namespace Tolvane::Engine {

// Weak handle to a scene object or component. It reads as null as soon as its
// target is destroyed (at the Destroy call, not only when memory is freed).
// T must expose `const LifeTokenPtr& Life() const`.
template <class T> class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* target) : m_target(target), m_life(target != nullptr ? target->Life() : nullptr) {}
    ObjectRef(T& target) : ObjectRef(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other) : ObjectRef(other.Get()) {}

    T* Get() const { return (m_life && m_life->alive) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        m_target = nullptr;
        m_life.reset();
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* m_target = nullptr;
    LifeTokenPtr m_life;
};

} // namespace Tolvane::Engine
