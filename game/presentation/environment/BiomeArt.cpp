// The biome decorations' art, made in code: caustic light frames for the sea floor, light patterns
// for the cave lights, soft clouds, and the flat and cone meshes they are drawn on.

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "game/presentation/environment/EnvironmentController.h"

#include <cmath>

namespace Tolvane::Scripts::Configs {

namespace {

using Engine::Render::Material;
using Engine::Render::Rgba8;
using Engine::Render::Texture;

constexpr float kTau = 6.2831853f;

std::shared_ptr<Texture> Painted(int size, const std::function<float(float, float)>& value,
                                 glm::vec3 colour) {
    std::vector<Rgba8> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float v =
                std::clamp(value(static_cast<float>(x) / size, static_cast<float>(y) / size), 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * size + x)] = {static_cast<std::uint8_t>(colour.r * v * 255.0f),
                                                         static_cast<std::uint8_t>(colour.g * v * 255.0f),
                                                         static_cast<std::uint8_t>(colour.b * v * 255.0f),
                                                         static_cast<std::uint8_t>(v * 255.0f)};
        }
    }
    auto texture = std::make_shared<Texture>(size, size, std::move(pixels));
    texture->SetFilter(Engine::Render::FilterMode::Bilinear);
    return texture;
}

// Bright threads where interfering waves meet, fading to the edge of the patch.
std::vector<std::shared_ptr<Texture>> CausticFrames() {
    std::vector<std::shared_ptr<Texture>> frames;
    for (int f = 0; f < 12; ++f) {
        const float phase = static_cast<float>(f) / 12.0f * kTau;
        frames.push_back(Painted(64,
                                 [phase](float u, float v) {
                                     float w =
                                         std::sin((u * 5.0f + std::sin(v * 4.0f + phase)) * kTau * 0.5f) +
                                         std::sin((v * 5.0f + std::cos(u * 3.0f - phase)) * kTau * 0.5f) +
                                         std::sin(((u + v) * 4.0f + phase) * kTau * 0.25f);
                                     const float line = std::pow(1.0f - std::abs(w) / 3.0f, 6.0f);
                                     const float du = u - 0.5f;
                                     const float dv = v - 0.5f;
                                     const float edge =
                                         std::clamp(1.0f - std::sqrt(du * du + dv * dv) * 2.0f, 0.0f, 1.0f);
                                     return line * edge * 1.4f;
                                 },
                                 {0.55f, 0.95f, 1.0f}));
    }
    return frames;
}

// A pool of light with a few dark bars (a crack or a grate above).
std::vector<std::shared_ptr<Texture>> CaveCookies() {
    std::vector<std::shared_ptr<Texture>> cookies;
    for (int k = 0; k < 3; ++k) {
        cookies.push_back(Painted(64,
                                  [k](float u, float v) {
                                      const float du = u - 0.5f;
                                      const float dv = v - 0.5f;
                                      const float pool =
                                          std::clamp(1.0f - std::sqrt(du * du + dv * dv) * 2.1f, 0.0f, 1.0f);
                                      const float bars =
                                          0.65f + 0.35f * std::cos((u * (3.0f + k) + v * k * 0.7f) * kTau);
                                      return pool * pool * bars;
                                  },
                                  {1.0f, 0.86f, 0.58f}));
    }
    return cookies;
}

std::shared_ptr<Texture> CloudTexture() {
    return Painted(128,
                   [](float u, float v) {
                       float density = 0.0f;
                       // A few soft puffs, repeating vertically so the texture can scroll.
                       const float puffs[6][3] = {{0.2f, 0.1f, 0.14f},   {0.5f, 0.3f, 0.18f},
                                                  {0.8f, 0.55f, 0.12f},  {0.35f, 0.7f, 0.16f},
                                                  {0.65f, 0.85f, 0.13f}, {0.1f, 0.5f, 0.10f}};
                       for (const auto& p : puffs) {
                           for (float wrap : {-1.0f, 0.0f, 1.0f}) {
                               const float du = u - p[0];
                               const float dv = v - p[1] - wrap;
                               density += std::exp(-(du * du + dv * dv) / (p[2] * p[2]));
                           }
                       }
                       const float edge = std::clamp(std::min(u, 1.0f - u) * 6.0f, 0.0f, 1.0f);
                       return std::clamp(density, 0.0f, 1.0f) * 0.85f * edge;
                   },
                   {1.0f, 1.0f, 1.0f});
}

