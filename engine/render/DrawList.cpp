/*
 * Turns the flat list of submitted items into a draw order for one camera and pass. PlanBatches
 * filters the items, copies what the ordering needs into sort entries, sorts those with EntryLess,
 * then walks the result once and merges neighbours into instanced runs. PlanParticles does the
 * same for emitters with a plain index list and no merging. The results hold indices and raw
 * pointers into the list, so the list must stay unchanged, and its meshes and materials alive,
 * while a plan is in use.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace Tolvane::Engine::Render {

// The returned reference lets the caller set tint, shadow flags or sorting order afterwards. It
// points into the vector, so a later Add that reallocates leaves it dangling.
DrawItem& DrawList::Add(const Mesh& mesh, const Material& material, const glm::mat4& world, int layer) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.world = world;
    item.layer = layer;
    m_items.push_back(item);
    return m_items.back();
}

namespace {

// The sort keys of one item, gathered up front so that comparisons need not follow the mesh and
// material pointers. `index` leads back to the item and doubles as the final tie-breaker.
struct SortEntry {
    int queue;
    bool transparent;
    int shader;
    int sortingOrder;
    float distance;
    std::uint64_t material;
    std::uint64_t mesh;
    bool receive;
    std::uint32_t index;
};

bool EntryLess(const SortEntry& a, const SortEntry& b) {
    if (a.queue != b.queue) {
        return a.queue < b.queue;
    }
    if (a.transparent) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.distance != b.distance) {
            return a.distance > b.distance; // far ones first
        }
        // std::sort is not stable, so the index as last key is what keeps equal items in the order
        // they were added.
        return a.index < b.index;
    }
    if (a.shader != b.shader) {
        return a.shader < b.shader;
    }
    // Ids are compared rather than addresses, so the order does not depend on where objects sit in
    // memory.
    if (a.material != b.material) {
        return a.material < b.material;
    }
    if (a.mesh != b.mesh) {
        return a.mesh < b.mesh;
    }
    // Splits one mesh and material pair into two runs at most; without it, items with and without
    // shadow reception could alternate and break up the batches.
    if (a.receive != b.receive) {
        return a.receive < b.receive;
    }
    return a.index < b.index;
}

} // namespace

void PlanBatches(const DrawList& list, LayerMask mask, const glm::vec3& cameraPosition, PlanPass pass,
                 BatchPlan& out, std::uint32_t maxInstances) {
    out.Clear();
    if (maxInstances == 0) {
        maxInstances = 1;
    }
    const auto& items = list.Items();
    // One small vector per call; kept thread-local so a steady frame does not allocate.
    thread_local std::vector<SortEntry> entries;
    entries.clear();
    entries.reserve(items.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.mesh == nullptr || item.material == nullptr || !LayerVisible(mask, item.layer)) {
            continue;
        }
        if (item.mesh->TriangleCount() == 0) {
            continue;
        }
        const Material& m = *item.material;
        const bool transparent = m.IsTransparent();
        if (pass == PlanPass::Shadow &&
            (transparent || !item.castShadows || m.Shader() == ShaderKind::Skybox)) {
            continue;
        }
        float distance = 0.0f;
        // The distance is used for transparent items alone, so opaque ones skip the matrix work
        // and keep 0. It stays squared because that gives the same order without a root: 3 and 5
        // compare as 9 and 25.
        if (transparent) {
            const glm::vec3 center =
                glm::vec3(item.world * glm::vec4(item.mesh->LocalBounds().Center(), 1.0f));
            const glm::vec3 d = center - cameraPosition;
            distance = glm::dot(d, d);
        }
        // In the shadow pass `receive` is false throughout, so items that differ just in that flag
        // still share a batch.
        entries.push_back({m.RenderQueue(), transparent, static_cast<int>(m.Shader()), item.sortingOrder,
                           distance, m.Id(), item.mesh->Id(), pass == PlanPass::Color && item.receiveShadows,
                           i});
    }
    std::sort(entries.begin(), entries.end(), EntryLess);

    out.order.reserve(entries.size());
    for (const SortEntry& e : entries) {
        const DrawItem& item = items[e.index];
        const auto position = static_cast<std::uint32_t>(out.order.size());
        out.order.push_back(e.index);
        // Looking at the last batch is enough because equal items are neighbours after sorting,
        // and it keeps a batch a contiguous range of `order`. Five equal items with maxInstances 2
        // give batches with first 0, 2, 4 and count 2, 2, 1.
        if (!out.batches.empty()) {
            Batch& last = out.batches.back();
            if (last.mesh == item.mesh && last.material == item.material &&
                last.receiveShadows == e.receive && last.count < maxInstances) {
                ++last.count;
                continue;
            }
        }
        out.batches.push_back({item.mesh, item.material, e.receive, position, 1});
    }

    // Lines cast no shadows here: for the shadow pass `out.lines` stays empty from the Clear
    // above.
    if (pass == PlanPass::Color) {
        const auto& lines = list.Lines();
        for (std::uint32_t i = 0; i < lines.size(); ++i) {
            if (lines[i].line != nullptr && LayerVisible(mask, lines[i].layer)) {
                out.lines.push_back(i);
            }
        }
    }
}

void PlanParticles(const DrawList& list, LayerMask mask, const glm::vec3& cameraPosition,
                   std::vector<std::uint32_t>& out) {
    out.clear();
    const auto& items = list.Particles();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        if (LayerVisible(mask, items[i].layer)) {
            out.push_back(i);
        }
    }
    // The stable sort keeps emitters with equal order and distance in list order, since the
    // comparison has no index key.
    std::stable_sort(out.begin(), out.end(), [&](std::uint32_t a, std::uint32_t b) {
        const ParticleItem& x = items[a];
        const ParticleItem& y = items[b];
        if (x.sortingOrder != y.sortingOrder) {
            return x.sortingOrder < y.sortingOrder;
        }
        const glm::vec3 dx = x.center - cameraPosition;
        const glm::vec3 dy = y.center - cameraPosition;
        return glm::dot(dx, dx) > glm::dot(dy, dy);
    });
}

} // namespace Tolvane::Engine::Render
