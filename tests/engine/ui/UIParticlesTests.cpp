/*
 * Drives a particle system and its attractor frame by frame and checks particle counts, positions,
 * arrivals and the generated mesh. The fixture puts both components on one filled element, leaves
 * the attractor off, and counts its arrival events in arrived. A test emits, lets time pass
 * through Run where it matters, then reads the system's state; the attraction test switches the
 * attractor on first.
 */
#include "engine/ui/UIParticles.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class UIParticlesTest : public UiFixture {
protected:
    UIParticlesTest() {
        SceneObject& object = Element("Particles");
        Build::Fill(object);
        system = &object.AddComponent<UIParticleSystem>();
        system->SetSprite(Art::WhitePixel());
        attractor = &object.AddComponent<UIParticleAttractor>();
        attractor->m_system = system;
        // Off by default, so emitted particles stay free until a test enables it.
        attractor->SetEnabled(false);
        attractor->onParticleAttracted.Subscribe([this] { ++arrived; });
        scene.RunFrame(0.0f);
    }
    void Run(float seconds, float frame = 0.02f) {
        // Time passes in whole frames, so the total can overshoot the request: 0.05 seconds at
        // 0.02 takes three frames, 0.06 in all.
        for (float t = 0; t < seconds; t += frame) {
            scene.RunFrame(frame);
        }
    }
    UIParticleSystem* system = nullptr;
    UIParticleAttractor* attractor = nullptr;
    int arrived = 0;
};

TEST_F(UIParticlesTest, FreeParticlesBurstOutAndStayUntilAttracted) {
    system->SetEmitterPosition({540, 960});
    system->Emit(6);
    EXPECT_EQ(system->ParticleCount(), 6);
    Run(1.0f);
    EXPECT_EQ(system->ParticleCount(), 6);
    bool moved = false;
    for (const UIParticle& p : system->Particles()) {
        moved = moved || glm::length(p.position) > 50.0f;
    }
    EXPECT_TRUE(moved) << "particles spread from the emitter";
    EXPECT_EQ(arrived, 0);
}

TEST_F(UIParticlesTest, TheAttractorBringsEveryParticleToItsTargetAndReportsEachArrival) {
    system->SetEmitterPosition({540, 960});
    system->Emit(5);
    attractor->SetTargetPosition({1000, 1800});
    attractor->SetEnabled(true);
    Vector2 midway{0.0f};
    Run(attractor->travelSeconds * 0.5f);
    ASSERT_EQ(system->ParticleCount(), 5);
    // Copied by value, because the list is empty once the particles have arrived.
    midway = system->Particles()[0].position;
    // Half plus a whole travel time makes 1.5 journeys, enough for the last particle to arrive.
    Run(attractor->travelSeconds);
    EXPECT_EQ(arrived, 5);
    EXPECT_EQ(system->ParticleCount(), 0);
    // Halfway through, a particle is on its way, not at either end.
    const Vector2 target = system->ToLocal({1000, 1800});
    EXPECT_GT(glm::length(midway - target), 20.0f);
}

TEST_F(UIParticlesTest, SameSeedSameEmitsMoveAlike) {
    SceneObject& object = Element("Shadows");
    Build::Fill(object);
    auto& twin = object.AddComponent<UIParticleSystem>();
    system->SetSeed(77);
    twin.SetSeed(77);
    system->Emit(3);
    twin.Emit(3);
    Run(0.3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(system->Particles()[static_cast<size_t>(i)].position,
                  twin.Particles()[static_cast<size_t>(i)].position);
    }
}

TEST_F(UIParticlesTest, EachParticleIsDrawnAsOneQuadOfItsSprite) {
    system->Emit(4);
    MeshBuffer mesh;
    system->Populate(mesh, {});
    // Four particles give 4 x 4 = 16 vertices and 4 x 6 = 24 indices, two triangles a quad.
    EXPECT_EQ(mesh.Vertices().size(), 16u);
    EXPECT_EQ(mesh.Indices().size(), 24u);
    system->SetSprite(nullptr);
    MeshBuffer empty;
    system->Populate(empty, {});
    EXPECT_TRUE(empty.Empty());
}

TEST_F(UIParticlesTest, ALifetimeEndsFreeParticles) {
    system->lifetime = 0.5f;
    system->Emit(3);
    Run(0.6f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_EQ(arrived, 0);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
