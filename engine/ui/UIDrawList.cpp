/*
 * Gathers triangles into shared vertex and index arrays, cut into commands that each cover one run
 * of indices with one state. Call SetState before adding geometry, which goes to the last command.
 */
#include "engine/ui/UIDrawList.h"

namespace Tolvane::Engine::UI {

void UIDrawList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    // Makes the next SetState open a command even if its state equals the one kept from before.
    m_stateOpen = false;
}

void UIDrawList::SetState(const UIDrawState& state) {
    if (m_stateOpen && state == m_state) {
        return;
    }
    m_state = state;
    m_stateOpen = true;
    if (!m_commands.empty() && m_commands.back().state == state) {
        return;
    }
    // The last command has drawn nothing, so it takes the new state; its first index still holds
    // because no indices were added since.
    if (!m_commands.empty() && m_commands.back().indexCount == 0) {
        m_commands.back().state = state;
        return;
    }
    m_commands.push_back({state, static_cast<std::uint32_t>(m_indices.size()), 0});
}

UIDrawCommand& UIDrawList::Current() {
    if (m_commands.empty()) {
        m_commands.push_back({m_state, static_cast<std::uint32_t>(m_indices.size()), 0});
    }
    return m_commands.back();
}

void UIDrawList::AddQuad(const UIDrawVertex& v0, const UIDrawVertex& v1, const UIDrawVertex& v2,
                         const UIDrawVertex& v3) {
    UIDrawCommand& command = Current();
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.push_back(v0);
    m_vertices.push_back(v1);
    m_vertices.push_back(v2);
    m_vertices.push_back(v3);
    // Two triangles share the v0 to v2 diagonal: with base 4 they are 4, 5, 6 and 4, 6, 7.
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    m_indices.insert(m_indices.end(), quad, quad + 6);
    command.indexCount += 6;
}

void UIDrawList::AddTriangles(const UIDrawVertex* vertices, std::size_t vertexCount,
                              const std::uint32_t* indices, std::size_t indexCount) {
    UIDrawCommand& command = Current();
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) {
        // Incoming indices count from 0 within this batch, so they are shifted past the vertices
        // already stored.
        m_indices.push_back(base + indices[i]);
    }
    command.indexCount += static_cast<std::uint32_t>(indexCount);
}

} // namespace Tolvane::Engine::UI
