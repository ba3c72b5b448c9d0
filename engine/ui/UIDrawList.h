#pragma once

// The flat, sorted list of what the UI draws in one frame: coloured and
// textured triangles in window pixels (origin bottom-left, y up), grouped
// into commands that share a texture, a shader and a clip rectangle. The GL
// renderer draws it after the 3D pass; headless runs build it too (tests read it).

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/UITypes.h"

#include <cstdint>
#include <vector>

namespace Tolvane::Engine::UI {

enum class UIShader : std::uint8_t {
    // Texture × vertex colour.
    Default,
    // Texture × vertex colour, with a circular hole cut out (a soft edge):
    // params = (centre x, centre y, radius, edge softness) in pixels.
    CircleHole,
};

struct UIDrawVertex {
    Vector2 position;
    Vector2 uv;
    Render::Rgba8 color;
};

// What a run of triangles is drawn with.
struct UIDrawState {
    const Render::Texture* texture = nullptr; // none: plain colour
    UIShader shader = UIShader::Default;
    Vector4 params{0.0f};
    bool clip = false;
    Rect clipRect; // pixels

    friend bool operator==(const UIDrawState&, const UIDrawState&) = default;
};

struct UIDrawCommand {
    UIDrawState state;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UIDrawList {
public:
    void Clear();

    // Starts a run with this state (merged with the previous run when equal).
    void SetState(const UIDrawState& state);
    // A quad from four corners (lower-left, upper-left, upper-right, lower-right).
    void AddQuad(const UIDrawVertex& v0, const UIDrawVertex& v1, const UIDrawVertex& v2,
                 const UIDrawVertex& v3);
    // Vertices and triangle indices into them.
    void AddTriangles(const UIDrawVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                      std::size_t indexCount);

    const std::vector<UIDrawVertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    const std::vector<UIDrawCommand>& Commands() const { return m_commands; }
    std::size_t QuadCount() const { return m_indices.size() / 6; }

private:
    UIDrawCommand& Current();

    std::vector<UIDrawVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<UIDrawCommand> m_commands;
    UIDrawState m_state;
    bool m_stateOpen = false;
};

inline Render::Rgba8 ToRgba8(const Color& c) {
    auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

} // namespace Tolvane::Engine::UI
