/*
 * Turns C++ run-time type information into dotted class names: DottedTypeName demangles and
 * rewrites the separators, ShortTypeName cuts down its result, and both Object methods pass
 * typeid(*this), so they report the dynamic class.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Tolvane::Engine {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
    // raw type.name() is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string dotted = DottedTypeName(type);
    // Template arguments may contain dots; cut at the last dot before any '<'.
    const size_t angle = dotted.find('<');
    // For "A.B<C.D>" the backward search starts at '<' and stops at the first dot, giving
    // "B<C.D>".
    const size_t dot = dotted.rfind('.', angle == std::string::npos ? std::string::npos : angle);
    return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

std::string Object::FullClassName() const {
    return DottedTypeName(typeid(*this));
}
std::string Object::ClassName() const {
    return ShortTypeName(typeid(*this));
}

} // namespace Tolvane::Engine
