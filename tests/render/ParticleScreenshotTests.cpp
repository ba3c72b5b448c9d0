// The game's particle effects as the real renderer draws them: quads facing
// the camera, blended over the scene, the same picture for the same seed.

#include "OffscreenSupport.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/scene_render/SceneRenderer.h"
#include "game/presentation/particles/ParticleTemplates.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tolvane::Engine::Render::Testing {
namespace {

using Scripts::Particles::EffectTemplates;
using Scripts::Particles::ParticleLooks;

// Writes nothing when TOLVANE_SCREENSHOT_DIR is unset or empty, so a plain run leaves no pictures
// behind.
void SaveForReview(const std::string& name, const Image& image) {
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0') {
        WritePng(std::filesystem::path(dir) / (name + ".png"), image);
    }
}

Camera Front(glm::ivec2 size) {
    Camera c;
    c.view = LookAtLH({0, 2.0f, -6.0f}, {0, 1.0f, 0});
    c.projection =
        PerspectiveLH(45.0f, static_cast<float>(size.x) / static_cast<float>(size.y), 0.3f, 100.0f);
    c.clearColor = {0.08f, 0.1f, 0.16f, 1};
    return c;
}

// Builds one effect in a fresh scene, runs it `seconds` at 60 frames a
// second, and collects what it draws.
struct EffectShot {
    Scene scene;
    // Declared after `scene` because it is built from it: members are constructed in this order
    // and destroyed in reverse.
    Container container{scene};
    DrawList list;

    EffectShot(const std::string& className, float seconds) {
        const auto looks = std::make_shared<const ParticleLooks>();
        for (auto& effect : EffectTemplates(looks)) {
            if (effect.className == className) {
                // The effect is put together while dormant and spawned only when its builder has
                // run. A class name that matches no template spawns nothing, and the list stays
                // empty.
                SceneObject& root = scene.CreateDormant(className);
                effect.builder(root, container);
                scene.Spawn(root);
            }
        }
        // The cast drops a part frame: 0.12 s is 7.2 frames and runs 7, 0.15 s runs 9.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            scene.RunFrame(1.0f / 60.0f);
        }
        SceneRenderer::Collect(scene, list);
    }
};

// Pixels that differ from the background.
int Lit(const Image& image, glm::vec4 background) {
    int count = 0;
    // Rounds the clear color to the bytes a capture holds. Front's {0.08, 0.1, 0.16} becomes 20,
    // 26, 41.
    const std::uint8_t bg[3] = {static_cast<std::uint8_t>(background.r * 255.0f + 0.5f),
                                static_cast<std::uint8_t>(background.g * 255.0f + 0.5f),
                                static_cast<std::uint8_t>(background.b * 255.0f + 0.5f)};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // A pixel counts once a single channel is more than 24 steps off, so faintly blended
            // edges are left out.
            if (PixelDistance(image.AtScreen(x, y), bg) > 24) {
                ++count;
            }
        }
    }
    return count;
}

using ParticleScreenshotTest = OffscreenTest;

TEST_F(ParticleScreenshotTest, EffectsDrawAndTheSameSeedGivesTheSameBytes) {
    struct Case {
        const char* className;
        float seconds;
        int minLit; // pixels off the background, of 180 × 320
    };
    // The minimums are far below the 57,600 pixels of the screen: they show that an effect is
    // visible, not how it looks.
    const Case cases[] = {
        {"PotParticles", 0.15f, 400},     {"LandingParticles", 0.2f, 400}, {"FireworksParticles", 1.0f, 300},
        {"SparkParticles", 0.12f, 40},    {"GlitterParticles", 0.6f, 60},  {"BubbleParticles", 1.5f, 40},
        {"WindLinesParticles", 1.0f, 40}, {"GroundParticles", 0.2f, 300},
    };
    const Camera camera = Front(kSize);
    for (const Case& c : cases) {
        EffectShot first(c.className, c.seconds);
        // An assertion that fails here ends the whole test, so the effects after this one are not
        // tried.
        ASSERT_FALSE(first.list.Particles().empty()) << c.className;
        const Image a = Draw(camera, first.list);
        // A second scene built from nothing, so equal bytes can't come from state the first run
        // left behind.
        EffectShot second(c.className, c.seconds);
        const Image b = Draw(camera, second.list);
        EXPECT_EQ(a.pixels, b.pixels) << c.className << " differs between two runs of one seed";
        EXPECT_GE(Lit(a, camera.clearColor), c.minLit) << c.className;
        SaveForReview(std::string("particles-") + c.className, a);
    }
}

TEST_F(ParticleScreenshotTest, ACameraDrawsOnlyTheEffectsOnItsLayers) {
    EffectShot shot("PotParticles", 0.15f);
    Camera camera = Front(kSize);
    // Keeps every layer except 0. Collect took no camera, so the choice by layer has to happen
    // while drawing.
    camera.cullingMask = kAllLayers & ~LayerBit(0);
    const Image hidden = Draw(camera, shot.list);
    EXPECT_EQ(Lit(hidden, camera.clearColor), 0);
}

} // namespace
} // namespace Tolvane::Engine::Render::Testing
