// Shows rewards arriving: bursts of icons that fly to the resource bar and grow its counters as they land.
#pragma once

#include "engine/core/MathTypes.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

#include <functional>

namespace Tolvane::Scripts::UI::Panels {
class ResourcePanel;
class ResourceParticlesPanel;
} // namespace Tolvane::Scripts::UI::Panels

namespace Tolvane::Scripts::Controllers {

class ResourceController : public BaseController {
    TOLVANE_BINDABLE(ResourceController)
public:
    using Callback = std::function<void()>;

    // Flies `resourceCount` to the bar's counter of that kind. The bar must be
    // on screen and show the counter; otherwise nothing flies and none is
    // returned (the reward itself was already written by the caller).
    UI::Panels::ResourceParticlesPanel* EmitRewardParticles(Enums::ResourceType type,
                                                            Engine::Vector2 startPosition, int resourceCount,
                                                            int maxParticlesCount,
                                                            Callback onLastParticleEmit = nullptr);
    UI::Panels::ResourceParticlesPanel* EmitRewardParticles(Enums::ChestType type,
                                                            Engine::Vector2 startPosition, int chestsCount,
                                                            int maxParticlesCount,
                                                            Callback onLastParticleEmit = nullptr);
    UI::Panels::ResourceParticlesPanel*
    EmitRewardParticles(Enums::ResourceType type, UI::Panels::ResourcePanel& resourcePanel,
                        Engine::Vector2 startPosition, Engine::Vector2 endPosition, int resourceCount,
                        int maxParticlesCount, Callback onLastParticleEmit = nullptr);
    UI::Panels::ResourceParticlesPanel*
    EmitRewardParticles(Enums::ChestType type, UI::Panels::ResourcePanel& resourcePanel,
                        Engine::Vector2 startPosition, Engine::Vector2 endPosition, int resourceCount,
                        int maxParticlesCount, Callback onLastParticleEmit = nullptr);

    // How many icons a reward flies as: one per unit up to the maximum, else
    // half the units rounded up, clamped to [0, maxParticlesCount].
    static int ParticlesCount(int resourceCount, int maxParticlesCount);

private:
    UI::Panels::ResourcePanel* OpenBar() const;
};

} // namespace Tolvane::Scripts::Controllers
