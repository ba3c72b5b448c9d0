/*
 * Hands out increasing ids from one atomic counter that starts at 1.
 */
#include "engine/render/ResourceIds.h"

#include <atomic>

namespace Tolvane::Engine::Render {

std::uint64_t NextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Tolvane::Engine::Render
