// The CPU particle emitter: emission by bursts and rate, lives, motion,
// shapes, simulation space, stop actions, determinism, and what it hands to
// the draw list.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene_render/SceneRenderer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

// Bundles a scene with one emitter for a test. The members initialise in declaration order and
// each uses the one before it, so scene, object and emitter must stay in this order.
struct EmitterScene {
    Scene scene;
    SceneObject& object = scene.CreateObject("Emitter");
    ParticleSystem& emitter = object.AddComponent<ParticleSystem>();

    explicit EmitterScene(const ParticleSettings& settings = {}) { emitter.Settings = settings; }
    // Steps the emitter by `seconds` in frames of `frame` seconds.
    void Run(float seconds, float frame = 1.0f / 60.0f) {
        // Rounds to the nearest whole number of frames, because a float quotient such as 0.99 /
        // 0.01 may land just under 99 and truncation would lose a step.
        const int steps = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < steps; ++i) {
            emitter.Simulate(frame);
        }
    }
};

// Settings for a single burst at time 0. The burst fields are time, count, number of repeats and
// the interval between them; equal ends of the lifetime range give every particle the same life.
ParticleSettings Burst(int count, float lifetime = 1.0f) {
    ParticleSettings s;
    s.bursts = {{0.0f, count, 1, 0.0f}};
    s.startLifetime = {lifetime, lifetime};
    return s;
}

TEST(ParticleSystem, EmitsBurstsAndARateOverTheCycle) {
    ParticleSettings s;
    s.duration = 1.0f;
    // Lives of 5 s outlast the 1 s cycle, so the particle count equals the number emitted.
    s.startLifetime = {5.0f, 5.0f};
    s.rateOverTime = 30.0f;
    s.bursts = {{0.0f, 5, 1, 0.0f}, {0.5f, 2, 3, 0.1f}}; // 5 at 0; 2 at 0.5, 0.6, 0.7
    EmitterScene e(s);
    e.emitter.Play();
    EXPECT_EQ(e.emitter.ParticleCount(), 0u) << "what is due at 0 comes out on the next step";
    // The rate adds nothing visible yet: 30 per second over 0.01 s is 0.3 of a particle, so only
    // the burst of 5 shows.
    e.emitter.Simulate(0.01f);
    EXPECT_EQ(e.emitter.ParticleCount(), 5u);
    // Together with the first step this makes 100 steps, exactly the 1 s cycle.
    e.Run(0.99f, 0.01f);
    // 5 + 6 from the bursts, 30 from the rate over the whole second.
    EXPECT_EQ(e.emitter.ParticleCount(), 41u);
    EXPECT_FALSE(e.emitter.IsEmitting());
    EXPECT_TRUE(e.emitter.IsPlaying()) << "playing until the last particle died";
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    ParticleSettings s = Burst(20);
    s.shape.shape = ParticleShape::Sphere;
    s.startSpeed = {1.0f, 3.0f};
    s.startSize = {0.1f, 0.4f};
    s.startColor = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    s.seed = 42;
    // Each run builds a new scene, so the runs share nothing but their settings. The lambda
    // returns by value, which copies the particles out before the local emitter is destroyed.
    auto run = [](const ParticleSettings& settings) {
        EmitterScene e(settings);
        e.emitter.Play();
        e.Run(0.5f);
        return e.emitter.Particles();
    };
    const auto a = run(s);
    const auto b = run(s);
    ASSERT_EQ(a.size(), 20u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, not within a tolerance: the same seed and the same steps must repeat
        // every value.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
        EXPECT_EQ(a[i].startSize, b[i].startSize);
    }
    s.seed = 43;
    const auto c = run(s);
    // One differing particle is enough to show that the seed matters.
    EXPECT_NE(a[0].position, c[0].position);

    // Playing again re-seeds: the second play repeats the first.
    EmitterScene e(Burst(3));
    e.emitter.Play();
    e.emitter.Simulate(0.01f);
    // Kept as copies, since the emitter's particles are cleared and emitted anew before the
    // comparison.
    const Vector4 first = e.emitter.Particles()[0].startColor;
    const Vector3 firstVelocity = e.emitter.Particles()[0].velocity;
    // Clearing matters here: without it, index 0 could still be a particle of the first play.
    e.emitter.Stop(true);
    e.emitter.Play();
    e.emitter.Simulate(0.01f);
    EXPECT_EQ(e.emitter.Particles()[0].startColor, first);
    EXPECT_EQ(e.emitter.Particles()[0].velocity, firstVelocity);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLivesAndTheStopIsReportedOnce) {
    EmitterScene e(Burst(4, 0.5f));
    int stops = 0;
    e.emitter.OnStopped.Subscribe([&](ParticleSystem&) { ++stops; });
    e.emitter.Play();
    // Nine steps end at 0.45 s, inside the 0.5 s life. Particles appear at the end of the first
    // step, so after the next two steps they have lived ten steps of 0.05 s and are gone.
    e.Run(0.45f, 0.05f);
    EXPECT_EQ(e.emitter.ParticleCount(), 4u);
    e.Run(0.1f, 0.05f);
    EXPECT_EQ(e.emitter.ParticleCount(), 0u);
    // The cycle (1 s) is still running, so the play is not over yet.
    EXPECT_TRUE(e.emitter.IsPlaying());
    e.Run(1.0f, 0.05f);
    EXPECT_FALSE(e.emitter.IsPlaying());
    EXPECT_EQ(stops, 1);
    // Stepping on after the end must not report the stop a second time.
    e.Run(1.0f, 0.05f);
    EXPECT_EQ(stops, 1);
}

