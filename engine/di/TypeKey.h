#pragma once

// Type keys: per-type identifiers that work for declared-only types.

namespace Tolvane::Engine {

// A per-type key that also works for types that are only declared. The
// container keys its bindings with it, so a component can declare a reference
// to a class whose header it does not include.
template <class T> struct TypeKeyHolder { static constexpr char key = 0; };

using TypeKey = const void*;

template <class T> constexpr TypeKey TypeKeyOf() {
    return &TypeKeyHolder<T>::key;
}

} // namespace Tolvane::Engine
