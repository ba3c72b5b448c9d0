/*
 * Draws the particle textures pixel by pixel and wraps them in unlit materials. The constructor
 * describes the dot, star and ring as alpha functions over a square from -1 to 1, which
 * AlphaTexture samples, while the chip has its own painter because its shading is in the colour.
 * Dust and glow share one texture and differ in blend mode.
 */
#include "game/presentation/particles/ParticleLooks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace Tolvane::Scripts::Particles {

namespace {

using Engine::Render::BlendMode;
using Engine::Render::Material;
using Engine::Render::Rgba8;
using Engine::Render::ShaderKind;
using Engine::Render::Texture;

constexpr int kSize = 32;

// A white texture whose alpha is `alpha(x, y)` over -1..1 across the square.
std::shared_ptr<Texture> AlphaTexture(const std::string& name,
                                      const std::function<float(float, float)>& alpha) {
    std::vector<Rgba8> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at pixel centres, so the range is symmetric: x 0 gives -0.96875 and x 31
            // gives 0.96875.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // The shapes may exceed 1, as the star does in its middle, and would overflow the byte
            // without this clamp.
            const float a = std::clamp(alpha(u, v), 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y * kSize + x)] = {
                255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))};
        }
    }
    auto texture = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
    texture->SetName(name);
    texture->SetFilter(Engine::Render::FilterMode::Bilinear);
    texture->SetWrap(Engine::Render::WrapMode::Clamp);
    return texture;
}

// The chip keeps its colour but darkens towards one corner, so a tumbling
// shard catches the light.
std::shared_ptr<Texture> ChipTexture() {
    std::vector<Rgba8> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Leaves a clear border of 4 pixels around a 24 × 24 chip.
            const bool inside = x >= 4 && x < kSize - 4 && y >= 4 && y < kSize - 4;
            const bool edge = inside && (x < 7 || y >= kSize - 7);
            // The left and bottom-row strips, 3 pixels wide, are full white. The rest runs from
            // about 0.81 at x 27, y 4 to about 0.95 at x 7, y 24.
            const float shade = edge ? 1.0f : 0.78f + 0.22f * static_cast<float>(kSize - x + y) / (2 * kSize);
            const auto c = static_cast<std::uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
            pixels[static_cast<std::size_t>(y * kSize + x)] = {c, c, c,
                                                               static_cast<std::uint8_t>(inside ? 255 : 0)};
        }
    }
    auto texture = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
    texture->SetName("ParticleChip");
    texture->SetWrap(Engine::Render::WrapMode::Clamp);
    return texture;
}

std::shared_ptr<Material> MakeMaterial(const std::string& name, std::shared_ptr<const Texture> texture,
                                       BlendMode blend) {
    auto material = std::make_shared<Material>(ShaderKind::Unlit, name);
    material->SetMainTexture(std::move(texture));
    material->SetBlend(blend);
    // Quads stay visible from both sides.
    material->SetCull(Engine::Render::CullMode::Off);
    return material;
}

} // namespace

ParticleLooks::ParticleLooks() {
    // Alpha reaches 0 at distance 1, so the corners are clear. The exponent pulls the falloff
    // inward: halfway out, alpha is about 0.33 rather than 0.5.
    const auto soft = [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        return std::pow(std::max(0.0f, 1.0f - d), 1.6f);
    };
    const auto star = [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        // A bright core and two thin crossing rays.
        const float core = std::pow(std::max(0.0f, 1.0f - d * 2.2f), 1.5f);
        // Each ray is 1/9 wide to either side of its axis and thins out to nothing at the
        // texture's border.
        const float rays = std::max(std::max(0.0f, 1.0f - std::abs(u) * 9.0f) * (1.0f - std::abs(v)),
                                    std::max(0.0f, 1.0f - std::abs(v) * 9.0f) * (1.0f - std::abs(u)));
        return core + rays;
    };
    const auto ring = [](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        // Peaks at radius 0.75 and reaches 0 at 0.6 and 0.9. Farther in it goes negative, which is
        // why it is floored at 0 before the highlight and the faint inner film are added.
        const float band = 1.0f - std::abs(d - 0.75f) / 0.15f;
        const float shine = (u < -0.2f && v > 0.2f && d < 0.6f) ? 0.35f : 0.0f;
        return std::max(band, 0.0f) + shine + 0.12f * (d < 0.75f ? 1.0f : 0.0f);
    };
    m_dust = MakeMaterial("ParticleDust", AlphaTexture("ParticleDot", soft), BlendMode::Transparent);
    // Takes its texture from m_dust, so m_dust has to be made first.
    m_glow = MakeMaterial("ParticleGlow", m_dust->GetTexture(Engine::Render::ShaderProperty::MainTex),
                          BlendMode::Additive);
    m_star = MakeMaterial("ParticleStar", AlphaTexture("ParticleStar", star), BlendMode::Additive);
    m_ring = MakeMaterial("ParticleRing", AlphaTexture("ParticleRing", ring), BlendMode::Transparent);
    m_chip = MakeMaterial("ParticleChip", ChipTexture(), BlendMode::Transparent);
}

} // namespace Tolvane::Scripts::Particles
