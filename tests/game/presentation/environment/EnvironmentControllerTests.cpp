// Biomes: every biome's preset dresses the scene (sky, ambient light, fog, sun, colour grade), one
// biome's grade never carries into the next, a level is dressed in its chapter's biome with its
// decoration, and the decoration's small behaviours animate.

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/play/LevelObject.h"
#include "game/levels/play/MainGameController.h"
#include "game/main/LevelPlayer.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "tests/e2e/Fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Enums::BiomeType;

namespace {

// Swaps the biome in the fixture's text before parsing, so the levels differ in nothing else. The
// fixture must contain the Plains entry with exactly this spacing: otherwise find returns npos and
// replace throws std::out_of_range.
Levels::LevelDefinition OnePushIn(const std::string& biome) {
    std::string json = Testing::kOnePush;
    const std::string plains = "\"biome\": \"Plains\"";
    json.replace(json.find(plains), plains.size(), "\"biome\": \"" + biome + "\"");
    return Testing::ParseFixture(json.c_str());
}

// Written out by hand and not taken from the enum, so a new biome is covered by the preset test
// only once it is added here.
const std::vector<BiomeType> kBiomes = {BiomeType::Plains, BiomeType::Desert, BiomeType::Snow,
                                        BiomeType::Ocean,  BiomeType::Nether, BiomeType::Caves};

// The player is declared first because every reference below comes out of its runtime. Each test
// gets a fresh fixture, so those that edit the configs do not affect the others. The struct's name
// also hides the namespace of the same name, which is why the tests spell out
// Scripts::Environment.
struct Environment : ::testing::Test {
    Main::LevelPlayer player{OnePushIn("Plains")};
    Controllers::EnvironmentController& environment =
        player.Runtime().Controller<Controllers::EnvironmentController>();
    Engine::Render::RenderSettings& settings =
        player.Runtime().Scene().Service<Engine::Render::RenderSettings>();
    Camera::ImageEffect& effect = *player.Runtime().Controller<Controllers::CameraController>().ImageEffect();
};

TEST_F(Environment, EveryBiomeHasAPresetThatDressesTheWholeScene) {
    const auto& presets = player.Runtime().Controller<Configs::EnvironmentConfig>();
    const auto& lights = player.Runtime().Controller<Configs::SceneLightConfig>();
    std::vector<const Engine::Render::Material*> skies;
    for (BiomeType biome : kBiomes) {
        SCOPED_TRACE(std::string(Engine::EnumName(biome)));
        const Scripts::Environment::EnvironmentPreset* preset = presets.GetEnvironmentPreset(biome);
        ASSERT_NE(preset, nullptr);
        // The biomes are applied one after another to the same scene, so a setting that a preset
        // fails to write keeps the last biome's value and shows up as a mismatch below.
        environment.SetEnvironmentPreset(biome);
        EXPECT_EQ(environment.CurrentBiome(), biome);
        // The skybox is dereferenced for the fog check, so a wrong or missing one ends the test
        // here.
        ASSERT_EQ(settings.skybox, preset->SkyboxMaterial.get());
        skies.push_back(settings.skybox);
        EXPECT_EQ(settings.ambient.sky,
                  glm::vec3(preset->SkyColor.r, preset->SkyColor.g, preset->SkyColor.b));
        EXPECT_EQ(settings.ambient.ground,
                  glm::vec3(preset->GroundColor.r, preset->GroundColor.g, preset->GroundColor.b));
        // The fog is the sky's horizon, so far blocks fade into the sky behind them.
        EXPECT_EQ(settings.fog.color,
                  glm::vec3(settings.skybox->GetColor(Engine::Render::ShaderProperty::Color2)));
        EXPECT_LT(settings.fog.start, settings.fog.end);
        ASSERT_NE(lights.GetBiomeLight(biome), nullptr);
        EXPECT_EQ(settings.sun.color, lights.GetBiomeLight(biome)->Light.color);
        // Checked in both directions: a biome with the flag must have a material on the camera,
        // and one without it must have none, even straight after a biome that had one.
        EXPECT_EQ(effect.ActiveMaterial() != nullptr, preset->ApplyImageEffect);
        if (preset->ApplyImageEffect) {
            EXPECT_EQ(effect.ActiveMaterial(), preset->EffectMaterial.get());
        }
    }
    // Sorting puts equal pointers side by side, where std::unique can find them; it returns the
    // end only when there are none. Skies are told apart by address, so two materials that look
    // alike still count as different.
    std::sort(skies.begin(), skies.end());
    EXPECT_EQ(std::unique(skies.begin(), skies.end()), skies.end()) << "each biome has a sky of its own";
}

TEST_F(Environment, OneBiomesGradeNeverCarriesIntoALevelWithoutOne) {
    environment.SetEnvironmentPreset(BiomeType::Ocean);
    ASSERT_NE(effect.ActiveMaterial(), nullptr);
    environment.SetEnvironmentPreset(BiomeType::Nether);
    const Engine::Render::Material* nether = effect.ActiveMaterial();
    ASSERT_NE(nether, nullptr);
    // Going from one graded biome to another must replace the material, not keep the first one
    // that was set.
    EXPECT_NE(nether, player.Runtime()
                          .Controller<Configs::EnvironmentConfig>()
                          .GetEnvironmentPreset(BiomeType::Ocean)
                          ->EffectMaterial.get());
    // Plains has no grade, so this step needs the old material to be cleared, not just left
    // unreplaced.
    environment.SetEnvironmentPreset(BiomeType::Plains);
    EXPECT_EQ(effect.ActiveMaterial(), nullptr);
}

TEST_F(Environment, ABiomeWithoutAPresetIsAnError) {
    auto& presets = player.Runtime().Controller<Configs::EnvironmentConfig>().m_environmentPresetsList;
    // The list is taken by reference, so the preset disappears from the config the controller
    // looks in, and the next call finds nothing for the Nether.
    std::erase_if(presets, [](const auto& p) { return p.BiomeType == BiomeType::Nether; });
    EXPECT_THROW(environment.SetEnvironmentPreset(BiomeType::Nether), std::logic_error);
}

TEST_F(Environment, DecorationIsPlacedByTheLevelsGridOrAtAWorldPoint) {
    auto& config = player.Runtime().Controller<Configs::BiomeEffectsConfig>();
    Scripts::Environment::BiomeEffect onGrid;
    // The template builds nothing, so the objects made show only where the placement puts them.
    onGrid.Template = [](Engine::SceneObject&, Engine::Container&) {};
    onGrid.Platform = 1;
    onGrid.RowPercent = 25;
    onGrid.ColumnPercent = 75;
    Scripts::Environment::BiomeEffect inWorld = onGrid;
    // The copy keeps its grid percentages, so the test also shows that they are ignored once
    // UseGridPosition is off.
    inWorld.UseGridPosition = false;
    inWorld.GlobalPosition = {3, 4, 5};
    // Inserted at the front, so a search from the start meets this entry before any the config
    // already holds for the Nether.
    config.m_biomeEffectsList.insert(config.m_biomeEffectsList.begin(),
                                     {BiomeType::Nether, {onGrid, inWorld}});
    Engine::SceneObject& parent = player.Runtime().Scene().CreateObject("Parent");
    // The two corners span 4 in x and 8 in z, with the top at y = 2. Column 75 gives x = 0 + 0.75
    // × 4 = 3, platform 1 gives y = 2 - 1 = 1, and row 25 gives z = 0 + 0.25 × 8 = 2. Columns run
    // along x and rows along z.
    const auto made = environment.PlaceBiomeEffects(BiomeType::Nether, parent, {0, -2, 0}, {4, 2, 8});
    ASSERT_EQ(made.size(), 2u);
    const Engine::Vector3 grid = made[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(grid.x, 3.0f); // 75 % of the columns' width
    EXPECT_FLOAT_EQ(grid.y, 1.0f); // one layer below the top
    EXPECT_FLOAT_EQ(grid.z, 2.0f); // 25 % of the rows' depth
    EXPECT_EQ(made[1]->GetTransform().Position(), Engine::Vector3(3, 4, 5));
    EXPECT_EQ(made[0]->Parent(), &parent);
}

// A level of each biome is dressed in it, with its decoration under the level (gone with it).
TEST(EnvironmentLevels, ALevelIsDressedInItsChaptersBiome) {
    struct Case {
        const char* biome;
        bool caustics;
        bool caveLight;
        bool clouds;
    };
    // Each flag is compared with whether the component exists, so a decoration that turns up in
    // the wrong biome fails as surely as a missing one. The Nether case expects none of the three.
    for (const Case c : {Case{"Ocean", true, false, false}, Case{"Caves", false, true, false},
                         Case{"Plains", false, false, true}, Case{"Nether", false, false, false}}) {
        SCOPED_TRACE(c.biome);
        Main::LevelPlayer player(OnePushIn(c.biome));
        // The level object is read only after play has begun, so the level and its decoration have
        // been built by then.
        ASSERT_TRUE(player.WaitUntilPlaying());
        auto& environment = player.Runtime().Controller<Controllers::EnvironmentController>();
        ASSERT_TRUE(environment.CurrentBiome().has_value());
        EXPECT_EQ(std::string(Engine::EnumName(*environment.CurrentBiome())), c.biome);
        LevelObject* level =
            player.Runtime().Controller<Controllers::MainGameController>().CurrentLevelObject();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetComponentInChildren<Scripts::Environment::CausticsProjector>() != nullptr,
                  c.caustics);
        EXPECT_EQ(level->GetComponentInChildren<Scripts::Environment::CavesSpotlight>() != nullptr,
                  c.caveLight);
        EXPECT_EQ(level->GetComponentInChildren<Scripts::Environment::Clouds>() != nullptr, c.clouds);
    }
}

TEST(EnvironmentLevels, CausticsStepThroughTheirFramesAndCloudsDriftAndCaveLightsTurnByQuarters) {
    Main::LevelPlayer ocean(OnePushIn("Ocean"));
    ASSERT_TRUE(ocean.WaitUntilPlaying());
    auto* level = ocean.Runtime().Controller<Controllers::MainGameController>().CurrentLevelObject();
    auto* caustics = level->GetComponentInChildren<Scripts::Environment::CausticsProjector>();
    ASSERT_NE(caustics, nullptr);
    const int frames = static_cast<int>(caustics->m_causticsTextureList.size());
    // With a single frame the index could never change, and the loop below would collect nothing.
    ASSERT_GT(frames, 1);
    // Through a whole cycle and on: each change is to the next frame, wrapping after the last.
    std::vector<int> seen{caustics->Frame()};
    // Records a frame index only when it changes. With 4 frames starting at 0 it collects 0, 1, 2,
    // 3, 0, 1, 2, which is one full cycle and a little more. The limit of 600 steps ends the loop
    // if the animation stalls, and the size check then fails.
    for (int i = 0; i < 60 * 10 && static_cast<int>(seen.size()) < frames + 3; ++i) {
        ocean.Platform().StepFrame();
        if (caustics->Frame() != seen.back()) {
            seen.push_back(caustics->Frame());
        }
    }
    ASSERT_EQ(static_cast<int>(seen.size()), frames + 3);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % frames);
    }
    // The index alone does not prove that anything is drawn, so the material must also hold the
    // texture of the current frame.
    EXPECT_EQ(caustics->m_causticsMaterial->GetTexture(Engine::Render::ShaderProperty::MainTex).get(),
              caustics->m_causticsTextureList[static_cast<size_t>(caustics->Frame())].get());

    Main::LevelPlayer plains(OnePushIn("Plains"));
    ASSERT_TRUE(plains.WaitUntilPlaying());
    auto* clouds = plains.Runtime()
                       .Controller<Controllers::MainGameController>()
                       .CurrentLevelObject()
                       ->GetComponentInChildren<Scripts::Environment::Clouds>();
    ASSERT_NE(clouds, nullptr);
    const float offset = clouds->m_offset;
    plains.Platform().StepSeconds(2.0);
    // The offset wraps at 1: starting at 0.9 with a speed of 0.1, two seconds give 1.1, which
    // becomes 0.1. The tolerance allows for the time being advanced in whole frames.
    EXPECT_NEAR(clouds->m_offset, std::fmod(offset + 2.0f * clouds->m_scrollSpeed, 1.0f), 0.02f);

    Main::LevelPlayer caves(OnePushIn("Caves"));
    ASSERT_TRUE(caves.WaitUntilPlaying());
    auto* light = caves.Runtime()
                      .Controller<Controllers::MainGameController>()
                      .CurrentLevelObject()
                      ->GetComponentInChildren<Scripts::Environment::CavesSpotlight>();
    ASSERT_NE(light, nullptr);
    const float yaw = Engine::EulerFromQuat(light->GetTransform().LocalRotation()).y;
    // Half a degree is added so that a small error on either side of a quarter turn stays clear of
    // the wrap: 89.95 becomes 0.45 and 90.05 becomes 0.55, both close to 0.5. Without it, 89.95
    // would give a remainder near 90.
    EXPECT_NEAR(std::fmod(yaw + 0.5f, 90.0f), 0.5f, 0.1f) << yaw;
    const auto* pattern = light->m_light->Material->GetTexture(Engine::Render::ShaderProperty::MainTex).get();
    // Any pattern from the list is accepted, matched by address, so the test does not depend on
    // which one the light chose.
    EXPECT_TRUE(std::any_of(light->m_cookieList.begin(), light->m_cookieList.end(),
                            [pattern](const auto& cookie) { return cookie.get() == pattern; }));
}

} // namespace
