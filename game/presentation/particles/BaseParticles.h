#pragma once

// One-off particle effects: the base component on an effect template's root
// and the effect classes whose names pick a template.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"

#include <vector>

namespace Tolvane::Engine {
class ParticleSystem;
}
namespace Tolvane::Scripts::Controllers {
class ParticlesController;
}

namespace Tolvane::Scripts::Particles {

class ParticleSystem;

// Root component of every one-off effect template. The class of the component
// names the effect: ParticlesController finds a template by that class name.
//
// An effect whose emitters all play once (none loops) destroys its own object
// once every one of them has stopped, so playing it leaves the scene as it
// was (an effect left with no emitter at all is over too). An effect with a
// looping emitter stays until it is destroyed (by its
// owner or ParticlesController.ClearParticles).
class BaseParticles : public Engine::Component {
public:
    Engine::Inject<Controllers::ParticlesController> ParticlesController{this};

    // Whether every emitter of the effect plays once.
    bool IsOneShot() const;
    // The emitters under the effect's root, found when it starts.
    const std::vector<Engine::ObjectRef<Engine::ParticleSystem>>& Emitters() const { return m_emitters; }

protected:
    void Start() override;
    void Update() override;
    // Leaves the live list of the controller that made it, if that controller
    // still exists (the scene may be tearing down).
    void OnDestroy() override;

private:
    friend class Controllers::ParticlesController;
    Engine::ObjectRef<Controllers::ParticlesController> m_listedBy;
    std::vector<Engine::ObjectRef<Engine::ParticleSystem>> m_emitters;
};

// A small glittering puff for any occasion.
class GenericParticles : public BaseParticles {};

// Dust thrown up where a block lands. Plays its emitter at creation and
// destroys its object when the emitter reports that it has stopped.
class GroundParticles : public BaseParticles {
public:
    ParticleSystem* m_particles = nullptr;

protected:
    void Awake() override;
};

// The ring of dust and sparkles under a chest as it lands.
class LandingParticles : public BaseParticles {};
// The burst of shards and dust when a pot breaks.
class PotParticles : public BaseParticles {};
// A plain colourful burst for checking the effect pipeline by eye.
class TestParticles : public BaseParticles {};
// Twinkling gold motes around a rare find.
class GlitterParticles : public BaseParticles {};
// Hot sparks flying from a strike.
class SparkParticles : public BaseParticles {};
// Fireworks over a new record: three bursts of coloured stars.
class FireworksParticles : public BaseParticles {};
// Bubbles rising from water; loops until destroyed.
class BubbleParticles : public BaseParticles {};
// Streaks of wind drifting across the view; loops until destroyed.
class WindLinesParticles : public BaseParticles {};

} // namespace Tolvane::Scripts::Particles