TEST(ParticleSystem, StopActionsApplyWhenThePlayEnds) {
    struct Case {
        ParticleStopAction action;
        bool destroyed;
        bool active;
    };
    for (const Case c :
         {Case{ParticleStopAction::None, false, true}, Case{ParticleStopAction::Callback, false, true},
          Case{ParticleStopAction::Disable, false, false}, Case{ParticleStopAction::Destroy, true, true}}) {
        ParticleSettings s = Burst(2, 0.2f);
        // The cycle of 0.1 s is shorter than the 0.2 s life, so it is the death of the last
        // particle that ends the play and triggers the action.
        s.duration = 0.1f;
        s.stopAction = c.action;
        EmitterScene e(s);
        e.emitter.Play();
        // Three steps reach 0.15 s: the cycle is over but the particles are still alive, so no
        // action may have been applied. Three more reach 0.3 s, past their death.
        e.Run(0.15f, 0.05f);
        EXPECT_FALSE(e.object.IsDestroyed()) << "not before the last particle died";
        e.Run(0.15f, 0.05f);
        EXPECT_EQ(e.object.IsDestroyed(), c.destroyed) << static_cast<int>(c.action);
        // The active flag is only compared for objects that survive; in the Destroy row its value
        // is not read.
        if (!c.destroyed) {
            EXPECT_EQ(e.object.ActiveSelf(), c.active) << static_cast<int>(c.action);
        }
    }
}

TEST(ParticleSystem, StopEndsEmissionAndClearEndsThePlayAtOnce) {
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 100.0f;
    s.startLifetime = {0.5f, 0.5f};
    EmitterScene e(s);
    e.emitter.Play();
    e.Run(3.0f, 0.1f);
    EXPECT_TRUE(e.emitter.IsEmitting()) << "a looping emitter keeps going";
    // In the steady state births balance deaths: 100 per second times a 0.5 s life is 50. The
    // tolerance of one allows for a birth or death falling on either side of a frame edge.
    EXPECT_NEAR(static_cast<float>(e.emitter.ParticleCount()), 50.0f, 1.0f);
    // A plain Stop ends emission but lets live particles run out, so the play lasts until the 0.6
    // s below have outlived the 0.5 s life.
    e.emitter.Stop();
    EXPECT_TRUE(e.emitter.IsPlaying());
    e.Run(0.6f, 0.1f);
    EXPECT_FALSE(e.emitter.IsPlaying());

    e.emitter.Play();
    e.Run(0.3f, 0.1f);
    int stops = 0;
    // Subscribed only now, so the end of the first play is not counted.
    e.emitter.OnStopped.Subscribe([&](ParticleSystem&) { ++stops; });
    // Clearing ends the play inside the call: the stop is already reported with no further
    // Simulate.
    e.emitter.Stop(true);
    EXPECT_EQ(e.emitter.ParticleCount(), 0u);
    EXPECT_FALSE(e.emitter.IsPlaying());
    EXPECT_EQ(stops, 1);
}

