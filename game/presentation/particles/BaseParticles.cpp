#include "game/presentation/particles/BaseParticles.h"

#include "game/presentation/particles/ParticlesController.h"

namespace Tolvane::Scripts::Particles {

void BaseParticles::OnDestroy() {
    if (Controllers::ParticlesController* controller = m_listedBy.Get()) {
        controller->RemoveFromList(*this);
    }
}

} // namespace Tolvane::Scripts::Particles
