#pragma once

// UTF-8 validation.

#include <string_view>

namespace Tolvane::Engine {

// True when the bytes are well-formed UTF-8 (RFC 3629): no overlong forms, no
// surrogate code points, nothing above U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view bytes);

} // namespace Tolvane::Engine
