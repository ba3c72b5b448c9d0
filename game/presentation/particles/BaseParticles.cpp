/*
 * Ends particle effects once their emitters are done. Start gathers the emitters below the root,
 * and Update destroys the object when none still plays, unless one of them loops. GroundParticles
 * adds a second way out through its emitter's stop event.
 */
#include "game/presentation/particles/BaseParticles.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticlesController.h"

#include <algorithm>

namespace Tolvane::Scripts::Particles {

bool BaseParticles::IsOneShot() const {
    // Emitters that are gone are ignored, and an empty list counts as one-shot.
    return std::none_of(m_emitters.begin(), m_emitters.end(),
                        [](const auto& e) { return e.Get() != nullptr && e.Get()->Settings.looping; });
}

void BaseParticles::Start() {
    m_emitters.clear();
    for (Engine::ParticleSystem* emitter :
         GetObject().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        m_emitters.emplace_back(emitter);
    }
}

void BaseParticles::Update() {
    // Emitters are children of the effect, so they die with it; an emitter
    // its owner destroyed early no longer counts.
    std::erase_if(m_emitters, [](const auto& e) { return e.Get() == nullptr; });
    if (!IsOneShot()) {
        return;
    }
    const bool anyPlaying = std::any_of(m_emitters.begin(), m_emitters.end(), [](const auto& e) {
        // Get() needs no null test here because the erase above has just dropped the dead
        // references.
        return e.Get()->IsPlaying() && e.Get()->GetObject().ActiveInHierarchy();
    });
    if (!anyPlaying) {
        GetScene().Destroy(GetObject());
    }
}

void BaseParticles::OnDestroy() {
    if (Controllers::ParticlesController* controller = m_listedBy.Get()) {
        controller->RemoveFromList(*this);
    }
}

void GroundParticles::Awake() {
    if (m_particles == nullptr) {
        m_particles = GetObject().GetComponentInChildren<ParticleSystem>(true);
    }
    if (m_particles == nullptr) {
        return;
    }
    // Subscribed before Play so that no stop can be missed. The inherited Update may end the
    // effect too, hence the IsAlive test.
    m_particles->OnStopped.Subscribe(this, [this](Engine::ParticleSystem&) {
        if (IsAlive()) {
            GetScene().Destroy(GetObject());
        }
    });
    m_particles->Play();
}

} // namespace Tolvane::Scripts::Particles