TEST(ParticleSystem, StartDelayAndTheParticleCapHoldEmissionBack) {
    // A life of 5 s keeps deaths out of the count, so what is seen depends on the delay and the
    // cap alone.
    ParticleSettings s = Burst(50, 5.0f);
    s.startDelay = 0.5f;
    s.maxParticles = 30;
    EmitterScene e(s);
    e.emitter.Play();
    e.Run(0.45f, 0.05f);
    EXPECT_EQ(e.emitter.ParticleCount(), 0u);
    // Eleven steps in all reach 0.55 s, past the 0.5 s delay. The burst of 50 then comes out cut
    // to the cap of 30.
    e.Run(0.1f, 0.05f);
    EXPECT_EQ(e.emitter.ParticleCount(), 30u);
}

TEST(ParticleSystem, GravityAndDragShapeTheFlight) {
    ParticleSettings s = Burst(1, 10.0f);
    s.shape.shape = ParticleShape::Point;
    s.startSpeed = {0.0f, 0.0f};
    s.gravityModifier = 2.0f;
    EmitterScene e(s);
    e.emitter.Play();
    // This tiny step only brings the particle out; the 100 steps that follow then act on it for a
    // full second.
    e.emitter.Simulate(0.001f);
    e.Run(1.0f, 0.01f);
    EXPECT_NEAR(e.emitter.Particles()[0].velocity.y, -2.0f * 9.81f, 0.01f);
    // Half of 19.62 m/s² over one second is a fall of 9.81. Stepwise integration lands slightly
    // beside that, so the bound leaves room.
    EXPECT_LT(e.emitter.Particles()[0].position.y, -9.0f);

    ParticleSettings d = Burst(1, 10.0f);
    d.shape.shape = ParticleShape::Point;
    d.startSpeed = {4.0f, 4.0f};
    d.drag = 1.0f;
    EmitterScene f(d);
    f.emitter.Play();
    f.emitter.Simulate(0.001f);
    f.Run(1.0f, 0.01f);
    // With a start speed of 4 the expected value is about 4 × 0.366 = 1.46, which the two bounds
    // enclose.
    const float speed = glm::length(f.emitter.Particles()[0].velocity);
    EXPECT_GT(speed, 1.0f);
    EXPECT_LT(speed, 2.0f); // (1 - 0.01)^100 ≈ 0.37 of the start speed
}

