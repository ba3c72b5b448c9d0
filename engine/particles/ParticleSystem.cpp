/*
 * Simulates particles on the CPU and turns them into quads for drawing. Play resets the clock, the
 * delay and the random sequence; Update then hands the frame time to Simulate, which moves the
 * live particles first and afterwards walks the emission cycle through EmitOverInterval, Emit and
 * EmitOne. Once emission is over and the particle list is empty, Finish raises OnStopped and
 * carries out the stop action. The random draws share one seeded generator, so their order is part
 * of what a seed reproduces.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kMinDuration = 0.001f;
// Frame times do not add up exactly (0.01 × 100 is not 1 in floats): a cycle
// within this of its end has ended, and a rate this close to the next
// particle emits it, so the count does not depend on the frame rate.
constexpr float kTimeSlack = 1e-4f;

// Even over the sphere's surface: slices of equal height in z have equal area, so z is drawn
// evenly and the ring radius follows from x² + y² = 1 - z². The max keeps rounding from putting a
// negative number under the root.
Vector3 RandomUnitVector(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

} // namespace

Vector4 ParticleColorRange::Pick(Random& random) const {
    // Equal colours return without a draw, so a constant colour does not shift the random sequence
    // for later draws.
    if (a == b) {
        return a;
    }
    return glm::mix(a, b, random.Value());
}

float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) {
        return 1.0f;
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    // Looks for the first key at or after t and interpolates from the key before it. With keys (0,
    // 1) and (0.5, 3), t = 0.25 gives 1 + 2 × 0.25 / 0.5 = 2. Two keys at one time make a step:
    // that exact time yields the earlier key's value, and anything just above starts from the
    // later one.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            const float span = t1 - t0;
            return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    return keys.back().second;
}

Vector4 ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) {
        return Vector4(1.0f);
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto& [t0, c0] = keys[i - 1];
            const auto& [t1, c1] = keys[i];
            const float span = t1 - t0;
            return span > 0.0f ? glm::mix(c0, c1, (t - t0) / span) : c1;
        }
    }
    return keys.back().second;
}

void ParticleSystem::Awake() {
    if (Settings.playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time().DeltaTime());
}

void ParticleSystem::Play() {
    m_random.SetSeed(Settings.seed);
    m_time = 0.0f;
    m_delay = std::max(0.0f, Settings.startDelay);
    m_rateEmitted = 0;
    m_playing = true;
    m_emitting = true;
    ++m_playCount;
}

// With nothing left alive the play finishes right here; otherwise Simulate calls Finish after the
// last particle has died. The m_playing test keeps a repeated Stop from raising OnStopped again.
void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) {
        m_particles.clear();
    }
    if (m_playing && m_particles.empty()) {
        Finish();
    }
}

// Particles over maxParticles are dropped, not postponed: EmitOverInterval counts them as emitted
// either way.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < Settings.maxParticles; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    const ParticleShapeSettings& shape = Settings.shape;
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 1.0f, 0.0f};
    switch (shape.shape) {
    case ParticleShape::Point:
        break;
    case ParticleShape::Cone: {
        const float phi = m_random.Range(0.0f, kTwoPi);
        // A disc's area grows with the square of its radius, so the root spreads the starts
        // evenly: a draw of 0.25 lands at half the radius.
        const float radial = shape.fromShell ? 1.0f : std::sqrt(m_random.Value());
        const Vector3 outward{std::cos(phi), 0.0f, std::sin(phi)};
        position = outward * (shape.radius * radial);
        // The further out a particle starts, the more it leans out, up to the cone's angle.
        const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * radial;
        // outward is a unit vector at right angles to +Y, so this sum has length 1 and the speed
        // alone sets how fast the particle leaves.
        direction = Vector3(0.0f, std::cos(tilt), 0.0f) + outward * std::sin(tilt);
        break;
    }
    case ParticleShape::Sphere: {
        direction = RandomUnitVector(m_random);
        // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at
        // half the radius.
        const float radial = shape.fromShell ? 1.0f : std::cbrt(m_random.Value());
        position = direction * (shape.radius * radial);
        break;
    }
    case ParticleShape::Box:
        position =
            Vector3(m_random.Range(-0.5f, 0.5f), m_random.Range(-0.5f, 0.5f), m_random.Range(-0.5f, 0.5f)) *
            shape.boxSize;
        break;
    }

    Particle p;
    // The floor keeps age / lifetime in BuildQuads from dividing by zero.
    p.lifetime = std::max(1e-4f, Settings.startLifetime.Pick(m_random));
    const float speed = Settings.startSpeed.Pick(m_random);
    p.startSize = Settings.startSize.Pick(m_random);
    p.rotation = glm::radians(Settings.startRotation.Pick(m_random));
    p.angularVelocity = glm::radians(Settings.angularVelocity.Pick(m_random));
    p.startColor = Settings.startColor.Pick(m_random);
    // World particles take the emitter's transform once, at birth; local ones stay untransformed
    // until BuildQuads.
    if (Settings.space == ParticleSpace::World) {
        const Transform& transform = GetTransform();
        p.position = transform.TransformPoint(position);
        p.velocity = transform.TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    m_particles.push_back(p);
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    // The rate counts from the start of the cycle, so how many came out by a
    // time does not depend on how the time was cut into frames.
    const int due = static_cast<int>(std::floor(Settings.rateOverTime * (to + kTimeSlack)));
    // At a rate of 10, a step ending at 0.25 s has floor(2.501) = 2 particles due; if one is
    // already out, one more follows.
    if (due > m_rateEmitted) {
        Emit(due - m_rateEmitted);
        m_rateEmitted = due;
    }
    for (const ParticleBurst& burst : Settings.bursts) {
        for (int cycle = 0; cycle < burst.cycles; ++cycle) {
            const float at = burst.time + static_cast<float>(cycle) * burst.interval;
            // The window includes its start but not its end, and both are shifted by the same
            // amount, so a burst on the border of two steps fires in just one of them.
            if (at >= from - kTimeSlack * 0.5f && at < to - kTimeSlack * 0.5f) {
                Emit(burst.count);
            }
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0.0f) {
        seconds = 0.0f;
    }
    // Age and move the live particles first; the ones emitted below start
    // their lives at the end of this step.
    if (!m_particles.empty()) {
        Vector3 gravity{0.0f, -kGravity * Settings.gravityModifier, 0.0f};
        if (Settings.space == ParticleSpace::Local && Settings.gravityModifier != 0.0f) {
            // Gravity is given in world axes, while local velocities are in the emitter's, so it
            // is turned back by the emitter's rotation.
            gravity = glm::inverse(GetTransform().Rotation()) * gravity;
        }
        // Share of the velocity left after this step: drag 2 over 0.1 s keeps 0.8. The clamp stops
        // a long step from reversing the motion.
        const float keep = std::clamp(1.0f - Settings.drag * seconds, 0.0f, 1.0f);
        for (Particle& p : m_particles) {
            p.age += seconds;
            p.velocity = (p.velocity + gravity * seconds) * keep;
            p.position += p.velocity * seconds;
            p.rotation += p.angularVelocity * seconds;
        }
        std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }

    float remaining = seconds;
    if (m_emitting && m_delay > 0.0f) {
        // The delay uses up only its part of the step: 0.3 s of delay in a 0.5 s step leaves 0.2 s
        // for emission.
        const float wait = std::min(m_delay, remaining);
        m_delay -= wait;
        remaining -= wait;
    }
    // Without a minimum, a looping cycle of zero length would take steps of zero and the loop
    // below would not end.
    const float duration = std::max(kMinDuration, Settings.duration);
    while (m_emitting && m_delay <= 0.0f && remaining > 0.0f) {
        // Steps are cut at the end of the cycle. Looping with duration 1 and m_time 0.9, 0.3 s
        // runs as 0.1 s, a wrap to 0, then 0.2 s.
        const float step = std::min(remaining, duration - m_time);
        EmitOverInterval(m_time, m_time + step);
        m_time += step;
        remaining -= step;
        if (m_time >= duration - kTimeSlack) {
            if (Settings.looping) {
                m_time = 0.0f;
                m_rateEmitted = 0;
            } else {
                m_emitting = false;
            }
        }
    }
    if (m_playing && !m_emitting && m_particles.empty()) {
        Finish();
    }
}

// m_playing is cleared before the event, so a handler that calls Stop does not enter Finish again.
// The stop action is read after it, so a handler can still change it.
void ParticleSystem::Finish() {
    m_playing = false;
    OnStopped.Invoke(*this);
    switch (Settings.stopAction) {
    case ParticleStopAction::Disable:
        GetObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        GetScene().Destroy(GetObject());
        break;
    case ParticleStopAction::None:
    case ParticleStopAction::Callback:
        break;
    }
}

// The returned reference is to a buffer that the next call overwrites.
const std::vector<Render::ParticleQuad>& ParticleSystem::BuildQuads() {
    m_quads.clear();
    m_quads.reserve(m_particles.size());
    const Transform& transform = GetTransform();
    const bool local = Settings.space == ParticleSpace::Local;
    const Matrix4 world = local ? transform.LocalToWorldMatrix() : Matrix4(1.0f);
    m_quadsCenter = transform.Position();
    for (const Particle& p : m_particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Render::ParticleQuad q;
        // Only the position goes through the emitter's matrix; the emitter's scale does not change
        // the quad's size.
        q.position = local ? Vector3(world * Vector4(p.position, 1.0f)) : p.position;
        q.size = p.startSize * Settings.sizeOverLifetime.Evaluate(t);
        q.stretch = Settings.stretch;
        q.rotation = p.rotation;
        q.color = p.startColor * Settings.colorOverLifetime.Evaluate(t);
        m_quads.push_back(q);
    }
    return m_quads;
}

} // namespace Tolvane::Engine
