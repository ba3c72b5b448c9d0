#pragma once

// The textures and materials of the particle effects: soft dots, chips,
// four-point stars and rings, drawn by code and shared by every effect.

#include "engine/render/Material.h"

#include <memory>

namespace Tolvane::Scripts::Particles {

class ParticleLooks {
public:
    ParticleLooks();

    // Soft round puff, alpha blended (dust, bubbles' haze, wind streaks).
    const std::shared_ptr<Engine::Render::Material>& Dust() const { return m_dust; }
    // Square chip with a lit edge, alpha blended (shards, confetti).
    const std::shared_ptr<Engine::Render::Material>& Chip() const { return m_chip; }
    // Four-point star, added onto the scene (glitter, fireworks).
    const std::shared_ptr<Engine::Render::Material>& Star() const { return m_star; }
    // Soft dot added onto the scene (sparks, glows).
    const std::shared_ptr<Engine::Render::Material>& Glow() const { return m_glow; }
    // Thin ring, alpha blended (bubbles).
    const std::shared_ptr<Engine::Render::Material>& Ring() const { return m_ring; }

private:
    std::shared_ptr<Engine::Render::Material> m_dust;
    std::shared_ptr<Engine::Render::Material> m_chip;
    std::shared_ptr<Engine::Render::Material> m_star;
    std::shared_ptr<Engine::Render::Material> m_glow;
    std::shared_ptr<Engine::Render::Material> m_ring;
};

} // namespace Tolvane::Scripts::Particles
