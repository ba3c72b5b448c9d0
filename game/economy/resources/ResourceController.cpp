/*
 * Turns a reward into a burst of icons flying from a start point to a counter on the resource bar.
 * The short overloads look up the bar and the counter's position and hand over to the long ones,
 * which take both from the caller. Those end in Emit, which opens a particles panel, sets it up
 * and starts it. A null return means that no burst was started.
 */
#include "game/economy/resources/ResourceController.h"

#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/resources/ResourceParticlesPanel.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Tolvane::Scripts::Controllers {

using UI::Panels::ResourcePanel;
using UI::Panels::ResourceParticlesPanel;

// With a maximum of 10, a reward of 7 flies as 7 icons, 15 as 7 + 1 = 8, and 30 as 15 cut to 10.
// Just past the maximum the number drops: 10 units give 10 icons, 11 give 6.
int ResourceController::ParticlesCount(int resourceCount, int maxParticlesCount) {
    if (resourceCount <= maxParticlesCount) {
        return std::max(0, resourceCount);
    }
    // Halving before adding the remainder stays in range for the largest int, where (resourceCount
    // + 1) / 2 would overflow.
    const int half = resourceCount / 2 + resourceCount % 2;
    // std::clamp needs an upper bound no lower than its lower one, so a negative maximum is raised
    // to 0 and gives no icons.
    return std::clamp(half, 0, std::max(0, maxParticlesCount));
}

ResourcePanel* ResourceController::OpenBar() const {
    return UIController->GetPanel<ResourcePanel>();
}

ResourceParticlesPanel* ResourceController::EmitRewardParticles(Enums::ResourceType type,
                                                                Engine::Vector2 startPosition,
                                                                int resourceCount, int maxParticlesCount,
                                                                Callback onLastParticleEmit) {
    ResourcePanel* bar = OpenBar();
    // GetResourceBlockPosition throws when the bar lacks the counter, so the counter is checked
    // before its position is asked for.
    if (bar == nullptr || bar->GetInfoBlock(type) == nullptr) {
        return nullptr;
    }
    return EmitRewardParticles(type, *bar, startPosition, bar->GetResourceBlockPosition(type), resourceCount,
                               maxParticlesCount, std::move(onLastParticleEmit));
}

ResourceParticlesPanel* ResourceController::EmitRewardParticles(Enums::ChestType type,
                                                                Engine::Vector2 startPosition,
                                                                int chestsCount, int maxParticlesCount,
                                                                Callback onLastParticleEmit) {
    ResourcePanel* bar = OpenBar();
    if (bar == nullptr || bar->GetInfoBlock(type) == nullptr) {
        return nullptr;
    }
    return EmitRewardParticles(type, *bar, startPosition, bar->GetChestBlockPosition(type), chestsCount,
                               maxParticlesCount, std::move(onLastParticleEmit));
}

namespace {

template <class Kind>
ResourceParticlesPanel* Emit(UIController& ui, Kind type, ResourcePanel& bar, Engine::Vector2 start,
                             Engine::Vector2 end, int count, int maxParticles,
                             ResourceController::Callback onLastParticleEmit) {
    // Checked before ShowPanel, so that a missing counter does not leave an idle particles panel
    // open.
    UI::InfoBlock* block = bar.GetInfoBlock(type);
    if (block == nullptr) {
        return nullptr;
    }
    ResourceParticlesPanel* panel = ui.ShowPanel<ResourceParticlesPanel>(true);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->SetInfoBlock(block);
    panel->SetPositions(start, end);
    if (onLastParticleEmit) {
        panel->OnLastParticleEmit.Subscribe(std::move(onLastParticleEmit));
    }
    // The panel gets the full reward beside the icon count, so fewer icons still carry all of it:
    // 30 units on 10 icons land as 3 each.
    panel->EmitParticles(ResourceController::ParticlesCount(count, maxParticles), count, type);
    return panel;
}

} // namespace

// The caller's callback is subscribed before the burst starts, so a burst of
// none (which ends at once) still tells it.
ResourceParticlesPanel* ResourceController::EmitRewardParticles(
    Enums::ResourceType type, ResourcePanel& resourcePanel, Engine::Vector2 startPosition,
    Engine::Vector2 endPosition, int resourceCount, int maxParticlesCount, Callback onLastParticleEmit) {
    return Emit(*UIController, type, resourcePanel, startPosition, endPosition, resourceCount,
                maxParticlesCount, std::move(onLastParticleEmit));
}

ResourceParticlesPanel* ResourceController::EmitRewardParticles(
    Enums::ChestType type, ResourcePanel& resourcePanel, Engine::Vector2 startPosition,
    Engine::Vector2 endPosition, int resourceCount, int maxParticlesCount, Callback onLastParticleEmit) {
    return Emit(*UIController, type, resourcePanel, startPosition, endPosition, resourceCount,
                maxParticlesCount, std::move(onLastParticleEmit));
}

} // namespace Tolvane::Scripts::Controllers
