// An effect class the particle tests use that no template builds.
#pragma once

#include "game/presentation/particles/BaseParticles.h"

namespace Tolvane::Scripts {

class SmokeParticles : public Particles::BaseParticles {};

} // namespace Tolvane::Scripts
