// Environment and biomes: the sky, ambient light, fog, sun and full-screen colour grade of each
// biome, and the small scene pieces that animate caustics, cave light and clouds.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/frame/BaseController.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts::Environment {

// One biome's look. The sky material's "_Color2" (horizon) is the fog colour.
struct EnvironmentPreset {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    std::shared_ptr<Engine::Render::Material> SkyboxMaterial;
    Engine::Color SkyColor;
    Engine::Color EquatorColor;
    Engine::Color GroundColor;
    bool ApplyImageEffect = false;
    // The colour grade: "_Color" multiplies the picture (gain), "_EmissionColor" is added (lift).
    std::shared_ptr<Engine::Render::Material> EffectMaterial;
    float FogStart = 18.0f;
    float FogEnd = 70.0f;
};

// A piece of biome decoration placed with a level: at a point of the level's
// grid (layer `Platform`, row and column as percentages of the layer) or at a
// point of the world.
struct BiomeEffect {
    Engine::Container::TemplateBuilder Template;
    bool UseGridPosition = true;
    int Platform = 0;
    int RowPercent = 50;
    int ColumnPercent = 50;
    Engine::Vector3 GlobalPosition{0.0f};
    Engine::Vector3 Rotation{0.0f};
    // Stretch the piece across the level's width and depth (a one-unit piece covers the level).
    bool FitToGrid = false;
};

struct BiomeEffects {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    std::vector<BiomeEffect> EffectsList;
};

// The sun of a biome.
struct BiomeLight {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    Engine::Render::DirectionalLight Light;
};

} // namespace Tolvane::Scripts::Environment

namespace Tolvane::Scripts::Configs {

class EnvironmentConfig : public ConfigAsset {
    TOLVANE_BINDABLE(EnvironmentConfig)
public:
    std::vector<Environment::EnvironmentPreset> m_environmentPresetsList;
    // The first preset of the biome, or null.
    const Environment::EnvironmentPreset* GetEnvironmentPreset(Enums::BiomeType biome) const;
};

class BiomeEffectsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(BiomeEffectsConfig)
public:
    std::vector<Environment::BiomeEffects> m_biomeEffectsList;
    const Environment::BiomeEffects* GetBiomeEffects(Enums::BiomeType biome) const;
};

class SceneLightConfig : public ConfigAsset {
    TOLVANE_BINDABLE(SceneLightConfig)
public:
    std::vector<Environment::BiomeLight> m_biomeLightsList;
    const Environment::BiomeLight* GetBiomeLight(Enums::BiomeType biome) const;
};

// The game's six biomes.
std::unique_ptr<EnvironmentConfig> MakeEnvironmentConfig();
std::unique_ptr<SceneLightConfig> MakeSceneLightConfig();
// Ocean caustics, cave lights and clouds, placed with the levels of their biomes.
std::unique_ptr<BiomeEffectsConfig> MakeBiomeEffectsConfig();

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::Controllers {

class EnvironmentController : public BaseController {
    TOLVANE_BINDABLE(EnvironmentController)
public:
    Engine::Inject<Configs::EnvironmentConfig> EnvironmentConfig{this};
    Engine::Inject<Configs::SceneLightConfig> SceneLightConfig{this};
    Engine::Inject<Configs::BiomeEffectsConfig> BiomeEffectsConfig{this};

    // Applies the biome's first preset; a biome without one is an error. The
    // image effect follows the preset: on with its material, or off.
    void SetEnvironmentPreset(Enums::BiomeType biome);
    void SetEnvironmentPreset(const Environment::EnvironmentPreset& preset);
    void SetEffectMaterial(std::shared_ptr<Engine::Render::Material> material);
    void EnableEffectMaterial(bool value);
    void SetSkyColor(Engine::Color color);
    void SetEquatorColor(Engine::Color color);
    void SetGroundColor(Engine::Color color);
    void SetSkybox(std::shared_ptr<Engine::Render::Material> material);
    void EnableFog(bool value);

    // Places the biome's decoration around a level whose blocks span
    // [boundsMin, boundsMax] (world), under `parent`; returns the objects made.
    std::vector<Engine::SceneObject*> PlaceBiomeEffects(Enums::BiomeType biome, Engine::SceneObject& parent,
                                                        const Engine::Vector3& boundsMin,
                                                        const Engine::Vector3& boundsMax);

    std::optional<Enums::BiomeType> CurrentBiome() const { return m_currentBiome; }

protected:
    void Initialize() override;

private:
    Engine::Render::RenderSettings* Settings();
    std::shared_ptr<Engine::Render::Material> m_skybox;
    std::optional<Enums::BiomeType> m_currentBiome;
};

} // namespace Tolvane::Scripts::Controllers

namespace Tolvane::Scripts::Environment {

// Steps the caustics material's main texture through its frames, one every m_frameDelay seconds.
class CausticsProjector : public Engine::Component {
public:
    float m_frameDelay = 0.08f;
    std::shared_ptr<Engine::Render::Material> m_causticsMaterial;
    std::vector<std::shared_ptr<Engine::Render::Texture>> m_causticsTextureList;
    int Frame() const { return m_frame; }

protected:
    void Start() override;

private:
    Engine::Routine FrameRoutine();
    int m_frame = 0;
};

// A cave's light from above: a random light pattern on its floor decal, turned by a random quarter.
class CavesSpotlight : public Engine::Component {
public:
    std::vector<std::shared_ptr<Engine::Render::Texture>> m_cookieList;
    Engine::ObjectRef<Engine::MeshRenderer> m_light;

protected:
    void Start() override;
};

// A layer of clouds drifting: its texture scrolls at m_scrollSpeed.
class Clouds : public Engine::Component {
public:
    float m_scrollSpeed = 0.5f;
    Engine::ObjectRef<Engine::MeshRenderer> m_spriteRenderer;
    float m_offset = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

} // namespace Tolvane::Scripts::Environment