std::shared_ptr<const Engine::Render::Mesh> FlatQuad(const std::string& name, float half) {
    auto mesh = std::make_shared<Engine::Render::Mesh>(name);
    mesh->SetPositions({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}});
    mesh->SetNormals(std::vector<glm::vec3>(4, {0, 1, 0}));
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// An open cone from a point above down to a ring on the floor, brighter at the top.
std::shared_ptr<const Engine::Render::Mesh> LightCone(float height, float radius) {
    auto mesh = std::make_shared<Engine::Render::Mesh>("CaveLightCone");
    constexpr int kSides = 16;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kSides; ++i) {
        const float a = static_cast<float>(i) / kSides * kTau;
        const glm::vec3 ring{std::cos(a) * radius, 0.0f, std::sin(a) * radius};
        positions.push_back({0.0f, height, 0.0f});
        positions.push_back(ring);
        normals.push_back(glm::normalize(ring + glm::vec3(0, 0.01f, 0)));
        normals.push_back(glm::normalize(ring + glm::vec3(0, 0.01f, 0)));
        colours.push_back({0.55f, 0.48f, 0.34f, 1.0f});
        colours.push_back({0.0f, 0.0f, 0.0f, 1.0f});
        uvs.push_back({0.5f, 0.5f});
        uvs.push_back({0.5f, 0.5f});
    }
    for (int i = 0; i < kSides; ++i) {
        const auto b = static_cast<std::uint32_t>(i * 2);
        indices.insert(indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colours));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

std::shared_ptr<Material> Glow(const std::string& name, Engine::Render::BlendMode blend) {
    auto material = std::make_shared<Material>(Engine::Render::ShaderKind::Unlit, name);
    material->SetBlend(blend);
    material->SetCull(Engine::Render::CullMode::Off);
    return material;
}

Engine::MeshRenderer& AddRenderer(Engine::SceneObject& object,
                                  std::shared_ptr<const Engine::Render::Mesh> mesh,
                                  std::shared_ptr<Material> material) {
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.Mesh = std::move(mesh);
    renderer.Material = std::move(material);
    renderer.CastShadows = false;
    renderer.ReceiveShadows = false;
    return renderer;
}

void BuildCaustics(Engine::SceneObject& root, Engine::Container&) {
    static const auto frames = CausticFrames();
    static const auto quad = FlatQuad("CausticsQuad", 4.0f);
    // Laid just over the top blocks: the light plays over the level as if under shallow water.
    auto material = Glow("Caustics", Engine::Render::BlendMode::Additive);
    material->SetMainTexture(frames.front());
    material->SetTextureScale(Engine::Render::ShaderProperty::MainTex, {2.0f, 2.0f});
    AddRenderer(root, quad, material);
    auto& projector = root.AddComponent<Environment::CausticsProjector>();
    projector.m_causticsMaterial = material;
    projector.m_causticsTextureList = frames;
    projector.m_frameDelay = 0.09f;
}

void BuildCaveLight(Engine::SceneObject& root, Engine::Container&) {
    static const auto cookies = CaveCookies();
    static const auto cone = LightCone(7.0f, 2.4f);
    static const auto floor = FlatQuad("CaveLightFloor", 2.6f);
    Engine::SceneObject& beam = root.GetScene().CreateObject("Beam", &root);
    AddRenderer(beam, cone, Glow("CaveBeam", Engine::Render::BlendMode::Additive));
    Engine::SceneObject& decal = root.GetScene().CreateObject("Pool", &root);
    decal.GetTransform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    auto material = Glow("CavePool", Engine::Render::BlendMode::Additive);
    material->SetMainTexture(cookies.front());
    auto& pool = AddRenderer(decal, floor, material);
    auto& light = root.AddComponent<Environment::CavesSpotlight>();
    light.m_cookieList = cookies;
    light.m_light = &pool;
}

void BuildClouds(Engine::SceneObject& root, Engine::Container&) {
    static const auto texture = CloudTexture();
    static const auto quad = FlatQuad("CloudsQuad", 14.0f);
    auto material = Glow("Clouds", Engine::Render::BlendMode::Transparent);
    material->SetMainTexture(texture);
    material->SetColor(Engine::Render::ShaderProperty::Color, {1.0f, 1.0f, 1.0f, 0.8f});
    auto& renderer = AddRenderer(root, quad, material);
    auto& clouds = root.AddComponent<Environment::Clouds>();
    clouds.m_scrollSpeed = 0.02f;
    clouds.m_spriteRenderer = &renderer;
}

Environment::BiomeEffect Effect(Engine::Container::TemplateBuilder builder, int platform, float lift) {
    Environment::BiomeEffect effect;
    effect.Template = std::move(builder);
    effect.UseGridPosition = true;
    effect.Platform = platform;
    effect.GlobalPosition = {0.0f, lift, 0.0f};
    return effect;
}

} // namespace

std::unique_ptr<BiomeEffectsConfig> MakeBiomeEffectsConfig() {
    auto config = std::make_unique<BiomeEffectsConfig>();
    auto add = [&config](Enums::BiomeType biome, std::vector<Environment::BiomeEffect> effects) {
        config->m_biomeEffectsList.push_back({biome, std::move(effects)});
    };
    // Clouds drift below the floating level in the open-air biomes.
    add(Enums::BiomeType::Plains, {Effect(BuildClouds, 0, -6.0f)});
    add(Enums::BiomeType::Desert, {Effect(BuildClouds, 0, -7.0f)});
    add(Enums::BiomeType::Snow, {Effect(BuildClouds, 0, -5.0f)});
    add(Enums::BiomeType::Ocean, {Effect(BuildCaustics, 0, 0.03f)});
    add(Enums::BiomeType::Caves, {Effect(BuildCaveLight, 0, 0.02f)});
    return config;
}

} // namespace Tolvane::Scripts::Configs
