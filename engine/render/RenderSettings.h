#pragma once

// Scene-wide render settings: the sun, the three-colour ambient gradient,
// fog, sky, shadows and glow. The environment code writes them; the renderer
// reads them every camera.

#include <glm/glm.hpp>
#include <vector>

namespace Tolvane::Engine::Render {

class Material;

struct DirectionalLight {
    bool enabled = true;
    // The direction the light travels, from the sun into the scene.
    glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.55f));
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
};

// Up to four are used; light falls off smoothly to zero at `range`.
struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 5.0f;
};

// Ambient light by normal: `sky` for faces looking up, `equator` sideways,
// `ground` down, blended in between.
struct AmbientSettings {
    glm::vec3 sky{0.52f, 0.58f, 0.68f};
    glm::vec3 equator{0.40f, 0.42f, 0.45f};
    glm::vec3 ground{0.25f, 0.23f, 0.22f};
    float intensity = 1.0f;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::Linear;
    glm::vec3 color{0.7f, 0.8f, 0.9f};
    float start = 15.0f; // linear
    float end = 60.0f;   // linear
    float density = 0.03f;
};

struct ShadowSettings {
    bool enabled = false;
    float strength = 0.75f; // 0 = no darkening, 1 = only ambient in shadow
    int resolution = 2048;
    float depthBias = 0.002f;
};

struct GlowSettings {
    bool enabled = false;
    // Lit colour brighter than this glows; emissive colour always glows.
    float threshold = 0.95f;
    float intensity = 1.0f;
    // Width of the blur, in nine-texel Gaussian passes at quarter resolution
    // (1 to 8); more is wider. The renderer reaches that width in as few
    // passes as it can.
    int iterations = 2;
};

struct RenderSettings {
    DirectionalLight sun;
    std::vector<PointLight> pointLights;
    AmbientSettings ambient;
    FogSettings fog;
    // A ShaderKind::Skybox material; cameras that clear to the sky draw it.
    const Material* skybox = nullptr;
    ShadowSettings shadows;
    GlowSettings glow;
};

} // namespace Tolvane::Engine::Render
