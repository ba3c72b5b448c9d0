/*
 * Runs one burst of reward icons with their shadows, raises a counter as the icons land, then
 * destroys its own panel. The counter and positions are set first; EmitParticles then picks the
 * icon, and Begin starts two routines side by side, one sending icons out and one switching on the
 * pull after a delay. Arrivals come back through OnParticleArrived, which pays out a share of the
 * reward. m_iteration counts them, and when it reaches m_particlesCount, Finish ends the panel.
 */
#include "game/economy/resources/ResourceParticlesPanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Tolvane::Scripts::UI::Panels {

// The shares of a reward of zero or more add up to it exactly: 17 over 5 landings is 3 with 2 left
// over, so landings 0 and 1 get 4 and the other three get 3. The range check also keeps a count of
// 0 away from the division.
int ResourceParticlesPanel::ShareOfLanding(int reward, int count, int landing) {
    if (count <= 0 || landing < 0 || landing >= count) {
        return 0;
    }
    const int whole = reward / count;
    const int remainder = reward % count;
    return whole + (landing < remainder ? 1 : 0);
}

void ResourceParticlesPanel::Awake() {
    // Both attractors stay off until AttractRoutine turns them on. Only the icons' attractor is
    // listened to here, so a shadow's arrival does not count as a landing.
    if (Engine::UI::UIParticleAttractor* attractor = m_particlesAttractor.Get()) {
        attractor->onParticleAttracted.Subscribe(this, [this] { OnParticleArrived(); });
        attractor->SetEnabled(false);
    }
    if (Engine::UI::UIParticleAttractor* shadow = m_shadowParticlesAttractor.Get()) {
        shadow->SetEnabled(false);
    }
}

void ResourceParticlesPanel::SetPositions(Engine::Vector2 particlesPosition,
                                          Engine::Vector2 attractorPosition) {
    if (Engine::UI::UIParticleSystem* particles = m_particles.Get()) {
        particles->SetEmitterPosition(particlesPosition);
    }
    if (Engine::UI::UIParticleSystem* shadow = m_particlesShadow.Get()) {
        shadow->SetEmitterPosition(particlesPosition);
    }
    if (Engine::UI::UIParticleAttractor* attractor = m_particlesAttractor.Get()) {
        attractor->SetTargetPosition(attractorPosition);
    }
    if (Engine::UI::UIParticleAttractor* shadow = m_shadowParticlesAttractor.Get()) {
        // The canvas scale turns the authored offset into screen pixels.
        float scale = 1.0f;
        // Without a root canvas the offset is used as authored; at a scale of 2, an offset of 10
        // becomes 20.
        if (Engine::UI::Canvas* canvas = Engine::UI::UISystem::RootCanvasOf(GetObject())) {
            scale = canvas->ScaleFactor();
        }
        shadow->SetTargetPosition(attractorPosition + m_shadowOffset * scale);
    }
}

// Set this before the burst: a landing without a counter still counts towards the end, but its
// share is not added.
void ResourceParticlesPanel::SetInfoBlock(InfoBlock* infoBlock) {
    m_infoBlock = infoBlock;
}

void ResourceParticlesPanel::EmitParticles(int particlesCount, int resourceReward, Enums::ResourceType type,
                                           std::function<void()> callback, float attractDelay) {
    Begin(particlesCount, resourceReward, ResourceInfoConfig->GetResourceInfo(type).Icon, std::move(callback),
          attractDelay);
}

void ResourceParticlesPanel::EmitParticles(int particlesCount, int resourceReward, Enums::ChestType type,
                                           std::function<void()> callback, float attractDelay) {
    Begin(particlesCount, resourceReward, ChestsConfig->GetConfig(type).SmallIcon, std::move(callback),
          attractDelay);
}

