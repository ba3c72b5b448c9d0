#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "game/frame/Enums.h"
#include "game/grid/LevelGrid.h"

namespace Tolvane::Scripts {
namespace Controllers {
class MainGameController;
}
namespace Configs {
class UtilityConfig;
}
class SwipeRotateHandler;
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts {

// The root of a level instance. When it is created for play it prepares its
// layers (cell arrays, the grid's registration, the mechanisms' own set-up),
// registers its targets with the play controller and creates the swipe
// handler that turns the view around the level's centre.
class LevelObject : public GridObjects::LevelGrid {
public:
    Enums::BiomeType m_biomeType = Enums::BiomeType::Plains;

    Engine::Inject<Controllers::MainGameController> MainGameController{this};
    Engine::Inject<Engine::Container> Container{this};
    Engine::Inject<Configs::UtilityConfig> UtilityConfig{this};

    void SetBiomeType(Enums::BiomeType biome) { m_biomeType = biome; }
    SwipeRotateHandler* SwipeHandler() const { return m_swipeHandler.Get(); }

protected:
    void Awake() override;

private:
    Engine::ObjectRef<SwipeRotateHandler> m_swipeHandler;
};

} // namespace Tolvane::Scripts
