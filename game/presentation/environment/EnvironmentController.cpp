/*
 * Holds the look of each biome as tables and applies it to the scene. SetEnvironmentPreset looks a
 * biome up and pushes its sky, ambient light, fog, sun and colour grade into the scene's shared
 * render settings and the camera's image effect. PlaceBiomeEffects builds the biome's decorations
 * from their templates around a level's bounds. The components at the end then animate those
 * pieces: Start prepares what each piece needs, and a routine or Update moves textures on the
 * materials from there. Missing settings, camera or decorations are passed over quietly, while a
 * missing preset throws.
 */
#include "game/presentation/environment/EnvironmentController.h"

#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "game/frame/LogController.h"
#include "game/presentation/camera/CameraController.h"

#include <cmath>
#include <stdexcept>

namespace Tolvane::Scripts::Configs {

using Engine::Render::Material;
using Engine::Render::ShaderKind;
using Enums::BiomeType;
using Environment::EnvironmentPreset;

// The result points into the list, so it stops being valid if the list grows or is replaced.
const EnvironmentPreset* EnvironmentConfig::GetEnvironmentPreset(BiomeType biome) const {
    for (const auto& preset : m_environmentPresetsList) {
        if (preset.BiomeType == biome) {
            return &preset;
        }
    }
    return nullptr;
}

// Null is an ordinary answer here: PlaceBiomeEffects takes it to mean a biome without decoration.
const Environment::BiomeEffects* BiomeEffectsConfig::GetBiomeEffects(BiomeType biome) const {
    for (const auto& effects : m_biomeEffectsList) {
        if (effects.BiomeType == biome) {
            return &effects;
        }
    }
    return nullptr;
}

// On null, SetEnvironmentPreset leaves the previous sun in place.
const Environment::BiomeLight* SceneLightConfig::GetBiomeLight(BiomeType biome) const {
    for (const auto& light : m_biomeLightsList) {
        if (light.BiomeType == biome) {
            return &light;
        }
    }
    return nullptr;
}

namespace {

glm::vec4 Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

std::shared_ptr<Material> Sky(const std::string& name, glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom,
                              float exponent) {
    auto sky = std::make_shared<Material>(ShaderKind::Skybox, name);
    sky->SetColor(Engine::Render::ShaderProperty::Color, top);
    // The horizon must go into Color2, because SetSkybox reads that property back as the fog
    // colour.
    sky->SetColor(Engine::Render::ShaderProperty::Color2, horizon);
    sky->SetColor(Engine::Render::ShaderProperty::Color3, bottom);
    sky->SetFloat(Engine::Render::ShaderProperty::Exponent, exponent);
    return sky;
}

// The grade multiplies the picture by `gain` and adds `lift`.
std::shared_ptr<Material> Grade(const std::string& name, glm::vec4 gain, glm::vec4 lift) {
    auto grade = std::make_shared<Material>(ShaderKind::Unlit, name);
    // With DesertGrade, a grey of 0.5 comes out as 0.55 in red (0.5 × 1.04 + 0.03) and 0.44 in
    // blue, hence the warm tint.
    grade->SetColor(Engine::Render::ShaderProperty::Color, gain);
    grade->SetColor(Engine::Render::ShaderProperty::EmissionColor, lift);
    return grade;
}

EnvironmentPreset Preset(BiomeType biome, std::shared_ptr<Material> sky, Engine::Color skyLight,
                         Engine::Color equator, Engine::Color ground, std::shared_ptr<Material> grade,
                         float fogStart, float fogEnd) {
    EnvironmentPreset preset;
    preset.BiomeType = biome;
    preset.SkyboxMaterial = std::move(sky);
    preset.SkyColor = skyLight;
    preset.EquatorColor = equator;
    preset.GroundColor = ground;
    // Tested before the move on the next line, which empties `grade`; the other way round the
    // effect would be off for each preset.
    preset.ApplyImageEffect = grade != nullptr;
    preset.EffectMaterial = std::move(grade);
    preset.FogStart = fogStart;
    preset.FogEnd = fogEnd;
    return preset;
}

} // namespace

std::unique_ptr<EnvironmentConfig> MakeEnvironmentConfig() {
    auto config = std::make_unique<EnvironmentConfig>();
    // A biome left out of this list makes SetEnvironmentPreset throw. The order is free, since the
    // lookup goes by biome.
    auto& list = config->m_environmentPresetsList;
    // Plains: a clear noon sky over green fields; no grade.
    list.push_back(Preset(
        BiomeType::Plains,
        Sky("PlainsSky", Rgb(0.30f, 0.56f, 0.92f), Rgb(0.74f, 0.88f, 0.98f), Rgb(0.56f, 0.74f, 0.92f), 0.8f),
        {0.56f, 0.62f, 0.72f, 1}, {0.42f, 0.44f, 0.46f, 1}, {0.27f, 0.25f, 0.22f, 1}, nullptr, 18.0f, 70.0f));
    // Desert: a pale, hazy sky, sand-warm bounce light and a slightly sun-bleached grade.
    list.push_back(Preset(
        BiomeType::Desert,
        Sky("DesertSky", Rgb(0.44f, 0.62f, 0.86f), Rgb(0.98f, 0.86f, 0.64f), Rgb(0.92f, 0.76f, 0.52f), 0.6f),
        {0.62f, 0.60f, 0.58f, 1}, {0.56f, 0.46f, 0.34f, 1}, {0.46f, 0.36f, 0.22f, 1},
        Grade("DesertGrade", {1.04f, 0.98f, 0.88f, 1}, {0.03f, 0.02f, 0.0f, 1}), 16.0f, 60.0f));
    // Snow: cold blue light and a cool, bright grade.
    list.push_back(Preset(
        BiomeType::Snow,
        Sky("SnowSky", Rgb(0.52f, 0.64f, 0.82f), Rgb(0.90f, 0.94f, 1.0f), Rgb(0.96f, 0.98f, 1.0f), 0.9f),
        {0.66f, 0.72f, 0.84f, 1}, {0.54f, 0.58f, 0.66f, 1}, {0.46f, 0.50f, 0.58f, 1},
        Grade("SnowGrade", {0.94f, 0.98f, 1.06f, 1}, {0.02f, 0.03f, 0.05f, 1}), 14.0f, 55.0f));
    // Ocean: deep blue-green water light and a sea-green grade.
    list.push_back(Preset(
        BiomeType::Ocean,
        Sky("OceanSky", Rgb(0.08f, 0.32f, 0.56f), Rgb(0.30f, 0.66f, 0.78f), Rgb(0.04f, 0.20f, 0.34f), 1.2f),
        {0.36f, 0.58f, 0.70f, 1}, {0.26f, 0.44f, 0.52f, 1}, {0.12f, 0.24f, 0.32f, 1},
        Grade("OceanGrade", {0.86f, 1.0f, 1.04f, 1}, {0.0f, 0.03f, 0.05f, 1}), 12.0f, 48.0f));
    // Nether: a smouldering red haze around the level, but the light on it only warm, so the
    // pieces keep their own colours; the lava glow comes from below.
    list.push_back(Preset(
        BiomeType::Nether,
        Sky("NetherSky", Rgb(0.12f, 0.03f, 0.04f), Rgb(0.36f, 0.12f, 0.08f), Rgb(0.16f, 0.05f, 0.04f), 1.4f),
        {0.52f, 0.42f, 0.40f, 1}, {0.46f, 0.32f, 0.24f, 1}, {0.50f, 0.26f, 0.12f, 1},
        Grade("NetherGrade", {1.04f, 0.96f, 0.92f, 1}, {0.02f, 0.0f, 0.0f, 1}), 12.0f, 46.0f));
    // Caves: near darkness with cool rock light; the cave lights do the rest.
    list.push_back(Preset(
        BiomeType::Caves,
        Sky("CavesSky", Rgb(0.03f, 0.03f, 0.05f), Rgb(0.14f, 0.15f, 0.19f), Rgb(0.05f, 0.05f, 0.07f), 1.6f),
        {0.30f, 0.32f, 0.38f, 1}, {0.24f, 0.25f, 0.30f, 1}, {0.16f, 0.15f, 0.16f, 1},
        Grade("CavesGrade", {0.96f, 0.98f, 1.06f, 1}, {0.0f, 0.0f, 0.02f, 1}), 10.0f, 40.0f));
    return config;
}

std::unique_ptr<SceneLightConfig> MakeSceneLightConfig() {
    auto config = std::make_unique<SceneLightConfig>();
    auto add = [&config](BiomeType biome, glm::vec3 direction, glm::vec3 colour, float intensity) {
        Environment::BiomeLight light;
        light.BiomeType = biome;
        // Normalised here, so the table below needs just the proportions of a direction, though
        // not a zero vector. The Plains entry has length 1.19 and becomes about (-0.29, -0.84,
        // 0.46).
        light.Light.direction = glm::normalize(direction);
        light.Light.color = colour;
        light.Light.intensity = intensity;
        config->m_biomeLightsList.push_back(light);
    };
    add(BiomeType::Plains, {-0.35f, -1.0f, 0.55f}, {1.0f, 0.96f, 0.88f}, 1.0f);
    add(BiomeType::Desert, {-0.25f, -1.0f, 0.35f}, {1.0f, 0.92f, 0.76f}, 1.1f);
    add(BiomeType::Snow, {-0.45f, -0.9f, 0.60f}, {0.92f, 0.96f, 1.0f}, 0.95f);
    add(BiomeType::Ocean, {-0.20f, -1.0f, 0.45f}, {0.80f, 0.95f, 1.0f}, 0.85f);
    add(BiomeType::Nether, {-0.50f, -0.8f, 0.40f}, {1.0f, 0.78f, 0.60f}, 0.95f);
    add(BiomeType::Caves, {-0.10f, -1.0f, 0.20f}, {0.70f, 0.76f, 0.90f}, 0.55f);
    return config;
}

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::Controllers {

namespace {
// Drops the alpha, as the ambient colours have three channels.
glm::vec3 Vec(Engine::Color c) {
    return {c.r, c.g, c.b};
}
const Engine::Color kLogColor = Engine::Color::White();
} // namespace

void EnvironmentController::Initialize() {
    m_logColor = kLogColor;
    BaseController::Initialize();
    // The fog starts in the colour of the current sky's horizon.
    if (auto* settings = Settings(); settings != nullptr && settings->skybox != nullptr) {
        settings->fog.color = glm::vec3(settings->skybox->GetColor(Engine::Render::ShaderProperty::Color2));
    }
}

// Null when the scene has no render settings, so callers must test the result before using it.
Engine::Render::RenderSettings* EnvironmentController::Settings() {
    return GetScene().TryService<Engine::Render::RenderSettings>();
}

void EnvironmentController::SetEnvironmentPreset(Enums::BiomeType biome) {
    const Environment::EnvironmentPreset* preset =
        EnvironmentConfig.Get() != nullptr ? EnvironmentConfig->GetEnvironmentPreset(biome) : nullptr;
    // A missing config and a missing entry both end here, before anything is changed, so the
    // current look survives the exception.
    if (preset == nullptr) {
        throw std::logic_error(std::string("EnvironmentController: no preset for the biome ") +
                               std::string(Engine::EnumName(biome)));
    }
    SetEnvironmentPreset(*preset);
}

void EnvironmentController::SetEnvironmentPreset(const Environment::EnvironmentPreset& preset) {
    // Recorded even when there are no render settings to change, so CurrentBiome still reports the
    // last preset applied.
    m_currentBiome = preset.BiomeType;
    SetSkybox(preset.SkyboxMaterial);
    SetSkyColor(preset.SkyColor);
    SetEquatorColor(preset.EquatorColor);
    SetGroundColor(preset.GroundColor);
    // SetSkybox has already set the fog colour, leaving the mode and distances for here. Whether
    // fog is drawn at all stays with EnableFog.
    if (auto* settings = Settings()) {
        settings->fog.mode = Engine::Render::FogMode::Linear;
        settings->fog.start = preset.FogStart;
        settings->fog.end = preset.FogEnd;
        if (SceneLightConfig.Get() != nullptr) {
            if (const auto* light = SceneLightConfig->GetBiomeLight(preset.BiomeType)) {
                settings->sun = light->Light;
            }
        }
    }
    // Each preset decides the grade: a biome without one never keeps the last biome's tint.
    if (preset.ApplyImageEffect && preset.EffectMaterial) {
        // The material goes in before the effect is enabled, so the effect doesn't come on with
        // the last biome's grade.
        SetEffectMaterial(preset.EffectMaterial);
        EnableEffectMaterial(true);
    } else {
        EnableEffectMaterial(false);
    }
}

void EnvironmentController::SetEffectMaterial(std::shared_ptr<Engine::Render::Material> material) {
    // Without a camera controller or an image effect the call does nothing, and the material is
    // not kept for later.
    if (CameraController.Get() != nullptr && CameraController->ImageEffect() != nullptr) {
        CameraController->ImageEffect()->SetEffectMaterial(std::move(material));
    }
}

void EnvironmentController::EnableEffectMaterial(bool value) {
    if (CameraController.Get() != nullptr && CameraController->ImageEffect() != nullptr) {
        CameraController->ImageEffect()->SetEnabled(value);
    }
}

void EnvironmentController::SetSkyColor(Engine::Color color) {
    if (auto* settings = Settings()) {
        settings->ambient.sky = Vec(color);
    }
}

void EnvironmentController::SetEquatorColor(Engine::Color color) {
    if (auto* settings = Settings()) {
        settings->ambient.equator = Vec(color);
    }
}

void EnvironmentController::SetGroundColor(Engine::Color color) {
    if (auto* settings = Settings()) {
        settings->ambient.ground = Vec(color);
    }
}

void EnvironmentController::SetSkybox(std::shared_ptr<Engine::Render::Material> material) {
    // The settings hold a bare pointer to the skybox, so this member has to keep the material
    // alive for as long as it is in use there.
    m_skybox = std::move(material);
    if (auto* settings = Settings()) {
        settings->skybox = m_skybox.get();
        // A null material removes the skybox but leaves the fog in its last colour.
        if (m_skybox) {
            settings->fog.color = glm::vec3(m_skybox->GetColor(Engine::Render::ShaderProperty::Color2));
        }
    }
}

void EnvironmentController::EnableFog(bool value) {
    if (auto* settings = Settings()) {
        settings->fog.enabled = value;
    }
}

std::vector<Engine::SceneObject*> EnvironmentController::PlaceBiomeEffects(Enums::BiomeType biome,
                                                                           Engine::SceneObject& parent,
                                                                           const Engine::Vector3& boundsMin,
                                                                           const Engine::Vector3& boundsMax) {
    std::vector<Engine::SceneObject*> made;
    if (BiomeEffectsConfig.Get() == nullptr) {
        return made;
    }
    const Environment::BiomeEffects* effects = BiomeEffectsConfig->GetBiomeEffects(biome);
    if (effects == nullptr) {
        return made;
    }
    for (const Environment::BiomeEffect& effect : effects->EffectsList) {
        // Entries without a template are skipped, so the returned list can be shorter than
        // EffectsList, though it keeps its order.
        if (!effect.Template) {
            continue;
        }
        Engine::Vector3 position = effect.GlobalPosition;
        // On the grid, columns run along x, rows along z, and Platform counts one unit per layer
        // down from the top. If the top is at y = 4, the Ocean caustics with Platform 1 and a lift
        // of 0.03 land at y = 3.03. Off the grid, GlobalPosition is itself the position.
        if (effect.UseGridPosition) {
            const Engine::Vector3 size = boundsMax - boundsMin;
            position = {boundsMin.x + size.x * static_cast<float>(effect.ColumnPercent) / 100.0f,
                        boundsMax.y - static_cast<float>(effect.Platform),
                        boundsMin.z + size.z * static_cast<float>(effect.RowPercent) / 100.0f};
            position += effect.GlobalPosition;
        }
        Engine::SceneObject& object = Container->Instantiate("BiomeEffect", effect.Template, position,
                                                             Engine::QuatFromEuler(effect.Rotation), &parent);
        if (effect.FitToGrid) {
            const Engine::Vector3 size = boundsMax - boundsMin;
            // An 8 by 12 level scales a one-unit sheet to 8 and 12 and leaves its height alone.
            // The floor of 0.01 keeps flat bounds from giving a zero scale.
            object.GetTransform().SetLocalScale({std::max(size.x, 0.01f), 1.0f, std::max(size.z, 0.01f)});
        }
        made.push_back(&object);
    }
    return made;
}

} // namespace Tolvane::Scripts::Controllers

namespace Tolvane::Scripts::Environment {

void CausticsProjector::Start() {
    if (!m_causticsTextureList.empty()) {
        StartRoutine(FrameRoutine());
    }
}

Engine::Routine CausticsProjector::FrameRoutine() {
    for (;;) {
        // Tested on each pass because both fields are public and may change while the routine
        // waits.
        if (m_causticsMaterial && !m_causticsTextureList.empty()) {
            m_causticsMaterial->SetMainTexture(m_causticsTextureList[static_cast<size_t>(m_frame)]);
        }
        co_await Engine::WaitSeconds{m_frameDelay};
        // Worked out after the wait from the list's present size, so the index used next fits even
        // if the list has shrunk. The minimum of 1 avoids a division by zero on an empty list.
        m_frame = (m_frame + 1) % static_cast<int>(std::max<size_t>(m_causticsTextureList.size(), 1));
    }
}

void CavesSpotlight::Start() {
    Engine::Random& random = GetScene().SharedRandom();
    // Without a renderer, a material or any cookies the pattern is skipped, but the piece is still
    // turned below.
    if (Engine::MeshRenderer* light = m_light.Get();
        light != nullptr && !m_cookieList.empty() && light->Material) {
        // Its own copy: two cave lights need not share one pattern.
        auto material = std::make_shared<Engine::Render::Material>(*light->Material);
        // The index must stay below the list's size, so this relies on the integer Range leaving
        // out its upper bound.
        material->SetMainTexture(
            m_cookieList[static_cast<size_t>(random.Range(0, static_cast<int>(m_cookieList.size())))]);
        light->Material = material;
    }
    // Turns by 0, 90, 180 or 270 degrees about y on top of the rotation the piece was placed with,
    // so a few patterns look like more.
    GetTransform().SetLocalRotation(
        GetTransform().LocalRotation() *
        Engine::QuatFromEuler({0.0f, 90.0f * static_cast<float>(random.Range(0, 4)), 0.0f}));
}

void Clouds::Start() {
    if (Engine::MeshRenderer* renderer = m_spriteRenderer.Get()) {
        renderer->CastShadows = true;
        renderer->ReceiveShadows = true;
        if (renderer->Material) {
            // A copy of its own, because Update shifts the texture offset and would otherwise move
            // each layer that shares the material.
            renderer->Material = std::make_shared<Engine::Render::Material>(*renderer->Material);
        }
    }
}

void Clouds::Update() {
    // Scaled by the frame time, so the drift doesn't depend on the frame rate.
    m_offset += GetScene().Time().DeltaTime() * m_scrollSpeed;
    // Keeps the fraction alone, which stops the offset from growing and losing precision. On a
    // tiling texture a whole repeat makes no visible jump, and a negative speed works too: -0.1
    // becomes 0.9.
    m_offset -= std::floor(m_offset);
    if (Engine::MeshRenderer* renderer = m_spriteRenderer.Get(); renderer != nullptr && renderer->Material) {
        renderer->Material->SetTextureOffset(Engine::Render::ShaderProperty::MainTex, {0.0f, m_offset});
    }
}

} // namespace Tolvane::Scripts::Environment