// m_finished is not reset here and Finish destroys the panel, so one panel serves one burst.
void ResourceParticlesPanel::Begin(int particlesCount, int resourceReward, Engine::UI::SpritePtr icon,
                                   std::function<void()> callback, float attractDelay) {
    m_particlesCount = std::max(0, particlesCount);
    m_rewardQuantity = resourceReward;
    m_iteration = 0;
    if (Engine::UI::UIParticleSystem* particles = m_particles.Get()) {
        particles->SetSprite(icon);
    }
    if (Engine::UI::UIParticleSystem* shadow = m_particlesShadow.Get()) {
        shadow->SetSprite(icon);
    }
    if (callback) {
        if (Engine::UI::UIParticleAttractor* attractor = m_particlesAttractor.Get()) {
            // Tied to arrivals, so it runs as icons land and not once at the end; a burst of none
            // never runs it.
            attractor->onParticleAttracted.Subscribe(std::move(callback));
        }
    }
    if (m_particlesCount == 0) {
        // Nothing flies: the burst is over before it starts.
        OnLastParticleEmit.Invoke();
        Finish();
        return;
    }
    StartRoutine(EmitRoutine());
    StartRoutine(AttractRoutine(attractDelay));
}

Engine::Routine ResourceParticlesPanel::EmitRoutine() {
    // Icon and shadow draw from generators with the same seed: each shadow follows its icon.
    const std::uint32_t seed = GetScene().SharedRandom().NextUInt();
    if (Engine::UI::UIParticleSystem* particles = m_particles.Get()) {
        particles->SetSeed(seed);
    }
    if (Engine::UI::UIParticleSystem* shadow = m_particlesShadow.Get()) {
        shadow->SetSeed(seed);
    }
    for (int i = 0; i < m_particlesCount; ++i) {
        if (Engine::UI::UIParticleSystem* particles = m_particles.Get()) {
            particles->Emit();
        }
        if (Engine::UI::UIParticleSystem* shadow = m_particlesShadow.Get()) {
            shadow->Emit();
        }
        // Marks the last icon leaving, not landing. Ten icons have nine waits between the first
        // and the last, so this comes roughly 0.09 to 0.45 seconds into the burst.
        if (i == m_particlesCount - 1) {
            OnLastParticleEmit.Invoke();
        }
        co_await Engine::WaitSeconds{GetScene().SharedRandom().Range(0.01f, 0.05f)};
    }
}

Engine::Routine ResourceParticlesPanel::AttractRoutine(float attractDelay) {
    // The delay runs from the start of the burst, so icons can land while others are still being
    // sent. That does not end the burst early, since landings are compared with the planned count
    // and not with the icons in flight.
    co_await Engine::WaitSeconds{attractDelay};
    if (Engine::UI::UIParticleAttractor* attractor = m_particlesAttractor.Get()) {
        attractor->SetEnabled(true);
    }
    if (Engine::UI::UIParticleAttractor* shadow = m_shadowParticlesAttractor.Get()) {
        shadow->SetEnabled(true);
    }
}

void ResourceParticlesPanel::OnParticleArrived() {
    // Arrivals beyond the planned count are ignored, so the shares can't be paid out twice. This
    // also keeps a count of 0 from the division below.
    if (m_finished || m_iteration >= m_particlesCount) {
        return;
    }
    const int landing = m_iteration++;
    InfoBlock* block = m_infoBlock.Get();
    if (block != nullptr) {
        block->ScaleInfoIcon();
    }
    if (AudioController.Get() != nullptr) {
        // The last argument is the same for the whole burst: 1.1 for one icon, 0.92 for ten.
        AudioController->PlayWithVolume(Enums::SoundClass::EmeraldResource, Enums::SoundType::UI, 0.3f, {},
                                        0.9f + 0.2f / static_cast<float>(m_particlesCount));
    }
    const int amount = ShareOfLanding(m_rewardQuantity, m_particlesCount, landing);
    if (block != nullptr && amount != 0) {
        // The counter's own kind decides where the share goes, not the type given to
        // EmitParticles.
        if (block->InfoType() == Enums::InfoType::Resource) {
            DataController->AddResourceVisual(block->ResourceType(), amount);
        } else {
            DataController->AddChestVisual(block->ChestType(), amount);
        }
    }
    if (m_iteration >= m_particlesCount) {
        Finish();
    }
}

void ResourceParticlesPanel::Finish() {
    if (m_finished) {
        return;
    }
    // Set before the teardown, so an arrival reported during it returns at once.
    m_finished = true;
    // The panel goes once the last icon has landed (the shadows land with it).
    if (Engine::UI::UIParticleSystem* shadow = m_particlesShadow.Get()) {
        shadow->Clear();
    }
    GetScene().Destroy(GetObject());
}

} // namespace Tolvane::Scripts::UI::Panels
