#pragma once

// One-off particle effects and their root components.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"

namespace Tolvane::Scripts::Controllers {
class ParticlesController;
}

namespace Tolvane::Scripts::Particles {

// Root component of every one-off effect template. The class of the component
// names the effect: ParticlesController finds a template by that class name.
class BaseParticles : public Engine::Component {
public:
    Engine::Inject<Controllers::ParticlesController> ParticlesController{this};

protected:
    // Leaves the live list of the controller that made it, if that controller
    // still exists (the scene may be tearing down).
    void OnDestroy() override;

private:
    friend class Controllers::ParticlesController;
    Engine::ObjectRef<Controllers::ParticlesController> m_listedBy;
};

// The burst of shards when a pot breaks.
class PotParticles : public BaseParticles {};

} // namespace Tolvane::Scripts::Particles
