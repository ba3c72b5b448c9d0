#pragma once

// A CPU particle emitter: bursts and a steady rate, lifetime, speed, gravity,
// colour and size ranges with over-life curves, cone/sphere/box shapes, world
// or local simulation, a stop action and its own seeded generator. The scene
// renderer hands its live particles to the draw list as camera-facing quads.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleQuads.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tolvane::Engine {

// A value drawn uniformly between two bounds (equal bounds give a constant).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour drawn between two colours (a random mix of the two).
struct ParticleColorRange {
    Vector4 a{1.0f};
    Vector4 b{1.0f};
    Vector4 Pick(Random& random) const;
};

// Piecewise-linear curve over normalised life 0..1, keys as (time, value) in
// rising time. No keys is a constant 1.
struct ParticleCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

// Colour over normalised life; no keys is constant white. Multiplied into
// each particle's start colour.
struct ParticleGradient {
    std::vector<std::pair<float, Vector4>> keys;
    Vector4 Evaluate(float t) const;
};

enum class ParticleShape {
    Point,  // from the emitter's origin along its +Y
    Cone,   // from a disc of `radius` in the XZ plane, within `angle` of +Y
    Sphere, // from inside a sphere of `radius` (its shell with `fromShell`), outward
    Box,    // from inside a box of `boxSize`, along +Y
};

struct ParticleShapeSettings {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f; // degrees, cone only
    float radius = 0.5f;
    Vector3 boxSize{1.0f};
    bool fromShell = false;
};

enum class ParticleSpace {
    Local, // particles move with the emitter
    World, // particles stay where they were emitted
};

enum class ParticleStopAction {
    None,
    Disable,  // deactivates the emitter's object
    Destroy,  // destroys the emitter's object
    Callback, // only raises OnStopped (raised for every action)
};

// `count` particles at `time` seconds into each cycle (0 <= time < duration), `cycles` times, `interval`
// apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

struct ParticleSettings {
    float duration = 1.0f; // one emission cycle, seconds
    bool looping = false;
    bool playOnAwake = false;
    float startDelay = 0.0f;
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{1.0f, 1.0f};
    ParticleRange startSize{0.1f, 0.1f};
    float stretch = 1.0f;                      // quad width over height
    ParticleRange startRotation{0.0f, 0.0f};   // degrees
    ParticleRange angularVelocity{0.0f, 0.0f}; // degrees per second
    ParticleColorRange startColor;
    float gravityModifier = 0.0f; // multiples of 9.81 m/s² downward (world -Y)
    float drag = 0.0f;            // fraction of speed lost per second
    float rateOverTime = 0.0f;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShapeSettings shape;
    ParticleSpace space = ParticleSpace::Local;
    ParticleCurve sizeOverLifetime;
    ParticleGradient colorOverLifetime;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::uint32_t seed = 1;
    // Scene draw order among transparent particle emitters.
    int sortingOrder = 0;
};

struct Particle {
    Vector3 position{0.0f}; // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    float rotation = 0.0f;        // radians
    float angularVelocity = 0.0f; // radians per second
    Vector4 startColor{1.0f};
};

class ParticleSystem : public Component {
public:
    ParticleSettings Settings;
    std::shared_ptr<Render::Material> Material;

    // Raised once when a play has ended: emission over and every particle gone.
    Event<ParticleSystem&> OnStopped;

    // Starts (or restarts) emission from the beginning of the cycle (what is
    // due at time 0 comes out on the next step), re-seeded
    // from Settings.seed, so every play of one seed is the same. Live
    // particles of an earlier play keep going.
    void Play();
    // Changes the seed, for this play too (what is still to be emitted comes
    // from the new sequence) and for the plays after.
    void SetSeed(std::uint32_t seed) {
        Settings.seed = seed;
        m_random.SetSeed(seed);
    }
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // True from Play until emission has ended and the last particle died.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_emitting; }
    int PlayCount() const { return m_playCount; }
    // Seconds into the current cycle.
    float CycleTime() const { return m_time; }

    // Emits `count` particles at once (also while stopped).
    void Emit(int count);
    // Advances the emitter by `seconds` (Update calls it with the frame time).
    void Simulate(float seconds);

    const std::vector<Particle>& Particles() const { return m_particles; }
    std::size_t ParticleCount() const { return m_particles.size(); }

    // The live particles as world-space quads, rebuilt on each call.
    const std::vector<Render::ParticleQuad>& BuildQuads();
    // Where the quads were last built around (the draw list sorts by it).
    Vector3 QuadsCenter() const { return m_quadsCenter; }

protected:
    void Awake() override;
    void Update() override;

private:
    void EmitOne();
    void EmitOverInterval(float from, float to);
    void Finish();

    Random m_random;
    std::vector<Particle> m_particles;
    std::vector<Render::ParticleQuad> m_quads;
    Vector3 m_quadsCenter{0.0f};
    float m_time = 0.0f;
    float m_delay = 0.0f;
    int m_rateEmitted = 0; // by the rate, this cycle
    bool m_playing = false;
    bool m_emitting = false;
    int m_playCount = 0;
};

} // namespace Tolvane::Engine