TEST(ParticleSystem, EachShapeEmitsFromItsVolumeInItsDirections) {
    struct Case {
        const char* name;
        ParticleShapeSettings shape;
    };
    // The shape fields are the kind, the cone's angle from its axis in degrees, the radius, the
    // full box size and whether to emit from the shell only. Fields a kind has no use for hold
    // fillers.
    const Case cases[] = {
        {"cone", {ParticleShape::Cone, 30.0f, 0.5f, Vector3(1.0f), false}},
        {"cone shell", {ParticleShape::Cone, 30.0f, 0.5f, Vector3(1.0f), true}},
        {"sphere", {ParticleShape::Sphere, 0.0f, 0.8f, Vector3(1.0f), false}},
        {"sphere shell", {ParticleShape::Sphere, 0.0f, 0.8f, Vector3(1.0f), true}},
        {"box", {ParticleShape::Box, 0.0f, 0.0f, Vector3(2.0f, 0.2f, 1.0f), false}},
        {"point", {ParticleShape::Point, 0.0f, 0.0f, Vector3(1.0f), false}},
    };
    for (const Case& c : cases) {
        ParticleSettings s = Burst(200);
        s.shape = c.shape;
        EmitterScene e(s);
        e.emitter.Play();
        e.emitter.Simulate(0.001f); // emitted at the end of the step: not moved yet
        ASSERT_EQ(e.emitter.ParticleCount(), 200u) << c.name;
        for (const Particle& p : e.emitter.Particles()) {
            // Normalising needs a velocity other than zero, so these cases rely on the default
            // start speed not being zero.
            const Vector3 dir = glm::normalize(p.velocity);
            switch (c.shape.shape) {
            case ParticleShape::Cone: {
                // A cone emits from a flat disc at y = 0 around the +Y axis, so its radius is
                // measured in the XZ plane.
                EXPECT_NEAR(p.position.y, 0.0f, 1e-6f) << c.name;
                const float r = glm::length(Vector3(p.position.x, 0.0f, p.position.z));
                EXPECT_LE(r, 0.5f + 1e-5f) << c.name;
                if (c.shape.fromShell) {
                    EXPECT_NEAR(r, 0.5f, 1e-4f) << c.name;
                }
                // A larger y means closer to the axis: at the 30° edge y is cos 30°, about 0.866,
                // and inside the cone it is higher.
                EXPECT_GE(dir.y, std::cos(glm::radians(30.0f)) - 1e-4f) << c.name;
                break;
            }
            case ParticleShape::Sphere: {
                const float r = glm::length(p.position);
                EXPECT_LE(r, 0.8f + 1e-5f) << c.name;
                if (c.shape.fromShell) {
                    EXPECT_NEAR(r, 0.8f, 1e-4f) << c.name;
                }
                // A dot product of 1 between two unit vectors means the particle flies straight
                // away from the centre.
                EXPECT_NEAR(glm::dot(glm::normalize(p.position), dir), 1.0f, 1e-3f) << c.name << " outward";
                break;
            }
            case ParticleShape::Box:
                // The limits are half the box size (2, 0.2, 1), as the box is centred on the
                // emitter.
                EXPECT_LE(std::abs(p.position.x), 1.0f) << c.name;
                EXPECT_LE(std::abs(p.position.y), 0.1f) << c.name;
                EXPECT_LE(std::abs(p.position.z), 0.5f) << c.name;
                EXPECT_NEAR(dir.y, 1.0f, 1e-6f) << c.name;
                break;
            case ParticleShape::Point:
                EXPECT_EQ(p.position, Vector3(0.0f)) << c.name;
                EXPECT_NEAR(dir.y, 1.0f, 1e-6f) << c.name;
                break;
            }
        }
    }
}

