// Screen-space UI particles: a system that emits sprite particles and draws them, and attractors that
// pull them to a target along a curve and report each arrival.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace Tolvane::Engine::UI {

// One flying sprite. Positions are in the system's local space (canvas units).
struct UIParticle {
    std::uint32_t id = 0;
    Vector2 position{0.0f};
    Vector2 velocity{0.0f};
    float size = 1.0f;
    float rotation = 0.0f; // degrees
    float spin = 0.0f;     // degrees per second
    float age = 0.0f;
    // Set once an attractor has taken the particle: where it started its flight and how far it is (0..1).
    bool attracted = false;
    Vector2 flightStart{0.0f};
    Vector2 flightControl{0.0f};
    float flight = 0.0f;
};

// Emits particles one at a time at the emitter position and draws every live
// particle as a quad of its sprite. Free particles burst outwards and slow
// down (drag); they stay until an attractor takes them or their lifetime ends.
// Emission draws from the system's own generator, so two systems given the
// same seed and the same emits move alike (an icon and its shadow).
class UIParticleSystem : public Graphic {
public:
    // Authored emission settings.
    float startSpeedMin = 500.0f;
    float startSpeedMax = 1100.0f;
    float startSizeMin = 80.0f;
    float startSizeMax = 100.0f;
    float maxSpin = 120.0f;
    float drag = 4.0f;
    // Seconds a free particle lives (0: until attracted).
    float lifetime = 0.0f;
    // Played on unscaled time (interfaces keep moving while the game is paused).
    bool unscaledTime = true;

    void SetSprite(SpritePtr sprite) { m_sprite = std::move(sprite); }
    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSeed(std::uint32_t seed) { m_random.SetSeed(seed); }

    // Where particles are born, as a world (screen) point.
    void SetEmitterPosition(Vector2 worldPosition);
    Vector2 EmitterPosition() const { return m_emitter; }
    // Emits one particle at the emitter; returns its id.
    std::uint32_t Emit();
    // Emits `count` particles at once.
    void Emit(int count);

    std::vector<UIParticle>& Particles() { return m_particles; }
    const std::vector<UIParticle>& Particles() const { return m_particles; }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    int EmittedCount() const { return static_cast<int>(m_nextId); }
    void Clear() { m_particles.clear(); }

    // A world (screen) point in the system's local space.
    Vector2 ToLocal(Vector2 worldPosition) const;

    void Populate(MeshBuffer& mesh, const PopulateContext& context) override;

    // Moves the free particles by one step (the frame's update calls it).
    void Simulate(float deltaSeconds);

protected:
    void Awake() override;
    void Update() override;

private:
    SpritePtr m_sprite;
    Random m_random{1};
    Vector2 m_emitter{0.0f};
    std::vector<UIParticle> m_particles;
    std::uint32_t m_nextId = 0;
};

// Pulls the particles of one system to a target point while enabled: each
// particle flies from where it was taken on a quadratic curve bent by its own
// velocity, and is removed on arrival, which raises onParticleAttracted.
class UIParticleAttractor : public Component {
public:
    ObjectRef<UIParticleSystem> m_system;
    // Seconds of one flight.
    float travelSeconds = 0.55f;
    // How far (in seconds of the particle's velocity) the curve bends.
    float bend = 0.35f;
    bool unscaledTime = true;

    // The target, as a world (screen) point.
    void SetTargetPosition(Vector2 worldPosition) { m_target = worldPosition; }
    Vector2 TargetPosition() const { return m_target; }

    // Raised once per particle that has arrived (after it was removed).
    Event<> onParticleAttracted;

    // Moves every particle of the system by one step.
    void Attract(float deltaSeconds);

protected:
    void Update() override;

private:
    Vector2 m_target{0.0f};
};

} // namespace Tolvane::Engine::UI
