#pragma once

// Small value types shared by every part of the renderer: layer masks, colours,
// axis-aligned bounds, and the handle a backend hangs on a resource.

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

namespace Tolvane::Engine::Render {

// A set of render layers, one bit per layer index 0..31. Cameras render the
// items whose layer bit is in their culling mask.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0u;

// The mask bit of one layer index; layers outside 0..31 have no bit.
constexpr LayerMask LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (LayerMask{1} << static_cast<unsigned>(layer)) : kNoLayers;
}
constexpr bool LayerVisible(LayerMask mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

// 8-bit RGBA pixel.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Colours are linear RGBA floats in glm::vec4 throughout the renderer.
// From 0xRRGGBBAA.
constexpr glm::vec4 ColorFromHex(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFFu) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xFFu) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFFu) / 255.0f, static_cast<float>(rgba & 0xFFu) / 255.0f};
}
constexpr Rgba8 Rgba8FromHex(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xFFu), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
            static_cast<std::uint8_t>(rgb & 0xFFu), alpha};
}

// Axis-aligned box. An empty box (min > max) grows to the first point added.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool Empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (!b.Empty()) {
            Encapsulate(b.min);
            Encapsulate(b.max);
        }
    }
    // The box around this box's eight corners after a transform.
    Bounds Transformed(const glm::mat4& m) const;
};

// A backend's handle on the GPU copy of a resource (mesh, texture, render
// texture). The resource owns it, so destroying the resource frees the GPU
// objects; `owner` identifies the backend instance that made it, so a
// resource drawn by a new renderer is uploaded again instead of reusing a
// dead context's names.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    const void* owner = nullptr;
    std::uint64_t version = 0;
};

} // namespace Tolvane::Engine::Render
