// The particles controller as the grid uses it: effects by class name, the
// live list, and the error for a class without a template.

#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticlesController.h"
#include "tests/game/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {

// An effect class nobody made a template for.
class SmokeParticles : public Particles::BaseParticles {};

namespace {

using Particles::PotParticles;
using Testing::GridScene;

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
    EXPECT_NEAR(b.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    ASSERT_EQ(s.particles.ParticlesList().size(), 2u);
    // The stand-in effect plays an emitter that draws nothing.
    EXPECT_TRUE(a.GetComponentInChildren<Particles::ParticleSystem>()->IsPlaying());

    s.scene.Destroy(a.GetObject());
    s.Frames(1);
    EXPECT_EQ(s.particles.ParticlesList(), (std::vector<Particles::BaseParticles*>{&b}));
    s.particles.ClearParticles();
    s.Frames(1);
    EXPECT_TRUE(s.particles.ParticlesList().empty());
}

} // namespace
} // namespace Tolvane::Scripts
