#pragma once

// Object: root of every engine object the container or asset store holds.

#include <string>
#include <typeinfo>

namespace Tolvane::Engine {

// Root of every engine object that the container or the asset store can hold
// (components and config assets). It gives run-time class names, which the
// game uses as keys of template tables and in error messages.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Namespace-qualified class name with dots, e.g. "Tolvane.Scripts.UI.Panels.ChapterPanel".
    std::string FullClassName() const;
    // The class name without its namespace, e.g. "ChapterPanel".
    std::string ClassName() const;
};

// Dotted, namespace-qualified name of a C++ type (from its demangled name).
std::string DottedTypeName(const std::type_info& type);
// The last segment of DottedTypeName.
std::string ShortTypeName(const std::type_info& type);

template <class T> std::string TypeNameOf() {
    return DottedTypeName(typeid(T));
}

} // namespace Tolvane::Engine
