// A burst of reward icons (and their shadows) flying from where a reward was earned to its counter in the
// resource bar.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticles.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <functional>

namespace Tolvane::Scripts::UI {
class InfoBlock;
}

namespace Tolvane::Scripts::UI::Panels {

class ResourceParticlesPanel : public UIPanel {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_particlesRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_particlesAttractorRect;
    Engine::ObjectRef<Engine::UI::RectTransform> m_shadowParticlesAttractorRect;
    Engine::ObjectRef<Engine::UI::UIParticleSystem> m_particles;
    Engine::ObjectRef<Engine::UI::UIParticleSystem> m_particlesShadow;
    Engine::ObjectRef<Engine::UI::UIParticleAttractor> m_particlesAttractor;
    Engine::ObjectRef<Engine::UI::UIParticleAttractor> m_shadowParticlesAttractor;
    // Where the shadows land, relative to the icons (canvas units, screen down is negative).
    Engine::Vector2 m_shadowOffset{6.0f, -10.0f};

    // Raised once the last particle has been emitted (at once for a burst of none).
    Engine::Event<> OnLastParticleEmit;

    bool IsMultiple() const override { return true; }

    void SetPositions(Engine::Vector2 particlesPosition, Engine::Vector2 attractorPosition);
    void SetInfoBlock(InfoBlock* infoBlock);
    InfoBlock* GetInfoBlock() const { return m_infoBlock.Get(); }
    void EmitParticles(int particlesCount, int resourceReward, Enums::ResourceType type,
                       std::function<void()> callback = nullptr, float attractDelay = 0.0f);
    void EmitParticles(int particlesCount, int resourceReward, Enums::ChestType type,
                       std::function<void()> callback = nullptr, float attractDelay = 0.0f);

    int ParticlesCount() const { return m_particlesCount; }
    int Iteration() const { return m_iteration; }
    int RewardQuantity() const { return m_rewardQuantity; }
    // The amount the i-th landing (0-based) adds to the counter: the reward
    // split in whole numbers, the remainder spread over the first landings, so
    // the landings add up to the reward exactly.
    static int ShareOfLanding(int reward, int count, int landing);

protected:
    void Awake() override;

private:
    void Begin(int particlesCount, int resourceReward, Engine::UI::SpritePtr icon,
               std::function<void()> callback, float attractDelay);
    void OnParticleArrived();
    void Finish();
    Engine::Routine EmitRoutine();
    Engine::Routine AttractRoutine(float attractDelay);

    int m_iteration = 0;
    int m_particlesCount = 0;
    int m_rewardQuantity = 0;
    Engine::ObjectRef<InfoBlock> m_infoBlock;
    bool m_finished = false;
};

} // namespace Tolvane::Scripts::UI::Panels
