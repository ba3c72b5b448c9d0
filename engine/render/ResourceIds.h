#pragma once

// Resource ids: creation-order ids that make batching deterministic.

#include <cstdint>

namespace Tolvane::Engine::Render {

// Ids in creation order. Batches sort by them rather than by address, so the
// draw order (and so the image) is the same from one run to the next.
std::uint64_t NextResourceId();

} // namespace Tolvane::Engine::Render
