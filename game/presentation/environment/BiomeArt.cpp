// The biome decorations' art, made in code: caustic light frames for the sea floor, light patterns
// for the cave lights, soft clouds, and the flat and cone meshes they are drawn on.

#include "engine/core/Random.h"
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

// A square texture of `value` (0..1) over (u, v). Drawn additively the colour is scaled by the value
// (light adds where the value is); for blending over the scene it stays whole and the value is the
// alpha.
std::shared_ptr<Texture> Painted(int size, const std::function<float(float, float)>& value, glm::vec3 colour,
                                 bool additive = true) {
    // Pixels are stored row by row, so (x, y) lands at y * size + x; `size` must be positive.
    std::vector<Rgba8> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples run from 0 to (size - 1) / size, so the last of 64 columns sits at 0.984 and
            // not at 1. A pattern that repeats at 1 therefore has no doubled column at the seam.
            const float v = std::clamp(value(static_cast<float>(x) / static_cast<float>(size),
                                             static_cast<float>(y) / static_cast<float>(size)),
                                       0.0f, 1.0f);
            // With v = 0.5, an additive texture stores half the colour and a blended one the full
            // colour; both store alpha 127.
            const float scale = additive ? v : 1.0f;
            // Just `value` is clamped above. The colour's own channels must stay within 0..1, or
            // the conversion to a byte goes out of range.
            pixels[static_cast<size_t>(y * size + x)] = {static_cast<std::uint8_t>(colour.r * scale * 255.0f),
                                                         static_cast<std::uint8_t>(colour.g * scale * 255.0f),
                                                         static_cast<std::uint8_t>(colour.b * scale * 255.0f),
                                                         static_cast<std::uint8_t>(v * 255.0f)};
        }
    }
    auto texture = std::make_shared<Texture>(size, size, std::move(pixels));
    texture->SetFilter(Engine::Render::FilterMode::Bilinear);
    return texture;
}

// The web of bright lines that light makes through moving water: the edges between cells around
// drifting points (distance to the nearest point against the second nearest), tiling both ways.
std::vector<std::shared_ptr<Texture>> CausticFrames() {
    constexpr int kPoints = 7;
    glm::vec2 centres[kPoints];
    float radii[kPoints];
    // A fixed seed keeps the web the same from one run to the next.
    Engine::Random random(0xCA057u);
    for (int i = 0; i < kPoints; ++i) {
        centres[i] = {random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f)};
        radii[i] = random.Range(0.03f, 0.08f);
    }
    std::vector<std::shared_ptr<Texture>> frames;
    for (int f = 0; f < 12; ++f) {
        // Twelve frames share one full turn, so frame 3 is a quarter turn in and the step after
        // frame 11 lands back on frame 0. That closes the loop without a jump.
        const float phase = static_cast<float>(f) / 12.0f * kTau;
        std::vector<glm::vec2> points;
        for (int i = 0; i < kPoints; ++i) {
            // Each point starts 1.7 radians after the one before it, so the points don't circle in
            // step and the web changes shape instead of sliding as a whole.
            const float turn = phase + static_cast<float>(i) * 1.7f;
            points.push_back(centres[i] + radii[i] * glm::vec2(std::cos(turn), std::sin(turn)));
        }
        frames.push_back(Painted(
            64,
            [points](float u, float v) {
                float nearest = 9.0f;
                float second = 9.0f;
                for (const glm::vec2& p : points) {
                    // The nine shifted copies of each point let distances reach across the border,
                    // which makes the texture tile. A point at u = 0.95 is 0.07 away from u = 0.02
                    // through its copy at -0.05. They also cover points whose circling takes them
                    // just outside the square.
                    for (int ox = -1; ox <= 1; ++ox) {
                        for (int oy = -1; oy <= 1; ++oy) {
                            const float distance =
                                glm::length(glm::vec2(u, v) -
                                            (p + glm::vec2(static_cast<float>(ox), static_cast<float>(oy))));
                            // The old nearest has to move down to second before it is overwritten,
                            // or the gap between the two would be lost.
                            if (distance < nearest) {
                                second = nearest;
                                nearest = distance;
                            } else if (distance < second) {
                                second = distance;
                            }
                        }
                    }
                }
                // The line is brightest where two points are equally far and gone once the gap
                // reaches 1/7, about 0.14. Cubing thins it: a gap of 0.05 gives 0.65, which
                // becomes 0.27 and then about 0.21 after the 0.75 scale.
                const float edge = std::clamp(1.0f - (second - nearest) * 7.0f, 0.0f, 1.0f);
                return edge * edge * edge * 0.75f;
            },
            {0.62f, 0.96f, 1.0f}));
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
                                      // The pool reaches zero at 1 / 2.1, about 0.476 from the
                                      // centre, just inside the texture's edge at 0.5. The quad it
                                      // is drawn on therefore shows no border.
                                      const float pool =
                                          std::clamp(1.0f - std::sqrt(du * du + dv * dv) * 2.1f, 0.0f, 1.0f);
                                      // The bars dim the light to between 0.5 and 1 and so never
                                      // cut it off. k sets their number and slant: k = 0 gives
                                      // three upright bars across u, k = 2 gives five that lean
                                      // with v.
                                      const float bars =
                                          0.75f + 0.25f * std::cos((u * (3.0f + k) + v * k * 0.7f) * kTau);
                                      // This is pool to the power 1.5, a softer fall towards the
                                      // rim: 0.25 becomes 0.125.
                                      return std::sqrt(pool) * pool * bars;
                                  },
                                  {1.0f, 0.86f, 0.58f}));
    }
    return cookies;
}

