#pragma once

// The authored effect templates, one per effect class: the effect component
// on the root and one child object per emitter.

#include "engine/di/Container.h"
#include "game/presentation/particles/ParticleLooks.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine {
class ParticleSystem;
}

namespace Tolvane::Scripts::Particles {

struct EffectTemplate {
    std::string className; // "PotParticles"
    Engine::Container::TemplateBuilder builder;
};

// Every effect template, sharing `looks` (the templates keep it alive).
std::vector<EffectTemplate> EffectTemplates(std::shared_ptr<const ParticleLooks> looks);

// Emitter settings of effects that live inside other templates (a piston's
// steam, a target's confetti): call on an emitter to give it that look.
void MakeSteam(Engine::ParticleSystem& emitter, const ParticleLooks& looks);
void MakeConfetti(Engine::ParticleSystem& emitter, const ParticleLooks& looks);

} // namespace Tolvane::Scripts::Particles
