#pragma once

// The game's 3D particle emitter: the engine's CPU emitter under the name the
// game's views and effect templates use.

#include "engine/particles/ParticleSystem.h"

namespace Tolvane::Scripts::Particles {

class ParticleSystem : public Engine::ParticleSystem {};

} // namespace Tolvane::Scripts::Particles