TEST(ParticleSystem, WorldParticlesStayBehindAMovingEmitterAndLocalOnesRideAlong) {
    for (const ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSettings s = Burst(1, 10.0f);
        s.shape.shape = ParticleShape::Point;
        // Without a start speed, only the simulation space decides where the particle ends up.
        s.startSpeed = {0.0f, 0.0f};
        s.space = space;
        EmitterScene e(s);
        e.object.GetTransform().SetPosition({1, 2, 3});
        e.emitter.Play();
        e.emitter.Simulate(0.01f);
        // The emitter moves after the particle came out at x = 1, which is what separates the two
        // spaces. BuildQuads gives world positions in both, so the local particle shows up at x =
        // 5.
        e.object.GetTransform().SetPosition({5, 2, 3});
        e.emitter.Simulate(0.01f);
        const auto& quads = e.emitter.BuildQuads();
        ASSERT_EQ(quads.size(), 1u);
        const Vector3 expected = space == ParticleSpace::World ? Vector3(1, 2, 3) : Vector3(5, 2, 3);
        EXPECT_NEAR(glm::distance(quads[0].position, expected), 0.0f, 1e-5f);
    }
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSettings s = Burst(1, 2.0f);
    s.startSize = {0.5f, 0.5f};
    s.startColor = {{1.0f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f, 1.0f}};
    // Keys pair a fraction of the life with a factor on the start size: 0 at birth, 2 at half
    // life, 1 at the end.
    s.sizeOverLifetime = {{{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}}};
    s.colorOverLifetime = {{{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 1, 1, 0}}}};
    EmitterScene e(s);
    e.emitter.Play();
    e.emitter.Simulate(0.001f);
    EXPECT_NEAR(e.emitter.BuildQuads()[0].size, 0.0f, 1e-6f);
    // The particle was born at the end of the previous step with age 0, so one second of its 2 s
    // life is exactly half.
    e.emitter.Simulate(1.0f);
    const auto half = e.emitter.BuildQuads()[0];
    EXPECT_NEAR(half.size, 1.0f, 1e-5f); // 0.5 × 2 at half life
    // Start colour times curve: red is 1 × 0.5, green 0.5 × 1 and alpha 1 × 0.5.
    EXPECT_NEAR(half.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(half.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(half.color.a, 0.5f, 1e-5f);
    e.emitter.Simulate(0.5f);
    // At 1.5 s of 2 s the curve is midway between 2 and 1, so the size is 0.5 × 1.5.
    EXPECT_NEAR(e.emitter.BuildQuads()[0].size, 0.75f, 1e-5f);

    // Curves clamp outside their keys; no keys is 1.
    const ParticleCurve curve{{{0.2f, 3.0f}, {0.8f, 5.0f}}};
    EXPECT_EQ(curve.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(ParticleCurve{}.Evaluate(0.4f), 1.0f);
}

TEST(ParticleSystem, FrameRateDoesNotChangeHowManyAreEmitted) {
    ParticleSettings s;
    s.duration = 2.0f;
    s.rateOverTime = 37.0f;
    s.startLifetime = {10.0f, 10.0f};
    // Three particles at 0.25, 0.55, 0.85 and 1.15 s make 12, and 37 per second over 2 s makes 74.
    // With frames of 0.5 s, two of the bursts fall into one step and both must still come out.
    s.bursts = {{0.25f, 3, 4, 0.3f}};
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.5f}) {
        EmitterScene e(s);
        e.emitter.Play();
        e.Run(2.0f, frame);
        EXPECT_EQ(e.emitter.ParticleCount(), 74u + 12u) << frame;
    }
}

TEST(ParticleSystem, TheSceneRendererHandsLiveEmittersToTheDrawList) {
    ParticleSettings s = Burst(7, 1.0f);
    EmitterScene e(s);
    e.object.SetLayer(5);
    e.emitter.Material = std::make_shared<Render::Material>(Render::ShaderKind::Unlit);
    e.emitter.Settings.sortingOrder = 2;
    SceneObject& idle = e.scene.CreateObject("Idle");
    idle.AddComponent<ParticleSystem>(); // no particles: left out
    Render::DrawList list;
    e.emitter.Play();
    // Play alone has emitted nothing yet, so neither emitter has anything to draw.
    Engine::SceneRenderer::Collect(e.scene, list);
    EXPECT_TRUE(list.Particles().empty());

    e.emitter.Simulate(0.01f);
    // Collect replaces what the list held before; the last check of this test, which expects an
    // empty list, depends on that.
    Engine::SceneRenderer::Collect(e.scene, list);
    ASSERT_EQ(list.Particles().size(), 1u);
    const Render::ParticleItem& item = list.Particles()[0];
    EXPECT_EQ(item.quads->size(), 7u);
    EXPECT_EQ(item.layer, 5);
    EXPECT_EQ(item.sortingOrder, 2);
    // The item refers to the emitter's own material by raw pointer.
    EXPECT_EQ(item.material, e.emitter.Material.get());

    // A camera that does not see layer 5 draws nothing of it.
    Render::NullRenderer renderer;
    renderer.BeginFrame({64, 64});
    Render::Camera camera;
    camera.cullingMask = Render::kAllLayers & ~Render::LayerBit(5);
    renderer.Render(camera, list, {});
    EXPECT_EQ(renderer.FrameStats().triangles, 0u);
    camera.cullingMask = Render::kAllLayers;
    renderer.Render(camera, list, {});
    // Seven quads of two triangles each. The culled call before it added none to the frame's
    // total.
    EXPECT_EQ(renderer.FrameStats().triangles, 14u);

    // The particles are still there, but an inactive object is left out of the list.
    e.object.SetActive(false);
    Engine::SceneRenderer::Collect(e.scene, list);
    EXPECT_TRUE(list.Particles().empty());
}

} // namespace
} // namespace Tolvane::Engine
