// The map controller: the chapter landmarks and the markers shown over them while the map is up.
#pragma once

#include "engine/core/ObjectRef.h"
#include "game/frame/BaseController.h"

#include <vector>

namespace Tolvane::Scripts::Map {
class Landmark;
}
namespace Tolvane::Scripts::UI::Panels {
class MapPointsPanel;
}

namespace Tolvane::Scripts::Controllers {

class MapController : public BaseController {
    TOLVANE_BINDABLE(MapController)
public:
    std::vector<Engine::ObjectRef<Map::Landmark>> m_landmarksList;
    Engine::ObjectRef<UI::Panels::MapPointsPanel> m_mapPointsPanel;

    // Opens the markers' panel at once and makes one marker per landmark.
    void ShowMapPanel();
    // Closes it at once (the markers go with it).
    void HideMapPanel();
    const std::vector<Engine::ObjectRef<Map::Landmark>>& Landmarks() const { return m_landmarksList; }

protected:
    // Collects every landmark of the scene, in chapter order.
    void Initialize() override;
};

} // namespace Tolvane::Scripts::Controllers
