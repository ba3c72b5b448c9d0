/*
 * Throws sprite particles out from a point, slows them down, draws them as quads and can pull them
 * along a curve to a target. One vector of particles is the shared state: Emit appends to it,
 * Simulate moves and ages its entries, Populate reads it to build the mesh, and an attractor's
 * Attract edits it through Particles(). The attracted flag decides who moves a particle: once
 * Attract has set it, Simulate still ages and spins the particle but leaves its position alone.
 */
#include "engine/ui/UIParticles.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::UI {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void UIParticleSystem::Awake() {
    Graphic::Awake();
    // Particles are decoration: taps go through to what lies beneath.
    SetRaycastTarget(false);
}

void UIParticleSystem::SetEmitterPosition(Vector2 worldPosition) {
    m_emitter = worldPosition;
}

Vector2 UIParticleSystem::ToLocal(Vector2 worldPosition) const {
    Rect().RefreshChain();
    const Vector4 local =
        GetTransform().WorldToLocalMatrix() * Vector4(worldPosition.x, worldPosition.y, 0.0f, 1.0f);
    return {local.x, local.y};
}

std::uint32_t UIParticleSystem::Emit() {
    UIParticle particle;
    particle.id = m_nextId++;
    particle.position = ToLocal(m_emitter);
    // The draws run angle, speed, size, rotation, spin. Adding one or changing their order changes
    // what a given seed produces.
    const float angle = m_random.Range(0.0f, 2.0f * kPi);
    const float speed = m_random.Range(startSpeedMin, startSpeedMax);
    particle.velocity = Vector2(std::cos(angle), std::sin(angle)) * speed;
    particle.size = m_random.Range(startSizeMin, startSizeMax);
    // A separate draw from spin: maxSpin 120 gives a starting tilt between -30 and 30 degrees.
    particle.rotation = m_random.Range(-maxSpin, maxSpin) * 0.25f;
    particle.spin = m_random.Range(-maxSpin, maxSpin);
    m_particles.push_back(particle);
    return particle.id;
}

void UIParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Emit();
    }
}

void UIParticleSystem::Update() {
    Simulate(unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime());
}

void UIParticleSystem::Simulate(float deltaSeconds) {
    // Exponential decay keeps the slowdown independent of the frame rate: two steps of 0.05 s
    // multiply to the same factor as one of 0.1 s, about 0.67 at drag 4.
    const float slow = std::exp(-drag * deltaSeconds);
    for (UIParticle& particle : m_particles) {
        particle.age += deltaSeconds;
        particle.rotation += particle.spin * deltaSeconds;
        if (!particle.attracted) {
            particle.position += particle.velocity * deltaSeconds;
            particle.velocity *= slow;
        }
    }
    if (lifetime > 0.0f) {
        // Attracted particles are exempt, so none expires in mid-flight without its arrival event.
        std::erase_if(m_particles, [this](const UIParticle& p) { return !p.attracted && p.age >= lifetime; });
    }
}

void UIParticleSystem::Populate(MeshBuffer& mesh, const PopulateContext&) {
    if (!m_sprite || m_particles.empty()) {
        return;
    }
    const Render::Texture* texture = m_sprite->Texture().get();
    const Vector4 uv = m_sprite->Uv();
    const Color color = GetColor();
    for (const UIParticle& particle : m_particles) {
        const float half = particle.size * 0.5f;
        const float radians = particle.rotation * kPi / 180.0f;
        const Vector2 ax = Vector2(std::cos(radians), std::sin(radians)) * half;
        // ax turned by a quarter turn, which keeps the quad square: size 80 without rotation gives
        // (40, 0) and (0, 40).
        const Vector2 ay = Vector2(-ax.y, ax.x);
        const Vector2 c = particle.position;
        const UIVertex corners[4] = {
            {c - ax - ay, {uv.x, uv.y}, color},
            {c - ax + ay, {uv.x, uv.w}, color},
            {c + ax + ay, {uv.z, uv.w}, color},
            {c + ax - ay, {uv.z, uv.y}, color},
        };
        mesh.AddQuad(texture, corners);
    }
}

void UIParticleAttractor::Update() {
    Attract(unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime());
}

void UIParticleAttractor::Attract(float deltaSeconds) {
    UIParticleSystem* system = m_system.Get();
    if (system == nullptr) {
        return;
    }
    // Converted again on each call, so flights under way bend towards a target that moves.
    const Vector2 target = system->ToLocal(m_target);
    // A travel time of zero or less makes the step 1, and particles arrive in the call that takes
    // them.
    const float step = travelSeconds > 0.0f ? deltaSeconds / travelSeconds : 1.0f;
    int arrived = 0;
    auto& particles = system->Particles();
    for (UIParticle& particle : particles) {
        if (!particle.attracted) {
            particle.attracted = true;
            particle.flightStart = particle.position;
            // With velocity (1000, 0) and bend 0.35 the control point lies 350 units ahead of the
            // start.
            particle.flightControl = particle.position + particle.velocity * bend;
            particle.flight = 0.0f;
        }
        particle.flight = std::min(1.0f, particle.flight + step);
        // Ease in: slow off the mark, fast into the target.
        const float t = particle.flight * particle.flight;
        const float u = 1.0f - t;
        particle.position =
            u * u * particle.flightStart + 2.0f * u * t * particle.flightControl + t * t * target;
        if (particle.flight >= 1.0f) {
            ++arrived;
        }
    }
    // Arrivals are removed before the events go out, so a handler that emits or clears particles
    // does not disturb a loop over the vector.
    std::erase_if(particles, [](const UIParticle& p) { return p.attracted && p.flight >= 1.0f; });
    for (int i = 0; i < arrived; ++i) {
        onParticleAttracted.Invoke();
    }
}

} // namespace Tolvane::Engine::UI
