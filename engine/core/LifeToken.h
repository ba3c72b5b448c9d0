#pragma once

// Life token: a shared flag that says whether an object still lives.

#include <memory>

namespace Tolvane::Engine {

// Shared flag that outlives the object it describes. Weak handles, tweens and
// routines keep a copy and check it before touching their target, so a
// destroyed object reads as gone even before its memory is released.
struct LifeToken {
    bool alive = true;
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;

inline LifeTokenPtr MakeLifeToken() {
    return std::make_shared<LifeToken>();
}

} // namespace Tolvane::Engine