// Soft puffs with clear sky between them, tiling both ways so the layer can scroll.
std::shared_ptr<Texture> CloudTexture() {
    constexpr int kPuffs = 14;
    std::vector<glm::vec3> puffs;
    Engine::Random random(0xC10D5u);
    for (int i = 0; i < kPuffs; ++i) {
        puffs.push_back({random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(0.05f, 0.11f)});
    }
    return Painted(
        128,
        [puffs](float u, float v) {
            float density = 0.0f;
            for (const glm::vec3& p : puffs) {
                for (int ox = -1; ox <= 1; ++ox) {
                    for (int oy = -1; oy <= 1; ++oy) {
                        const float du = u - p.x - static_cast<float>(ox);
                        const float dv = v - p.y - static_cast<float>(oy);
                        // Each puff adds a bell curve that is 1 at its centre and 0.37 at its
                        // radius p.z. Overlapping puffs sum and merge into larger clouds, and the
                        // shifted copies carry them over the border.
                        density += std::exp(-(du * du + dv * dv) / (p.z * p.z));
                    }
                }
            }
            // A soft but definite edge: thin density is clear sky.
            const float t = std::clamp((density - 0.35f) / 0.5f, 0.0f, 1.0f);
            // Smoothstep flattens both ends of the ramp. A density of 0.6 gives t = 0.5 and an
            // alpha of 0.45; the 0.9 factor keeps even the thickest cloud slightly see-through.
            return t * t * (3.0f - 2.0f * t) * 0.9f;
        },
        {1.0f, 1.0f, 1.0f}, false);
}

