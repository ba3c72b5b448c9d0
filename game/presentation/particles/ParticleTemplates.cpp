/*
 * Describes the particle effects in code. EffectTemplates pairs each effect name with a builder,
 * and a builder puts the matching effect component on the root and hangs one or more emitters
 * below it. Most settings start from OneShot or Looping, which decide how the effect ends:
 * BaseParticles removes one-shot effects when their emitters stop and leaves looping ones alone.
 * MakeSteam and MakeConfetti work differently, as they configure an emitter the caller already has
 * and add no effect component.
 */
#include "game/presentation/particles/ParticleTemplates.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"

namespace Tolvane::Scripts::Particles {

namespace {

using Engine::ParticleSettings;
using Engine::ParticleShape;
using Engine::ParticleSpace;
using Engine::ParticleStopAction;
using Engine::Vector3;
using Engine::Vector4;
using Material = std::shared_ptr<Engine::Render::Material>;

// A one-shot emitter that plays when its template is built; it only reports
// its stop, the effect on the root decides what happens then.
ParticleSettings OneShot(float duration, std::uint32_t seed) {
    ParticleSettings s;
    s.duration = duration;
    s.looping = false;
    s.playOnAwake = true;
    // In world space, particles already thrown out stay where they are if the emitter moves.
    s.space = ParticleSpace::World;
    s.stopAction = ParticleStopAction::Callback;
    // Callers here pass a different seed for each emitter, so emitters of one effect do not share
    // a random sequence.
    s.seed = seed;
    return s;
}

// Builds on OneShot and overrides what differs. The looping flag is what makes
// BaseParticles::IsOneShot false and so keeps the effect from destroying itself, and local space
// lets the particles travel with the emitter.
ParticleSettings Looping(float duration, std::uint32_t seed) {
    ParticleSettings s = OneShot(duration, seed);
    s.looping = true;
    s.space = ParticleSpace::Local;
    s.stopAction = ParticleStopAction::None;
    return s;
}

// Fades in quickly and out towards the end of life.
Engine::ParticleGradient FadeInOut(float peak = 1.0f) {
    // Keys are fractions of a particle's life. One that lives 1 second reaches the peak after 0.15
    // seconds and starts to fade at 0.7. The colour stays white, so only alpha changes.
    return {{{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, peak}}, {0.7f, {1, 1, 1, peak}}, {1.0f, {1, 1, 1, 0}}}};
}
Engine::ParticleGradient FadeOut() {
    // Full strength for the first 60% of life: a particle that lives 0.5 seconds starts to fade at
    // 0.3.
    return {{{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
}

ParticleSystem& AddEmitter(Engine::SceneObject& root, const char* name, const ParticleSettings& settings,
                           const Material& material, const Vector3& position = Vector3(0.0f),
                           const Vector3& euler = Vector3(0.0f)) {
    // The emitter must sit below the root, since BaseParticles::Start looks for emitters there and
    // they are to die with the effect.
    Engine::SceneObject& object = root.GetScene().CreateObject(name, &root);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles(euler);
    auto& emitter = object.AddComponent<ParticleSystem>();
    emitter.Settings = settings;
    emitter.Material = material;
    return emitter;
}

// Two emitters fire together slightly above the root, heavy shards and slow dust. The object stays
// until both have stopped.
void BuildPot(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<PotParticles>();
    ParticleSettings shards = OneShot(0.1f, 0x5007u);
    shards.bursts = {{0.0f, 14, 1, 0.0f}};
    shards.shape = {ParticleShape::Cone, 55.0f, 0.18f, Vector3(1.0f), false};
    shards.startSpeed = {2.2f, 4.0f};
    shards.startLifetime = {0.55f, 0.85f};
    shards.startSize = {0.07f, 0.15f};
    shards.startRotation = {0.0f, 360.0f};
    shards.angularVelocity = {-540.0f, 540.0f};
    shards.gravityModifier = 1.3f;
    shards.startColor = {{0.74f, 0.40f, 0.23f, 1.0f}, {0.52f, 0.26f, 0.15f, 1.0f}};
    // Shards shrink away in the last quarter of their life instead of fading, so they need no
    // colour curve.
    shards.sizeOverLifetime = {{{0.0f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}};
    AddEmitter(root, "Shards", shards, looks.Chip(), {0.0f, 0.3f, 0.0f});

    ParticleSettings dust = OneShot(0.1f, 0xD057u);
    dust.bursts = {{0.0f, 9, 1, 0.0f}};
    dust.shape = {ParticleShape::Sphere, 0.0f, 0.3f, Vector3(1.0f), false};
    dust.startSpeed = {0.3f, 0.8f};
    dust.drag = 1.5f;
    dust.startLifetime = {0.5f, 0.8f};
    dust.startSize = {0.3f, 0.5f};
    dust.startRotation = {0.0f, 360.0f};
    dust.startColor = {{0.88f, 0.80f, 0.68f, 0.75f}, {0.78f, 0.70f, 0.58f, 0.6f}};
    // Puffs spread as they thin out: one that starts with size 0.5 grows from 0.3 to 0.65.
    dust.sizeOverLifetime = {{{0.0f, 0.6f}, {1.0f, 1.3f}}};
    dust.colorOverLifetime = FadeOut();
    AddEmitter(root, "Dust", dust, looks.Dust(), {0.0f, 0.3f, 0.0f});
}

// Shared by the ground and landing effects. The given speed is the upper limit and the slowest
// particle gets 60% of it, so 1.1 yields 0.66 to 1.1. The result does not play on its own; a
// caller whose component does not start it must turn playOnAwake back on.
ParticleSettings GroundDust(std::uint32_t seed, int count, float radius, float speed) {
    ParticleSettings s = OneShot(0.1f, seed);
    s.playOnAwake = false; // the ground effect plays it itself
    s.bursts = {{0.0f, count, 1, 0.0f}};
    // A flat ring: out along the ground, hardly up.
    s.shape = {ParticleShape::Cone, 84.0f, radius, Vector3(1.0f), true};
    s.startSpeed = {speed * 0.6f, speed};
    s.drag = 2.8f;
    s.startLifetime = {0.45f, 0.75f};
    s.startSize = {0.16f, 0.3f};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-60.0f, 60.0f};
    s.startColor = {{0.86f, 0.79f, 0.66f, 0.8f}, {0.74f, 0.67f, 0.55f, 0.65f}};
    s.sizeOverLifetime = {{{0.0f, 0.5f}, {1.0f, 1.4f}}};
    s.colorOverLifetime = FadeOut();
    return s;
}

void BuildGround(Engine::SceneObject& root, const ParticleLooks& looks) {
    auto& effect = root.AddComponent<GroundParticles>();
    // Hands the emitter to the component, whose Awake subscribes to the stop event and only then
    // plays it. That order is why the dust does not start by itself.
    effect.m_particles = &AddEmitter(root, "Dust", GroundDust(0x6A0Du, 12, 0.45f, 1.1f), looks.Dust());
}

void BuildLanding(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<LandingParticles>();
    ParticleSettings ring = GroundDust(0x1A4Du, 26, 0.6f, 2.2f);
    // LandingParticles has no code that starts an emitter, so without this the ring would never
    // appear and Update would count it as finished.
    ring.playOnAwake = true;
    ring.startSize = {0.25f, 0.42f};
    AddEmitter(root, "Ring", ring, looks.Dust());

    ParticleSettings sparkles = OneShot(0.3f, 0x57A4u);
    // Two waves of 6. The second, at 0.15, has to fall within the emitter's duration of 0.3.
    sparkles.bursts = {{0.0f, 6, 1, 0.0f}, {0.15f, 6, 1, 0.0f}};
    sparkles.shape = {ParticleShape::Cone, 30.0f, 0.5f, Vector3(1.0f), false};
    sparkles.startSpeed = {0.6f, 1.4f};
    sparkles.drag = 1.0f;
    sparkles.startLifetime = {0.5f, 0.9f};
    sparkles.startSize = {0.12f, 0.22f};
    sparkles.startColor = {{1.0f, 0.93f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    sparkles.sizeOverLifetime = {{{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
    AddEmitter(root, "Sparkles", sparkles, looks.Star(), {0.0f, 0.1f, 0.0f});
}

void BuildGeneric(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<GenericParticles>();
    ParticleSettings puff = OneShot(0.1f, 0x6E4Eu);
    puff.bursts = {{0.0f, 12, 1, 0.0f}};
    puff.shape = {ParticleShape::Sphere, 0.0f, 0.2f, Vector3(1.0f), false};
    puff.startSpeed = {0.8f, 1.6f};
    puff.drag = 2.0f;
    puff.startLifetime = {0.4f, 0.8f};
    puff.startSize = {0.1f, 0.2f};
    // A quarter turn covers every look, because the star texture is the same after turning by 90
    // degrees.
    puff.startRotation = {0.0f, 90.0f};
    puff.startColor = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.88f, 0.5f, 1.0f}};
    // Swells quickly and then shrinks to nothing, which ends each star without an alpha fade.
    puff.sizeOverLifetime = {{{0.0f, 0.3f}, {0.15f, 1.0f}, {1.0f, 0.0f}}};
    AddEmitter(root, "Puff", puff, looks.Star());
}

void BuildTest(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<TestParticles>();
    ParticleSettings burst = OneShot(0.1f, 0x7E57u);
    burst.bursts = {{0.0f, 24, 1, 0.0f}};
    burst.shape = {ParticleShape::Sphere, 0.0f, 0.1f, Vector3(1.0f), true};
    burst.startSpeed = {1.5f, 2.0f};
    burst.drag = 1.2f;
    burst.startLifetime = {0.8f, 1.0f};
    burst.startSize = {0.2f, 0.3f};
    burst.startColor = {{1.0f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.5f, 1.0f, 1.0f}};
    burst.colorOverLifetime = FadeOut();
    AddEmitter(root, "Burst", burst, looks.Chip());
}

void BuildGlitter(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<GlitterParticles>();
    ParticleSettings glitter = OneShot(1.2f, 0x617Au);
    // A steady stream rather than a burst: 22 per second over 1.2 seconds makes about 26 motes.
    // The duration therefore sets how many appear, unlike in the burst effects.
    glitter.rateOverTime = 22.0f;
    glitter.shape = {ParticleShape::Sphere, 0.0f, 0.65f, Vector3(1.0f), false};
    glitter.startSpeed = {0.05f, 0.25f};
    glitter.startLifetime = {0.5f, 0.9f};
    glitter.startSize = {0.1f, 0.22f};
    glitter.startRotation = {0.0f, 45.0f};
    glitter.angularVelocity = {-90.0f, 90.0f};
    glitter.startColor = {{1.0f, 0.84f, 0.35f, 1.0f}, {1.0f, 1.0f, 0.9f, 1.0f}};
    // Twinkle: grow in, shrink out.
    glitter.sizeOverLifetime = {{{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.6f}, {1.0f, 0.0f}}};
    AddEmitter(root, "Glitter", glitter, looks.Star());
}

void BuildSparks(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<SparkParticles>();
    ParticleSettings sparks = OneShot(0.1f, 0x59A4u);
    sparks.bursts = {{0.0f, 28, 1, 0.0f}};
    sparks.shape = {ParticleShape::Cone, 40.0f, 0.05f, Vector3(1.0f), false};
    // Fast but short-lived: even 6.0 for 0.6 seconds carries a spark at most 3.6 units, before
    // drag and gravity are counted.
    sparks.startSpeed = {3.0f, 6.0f};
    sparks.gravityModifier = 0.9f;
    sparks.drag = 0.6f;
    sparks.startLifetime = {0.3f, 0.6f};
    sparks.startSize = {0.035f, 0.06f};
    sparks.stretch = 3.0f;
    sparks.startRotation = {0.0f, 180.0f};
    sparks.startColor = {{1.0f, 0.95f, 0.7f, 1.0f}, {1.0f, 0.8f, 0.4f, 1.0f}};
    // Cools from white through orange to red, with alpha falling over the second half so the
    // additive glow dies away.
    sparks.colorOverLifetime = {
        {{0.0f, {1, 1, 1, 1}}, {0.5f, {1.0f, 0.6f, 0.2f, 1}}, {1.0f, {0.9f, 0.2f, 0.1f, 0}}}};
    AddEmitter(root, "Sparks", sparks, looks.Glow());
}

void BuildFireworks(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<FireworksParticles>();
    struct Shell {
        const char* name;
        Vector3 position;
        float delay;
        Vector4 a;
        Vector4 b;
    };
    // Positions are relative to the root and the delays stagger the bursts. Red stars live at
    // least 0.9 seconds, so they are still in the air when Gold goes off at 0.7.
    const Shell shells[] = {
        {"Red", {-1.2f, 2.2f, 0.0f}, 0.0f, {1.0f, 0.35f, 0.3f, 1}, {1.0f, 0.7f, 0.4f, 1}},
        {"Blue", {1.1f, 2.6f, 0.3f}, 0.35f, {0.4f, 0.6f, 1.0f, 1}, {0.7f, 0.9f, 1.0f, 1}},
        {"Gold", {0.0f, 3.0f, -0.3f}, 0.7f, {1.0f, 0.85f, 0.3f, 1}, {1.0f, 1.0f, 0.8f, 1}},
    };
    std::uint32_t seed = 0xF14Eu;
    for (const Shell& shell : shells) {
        // Each shell gets the next seed; with a shared one the three bursts would scatter alike.
        ParticleSettings star = OneShot(0.1f, seed++);
        star.startDelay = shell.delay;
        star.bursts = {{0.0f, 40, 1, 0.0f}};
        star.shape = {ParticleShape::Sphere, 0.0f, 0.05f, Vector3(1.0f), true};
        star.startSpeed = {2.4f, 3.0f};
        star.drag = 1.1f;
        star.gravityModifier = 0.25f;
        star.startLifetime = {0.9f, 1.3f};
        star.startSize = {0.12f, 0.18f};
        star.startColor = {shell.a, shell.b};
        star.colorOverLifetime = FadeOut();
        star.sizeOverLifetime = {{{0.0f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.2f}}};
        AddEmitter(root, shell.name, star, looks.Star(), shell.position);
    }
}

void BuildBubbles(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<BubbleParticles>();
    ParticleSettings bubbles = Looping(2.0f, 0xB0B1u);
    // With lives of 1.0 to 1.6 seconds, about 8 bubbles are in view at a time once the stream has
    // settled.
    bubbles.rateOverTime = 6.0f;
    // A thin slab, so bubbles start at nearly one height, spread over 1.2 × 1.2, and leave along
    // its +Y.
    bubbles.shape = {ParticleShape::Box, 0.0f, 0.0f, Vector3(1.2f, 0.05f, 1.2f), false};
    bubbles.startSpeed = {0.3f, 0.6f};
    bubbles.startLifetime = {1.0f, 1.6f};
    bubbles.startSize = {0.08f, 0.16f};
    bubbles.startColor = {{0.85f, 0.97f, 1.0f, 0.9f}, {0.7f, 0.9f, 1.0f, 0.7f}};
    bubbles.sizeOverLifetime = {{{0.0f, 0.6f}, {1.0f, 1.1f}}};
    bubbles.colorOverLifetime = FadeInOut();
    AddEmitter(root, "Bubbles", bubbles, looks.Ring());
}

void BuildWindLines(Engine::SceneObject& root, const ParticleLooks& looks) {
    root.AddComponent<WindLinesParticles>();
    ParticleSettings wind = Looping(3.0f, 0x3141u);
    wind.rateOverTime = 3.0f;
    // Gives two streaks at once, as the rate alone would bring them in one by one.
    wind.bursts = {{0.0f, 2, 1, 0.0f}};
    // The box emits along its +Y; the emitter is turned so that points along +X.
    wind.shape = {ParticleShape::Box, 0.0f, 0.0f, Vector3(2.5f, 0.2f, 3.0f), false};
    wind.startSpeed = {2.5f, 3.5f};
    wind.startLifetime = {1.0f, 1.6f};
    wind.startSize = {0.035f, 0.05f};
    wind.stretch = 14.0f;
    wind.startColor = {{1.0f, 1.0f, 1.0f, 0.55f}, {0.9f, 0.95f, 1.0f, 0.35f}};
    wind.colorOverLifetime = FadeInOut();
    // Starts 3 units to the -X side. Streaks cover between 2.5 and 5.6 units in their life, so
    // many of them cross the root's position.
    AddEmitter(root, "Wind", wind, looks.Dust(), {-3.0f, 1.5f, 0.0f}, {0.0f, 0.0f, -90.0f});
}

} // namespace

std::vector<EffectTemplate> EffectTemplates(std::shared_ptr<const ParticleLooks> looks) {
    using Build = void (*)(Engine::SceneObject&, const ParticleLooks&);
    // Each name must equal the class name of the component its builder adds, because
    // ParticlesController looks templates up by that class name.
    const std::pair<const char*, Build> table[] = {
        {"GenericParticles", BuildGeneric}, {"GroundParticles", BuildGround},
        {"LandingParticles", BuildLanding}, {"PotParticles", BuildPot},
        {"TestParticles", BuildTest},       {"GlitterParticles", BuildGlitter},
        {"SparkParticles", BuildSparks},    {"FireworksParticles", BuildFireworks},
        {"BubbleParticles", BuildBubbles},  {"WindLinesParticles", BuildWindLines},
    };
    std::vector<EffectTemplate> out;
    for (const auto& [name, build] : table) {
        out.push_back(
            {name, [looks, build](Engine::SceneObject& root, Engine::Container&) { build(root, *looks); }});
    }
    return out;
}

// Replaces the emitter's settings and material as a whole, so anything the owner set before is
// lost. Starting it is left to the owner, and nothing happens to the object when it stops.
void MakeSteam(Engine::ParticleSystem& emitter, const ParticleLooks& looks) {
    ParticleSettings s = OneShot(0.25f, 0x57EAu);
    s.playOnAwake = false;
    s.stopAction = ParticleStopAction::None;
    s.bursts = {{0.0f, 5, 1, 0.0f}};
    // Adds to the burst: 5 puffs at once and 16 × 0.25 = 4 more while it runs, about 9 per play.
    s.rateOverTime = 16.0f;
    s.shape = {ParticleShape::Cone, 18.0f, 0.08f, Vector3(1.0f), false};
    s.startSpeed = {0.8f, 1.3f};
    s.drag = 2.0f;
    s.startLifetime = {0.45f, 0.7f};
    s.startSize = {0.12f, 0.2f};
    s.startRotation = {0.0f, 360.0f};
    s.startColor = {{1.0f, 1.0f, 1.0f, 0.7f}, {0.9f, 0.92f, 0.95f, 0.5f}};
    s.sizeOverLifetime = {{{0.0f, 0.5f}, {1.0f, 1.6f}}};
    s.colorOverLifetime = FadeOut();
    emitter.Settings = s;
    emitter.Material = looks.Dust();
}

// Set up like the steam, to be played by its owner, but with a single burst of 30 chips.
void MakeConfetti(Engine::ParticleSystem& emitter, const ParticleLooks& looks) {
    ParticleSettings s = OneShot(0.1f, 0xC0F7u);
    s.playOnAwake = false;
    s.stopAction = ParticleStopAction::None;
    s.bursts = {{0.0f, 30, 1, 0.0f}};
    s.shape = {ParticleShape::Cone, 30.0f, 0.1f, Vector3(1.0f), false};
    s.startSpeed = {3.0f, 4.5f};
    // Half gravity and strong drag make the chips slow down and flutter instead of dropping like
    // the pot's shards.
    s.gravityModifier = 0.5f;
    s.drag = 1.4f;
    s.startLifetime = {1.2f, 1.8f};
    s.startSize = {0.06f, 0.1f};
    s.stretch = 0.6f;
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-400.0f, 400.0f};
    s.startColor = {{1.0f, 0.3f, 0.4f, 1.0f}, {0.3f, 0.8f, 1.0f, 1.0f}};
    s.colorOverLifetime = FadeOut();
    emitter.Settings = s;
    emitter.Material = looks.Chip();
}

} // namespace Tolvane::Scripts::Particles
