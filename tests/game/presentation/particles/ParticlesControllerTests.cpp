// The particles controller as the grid uses it: effects by class name, the
// live list, and the error for a class without a template.

#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticlesController.h"
#include "tests/game/grid/GridFixture.h"
#include "tests/game/presentation/particles/UntemplatedParticles.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {

namespace {

using Particles::PotParticles;
using Testing::GridScene;

// Checks the particles controller inside the grid's test scene: creating effects by class, placing
// and parenting them, and keeping the list of live ones. The later tests feed it templates
// instead. They register entries in an asset store under the "Particles" label, run frames until
// an AssetDatabase has loaded them, and then hand that database to the controller. Changes to the
// live list are read after a frame has run.
TEST(ParticlesController, FailsForAnEffectClassWithoutATemplate) {
    GridScene s;
    try {
        s.particles.InstantiateParticles<SmokeParticles>(Engine::Vector3(0.0f));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Particles SmokeParticles not found!");
    }
    EXPECT_TRUE(s.particles.ParticlesList().empty());
}

TEST(ParticlesController, KeepsEveryLiveEffectUntilItIsDestroyed) {
    GridScene s;
    Engine::SceneObject& parent = s.scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    PotParticles& a = s.particles.InstantiateParticles<PotParticles>({1, 2, 3});
    PotParticles& b =
        s.particles.InstantiateParticles<PotParticles>({1, 2, 3}, Engine::QuatFromEuler({0, 90, 0}), &parent);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.GetTransform().Position(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(b.GetObject().Parent(), &parent);
    // The position is given in world space even with a parent. The parent stands at x = 5, so a
    // local position of 1 would end up at 6.
    EXPECT_NEAR(b.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    ASSERT_EQ(s.particles.ParticlesList().size(), 2u);
    // The stand-in effect plays an emitter that draws nothing.
    EXPECT_TRUE(a.GetComponentInChildren<Particles::ParticleSystem>()->IsPlaying());

    s.scene.Destroy(a.GetObject());
    // The list is read only after a frame, which gives the destruction time to reach the
    // controller.
    s.Frames(1);
    EXPECT_EQ(s.particles.ParticlesList(), (std::vector<Particles::BaseParticles*>{&b}));
    s.particles.ClearParticles();
    s.Frames(1);
    EXPECT_TRUE(s.particles.ParticlesList().empty());
}

} // namespace
} // namespace Tolvane::Scripts

#include "engine/assets/AssetStore.h"
#include "game/ui/assets/AssetDatabase.h"

namespace Tolvane::Scripts {
namespace {

// Loads the "Particles" group of a store into the controller, as the start-up does.
void LoadParticleGroup(GridScene& s, Engine::Assets::AssetStore& store) {
    Assets::AssetDatabase database(store);
    const auto load = database.LoadAssets();
    for (int frame = 0; frame < 4 && !load.IsDone(); ++frame) {
        s.scene.RunFrame(0.0f);
    }
    // A failed ASSERT returns from this helper only, so the calling test carries on. The helper
    // must return void for ASSERT to compile.
    ASSERT_TRUE(load.IsDone());
    s.particles.LoadAssets(database);
}

TEST(ParticlesController, TakesTheEffectTemplatesOfTheParticlesGroup) {
    GridScene s;
    auto& store = Engine::Assets::AssetStore::Install(s.scene, s.container);
    store.Register("Smoke", {"Particles"}, [](Engine::SceneObject& root, Engine::Container&) {
        root.AddComponent<SmokeParticles>();
    });
    // A template without an effect component is skipped silently.
    store.Register("Plain", {"Particles"}, [](Engine::SceneObject&, Engine::Container&) {});
    LoadParticleGroup(s, store);
    // Templates are found by the class of their effect component, not by the store's entry name,
    // which is "Smoke" here.
    EXPECT_TRUE(s.particles.HasTemplate("SmokeParticles"));
    EXPECT_FALSE(s.particles.HasTemplate("Plain"));
    auto& smoke = s.particles.InstantiateParticles<SmokeParticles>(Engine::Vector3(1.0f));
    EXPECT_EQ(s.particles.ParticlesList().size(), 1u);
    EXPECT_EQ(smoke.GetTransform().Position(), Engine::Vector3(1.0f));
}

TEST(ParticlesController, TwoTemplatesOfOneEffectClassAreAnError) {
    GridScene s;
    auto& store = Engine::Assets::AssetStore::Install(s.scene, s.container);
    // The entry names differ and only the effect class is the same, so the clash is about the
    // class.
    for (const char* name : {"SmokeA", "SmokeB"}) {
        store.Register(name, {"Particles"}, [](Engine::SceneObject& root, Engine::Container&) {
            root.AddComponent<SmokeParticles>();
        });
    }
    // The steps of LoadParticleGroup are repeated here so that EXPECT_THROW can wrap the
    // controller's LoadAssets call alone.
    Assets::AssetDatabase database(store);
    const auto load = database.LoadAssets();
    for (int frame = 0; frame < 4 && !load.IsDone(); ++frame) {
        s.scene.RunFrame(0.0f);
    }
    EXPECT_THROW(s.particles.LoadAssets(database), std::logic_error);
}

} // namespace
} // namespace Tolvane::Scripts