// A square of `cells` × `cells` whose vertex alpha falls to nothing at its rim, so the layer has
// no visible edge.
std::shared_ptr<const Engine::Render::Mesh> FadingSheet(const std::string& name, float half, int cells) {
    auto mesh = std::make_shared<Engine::Render::Mesh>(name);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Both loops include the far edge, so six cells a side make 7 × 7 = 49 vertices. `cells` must
    // be at least 1, because it divides below.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            positions.push_back({(u * 2.0f - 1.0f) * half, 0.0f, (v * 2.0f - 1.0f) * half});
            normals.push_back({0, 1, 0});
            // r is 1 at the middle of each side and is capped there for the corners, so the whole
            // rim gets alpha 0. An even cell count puts a vertex at the exact centre, where alpha
            // is 1.
            const float r = std::min(glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f, 1.0f);
            colours.push_back({1, 1, 1, std::clamp(1.0f - r * r, 0.0f, 1.0f)});
            uvs.push_back({u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // `a` is the cell's corner with the lowest x and z, and a + row is the vertex one step
            // along z. With six cells, z = 1 and x = 2 give a = 9 and the triangles 9, 16, 17 and
            // 9, 17, 10.
            const std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colours));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

std::shared_ptr<const Engine::Render::Mesh> FlatQuad(const std::string& name, float half) {
    auto mesh = std::make_shared<Engine::Render::Mesh>(name);
    // The corners run in the same winding as the cells of FadingSheet. There is no vertex alpha
    // here; the fade comes from the cookie texture, which is dark at its border.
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
    // The ring's first pair is repeated at the end, giving 17 pairs and 34 vertices, so the last
    // side can use b + 3 = 33 without wrapping its indices.
    for (int i = 0; i <= kSides; ++i) {
        const float a = static_cast<float>(i) / kSides * kTau;
        const glm::vec3 ring{std::cos(a) * radius, 0.0f, std::sin(a) * radius};
        positions.push_back({0.0f, height, 0.0f});
        positions.push_back(ring);
        normals.push_back(glm::normalize(ring + glm::vec3(0, 0.01f, 0)));
        normals.push_back(glm::normalize(ring + glm::vec3(0, 0.01f, 0)));
        // Drawn additively, the black ring adds no light, so the beam fades out on its way to the
        // floor.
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

// Unlit keeps the scene's lights from shading these layers, and with culling off they show from
// both sides, such as the cone from within.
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
    // Shadows start off for each piece made here; Clouds::Start turns them on again for the cloud
    // layer.
    renderer.CastShadows = false;
    renderer.ReceiveShadows = false;
    return renderer;
}

void BuildCaustics(Engine::SceneObject& root, Engine::Container&) {
    // Static, so the painting happens on the first build and later builds share the result. The
    // twelve frames take about three million distance tests: 64 × 64 pixels, 7 points and 9 copies
    // each.
    static const auto frames = CausticFrames();
    // A one-unit square, stretched over the level when placed.
    static const auto quad = FadingSheet("CausticsSheet", 0.5f, 6);
    // Laid just over the top blocks: the light plays over the level as if under shallow water.
    auto material = Glow("Caustics", Engine::Render::BlendMode::Additive);
    material->SetMainTexture(frames.front());
    material->SetTextureScale(Engine::Render::ShaderProperty::MainTex, {1.2f, 1.2f});
    AddRenderer(root, quad, material);
    auto& projector = root.AddComponent<Environment::CausticsProjector>();
    // The projector holds the same material as the renderer, so the frames it sets show on the
    // sheet. The frame list must be filled before Start, which begins no animation for an empty
    // one.
    projector.m_causticsMaterial = material;
    projector.m_causticsTextureList = frames;
    // Twelve frames at 0.09 seconds make a loop of 1.08 seconds.
    projector.m_frameDelay = 0.09f;
}

void BuildCaveLight(Engine::SceneObject& root, Engine::Container&) {
    static const auto cookies = CaveCookies();
    static const auto cone = LightCone(7.0f, 2.4f);
    // The quad is 5.2 wide, so the painted pool ends about 2.48 from the centre, just past the
    // cone's 2.4 radius.
    static const auto floor = FlatQuad("CaveLightFloor", 2.6f);
    Engine::SceneObject& beam = root.GetScene().CreateObject("Beam", &root);
    AddRenderer(beam, cone, Glow("CaveBeam", Engine::Render::BlendMode::Additive));
    Engine::SceneObject& decal = root.GetScene().CreateObject("Pool", &root);
    // Raised a little to keep the pool from sharing a plane with the surface below and flickering.
    decal.GetTransform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    auto material = Glow("CavePool", Engine::Render::BlendMode::Additive);
    material->SetMainTexture(cookies.front());
    auto& pool = AddRenderer(decal, floor, material);
    auto& light = root.AddComponent<Environment::CavesSpotlight>();
    light.m_cookieList = cookies;
    // The floor pool is handed over, not the beam, so the random cookie and the material copy in
    // CavesSpotlight::Start leave the beam alone.
    light.m_light = &pool;
}

void BuildClouds(Engine::SceneObject& root, Engine::Container&) {
    static const auto texture = CloudTexture();
    static const auto sheet = FadingSheet("CloudsSheet", 16.0f, 8);
    auto material = Glow("Clouds", Engine::Render::BlendMode::Transparent);
    material->SetMainTexture(texture);
    material->SetTextureScale(Engine::Render::ShaderProperty::MainTex, {2.5f, 2.5f});
    auto& renderer = AddRenderer(root, sheet, material);
    auto& clouds = root.AddComponent<Environment::Clouds>();
    // At 0.02 repeats a second the layer takes 50 seconds to come round.
    clouds.m_scrollSpeed = 0.02f;
    clouds.m_spriteRenderer = &renderer;
}

// `lift` goes into GlobalPosition, which PlaceBiomeEffects adds to the grid point when
// UseGridPosition is set. Row and column keep their default of 50 percent, the middle of the
// level.
Environment::BiomeEffect Effect(Engine::Container::TemplateBuilder builder, int platform, float lift,
                                bool fit = false) {
    Environment::BiomeEffect effect;
    effect.FitToGrid = fit;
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
    add(Enums::BiomeType::Plains, {Effect(BuildClouds, 0, -7.0f)});
    add(Enums::BiomeType::Desert, {Effect(BuildClouds, 0, -8.0f)});
    add(Enums::BiomeType::Snow, {Effect(BuildClouds, 0, -5.0f)});
    // The caustics sheet is one unit wide and needs the fit to cover the level; the clouds and
    // cave light are built at their final size. Nether has no entry, so PlaceBiomeEffects returns
    // an empty list for it.
    add(Enums::BiomeType::Ocean, {Effect(BuildCaustics, 1, 0.03f, true)});
    add(Enums::BiomeType::Caves, {Effect(BuildCaveLight, 1, 0.02f)});
    return config;
}

} // namespace Tolvane::Scripts::Configs
