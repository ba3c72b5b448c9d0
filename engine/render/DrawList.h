#pragma once

// What to draw this frame: the game walks its scene and adds one item per
// visible renderer, each with its world matrix and layer. The renderer then
// sorts and groups the items per camera (see PlanBatches), so a level of a few
// hundred cubes is drawn in a handful of instanced draw calls.

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleQuads.h"

#include <vector>

namespace Tolvane::Engine::Render {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 world{1.0f};
    int layer = 0;
    // Multiplied into the material colour for this item only (no material copy
    // needed, and the item still batches with its neighbours).
    glm::vec4 tint{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    // Among transparent items of one queue, lower orders draw first.
    int sortingOrder = 0;
};

struct LineItem {
    const LineRenderer* line = nullptr;
    // Null draws with the renderer's unlit vertex-colour material.
    const Material* material = nullptr;
    int layer = 0;
};

// One emitter's particles: camera-facing quads built per camera by the
// renderer, drawn after the opaque items and the lines, far emitters first.
struct ParticleItem {
    const std::vector<ParticleQuad>* quads = nullptr;
    // Null draws with the renderer's unlit vertex-colour material.
    const Material* material = nullptr;
    int layer = 0;
    // Lower orders draw first; equal orders far to near by `center`.
    int sortingOrder = 0;
    glm::vec3 center{0.0f};
};

class DrawList {
public:
    void Clear() {
        m_items.clear();
        m_lines.clear();
        m_particles.clear();
    }
    // Items with no mesh or material are ignored.
    DrawItem& Add(const Mesh& mesh, const Material& material, const glm::mat4& world, int layer = 0);
    void Add(const DrawItem& item) { m_items.push_back(item); }
    void AddLine(const LineRenderer& line, const Material* material = nullptr, int layer = 0) {
        m_lines.push_back({&line, material, layer});
    }
    // Empty quad lists are ignored.
    void AddParticles(const ParticleItem& item) {
        if (item.quads != nullptr && !item.quads->empty()) {
            m_particles.push_back(item);
        }
    }
    void Reserve(std::size_t items) { m_items.reserve(items); }

    const std::vector<DrawItem>& Items() const { return m_items; }
    const std::vector<LineItem>& Lines() const { return m_lines; }
    const std::vector<ParticleItem>& Particles() const { return m_particles; }
    std::size_t Size() const { return m_items.size(); }

private:
    std::vector<DrawItem> m_items;
    std::vector<LineItem> m_lines;
    std::vector<ParticleItem> m_particles;
};

// A run of items drawn by one instanced call: same mesh, material and shadow
// reception. `first` and `count` index BatchPlan::order.
struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool receiveShadows = true;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct BatchPlan {
    // Indices into DrawList::Items() in draw order.
    std::vector<std::uint32_t> order;
    std::vector<Batch> batches;
    // Indices into DrawList::Lines() visible to the camera.
    std::vector<std::uint32_t> lines;
    void Clear() {
        order.clear();
        batches.clear();
        lines.clear();
    }
};

enum class PlanPass {
    Color,  // everything the camera sees
    Shadow, // only the opaque and cutout items that cast shadows
};

// Picks the items whose layer is in `mask` and orders them for drawing:
// by render queue; within opaque queues by shader, material and mesh, so equal
// pairs fall into one batch; within transparent queues by sorting order and then
// back to front from the camera, merging neighbours that share mesh and
// material. Items whose mesh has no triangles are left out. Equal
// keys keep the order they were added in, so the plan does not change from
// run to run. A batch holds at most `maxInstances` items.
void PlanBatches(const DrawList& list, LayerMask mask, const glm::vec3& cameraPosition, PlanPass pass,
                 BatchPlan& out, std::uint32_t maxInstances = 1024);

// Indices into DrawList::Particles() whose layer is in `mask`, in draw order:
// by sorting order, then far to near from the camera; ties keep their order.
void PlanParticles(const DrawList& list, LayerMask mask, const glm::vec3& cameraPosition,
                   std::vector<std::uint32_t>& out);

} // namespace Tolvane::Engine::Render
