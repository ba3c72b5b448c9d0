#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/di/Inject.h"
#include "game/frame/Enums.h"

#include <functional>

namespace Tolvane::Scripts {
namespace Configs {
class DecorationsConfig;
}
namespace Controllers {
class AudioController;
class PlacementGridController;
} // namespace Controllers
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::GridObjects {

class GridObject;

// Lets a ground block sprout a decoration (a plant, a stone) when the level is
// finished, if nothing stands on it.
class BlockDecorator : public Engine::Component {
public:
    Enums::BiomeType m_biomeType = Enums::BiomeType::Plains;

    Engine::Inject<Engine::Container> Container{this};
    Engine::Inject<Configs::DecorationsConfig> DecorationsConfig{this};

    // Grows a decoration when the cell above is empty and the draw picks one,
    // and calls `callback` when it has grown; otherwise calls it at once.
    void InstantiateBlockDecoration(const std::function<void()>& callback);

protected:
    void Awake() override;

private:
    GridObject* m_gridObject = nullptr;
};

// The root of a decoration template: sits on the block's top face and grows in.
class BlockDecoration : public Engine::Component {
public:
    bool m_randomRotation = true;
    bool m_snapAngle = false;

    Engine::Inject<Controllers::AudioController> AudioController{this};

    void Show(const std::function<void()>& callback);

protected:
    void Awake() override;

private:
    Engine::Transform* m_decorationTransform = nullptr;
};

} // namespace Tolvane::Scripts::GridObjects
