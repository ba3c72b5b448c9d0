// A chapter's landmark on the map, and the map's landscape of islands built from the block art.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/Enums.h"

#include <functional>
#include <vector>

namespace Tolvane::Scripts::Presentation::Looks {
class ArtLibrary;
}
namespace Tolvane::Engine {
class Scene;
}

namespace Tolvane::Scripts::UI {
class MapPoint;
}
namespace Tolvane::Scripts::Controllers {
class CameraController;
}

namespace Tolvane::Scripts::Map {

// Stands on a chapter's island; the chapter's marker follows it on screen.
class Landmark : public Engine::Component {
public:
    int m_chapterNumber = 0;
    Engine::Vector3 m_cameraOffset{-7.0f, 0.0f, -7.0f};
    Engine::ObjectRef<UI::MapPoint> m_mapPoint;

    int ChapterNum() const { return m_chapterNumber; }
    Engine::Vector3 CameraOffset() const { return m_cameraOffset; }
    // Stores the marker and tells it its chapter.
    void SetMapPoint(UI::MapPoint* mapPoint);
};

// Flies the map camera to the landmark, by the landmark's own camera offset.
void MoveToLandmark(Controllers::CameraController& cameras, const Landmark& landmark,
                    std::function<void()> callback, float moveDuration);

// Where the map's islands lie: along a winding path northwards from the map
// camera's first view, one island per chapter.
struct MapLayout {
    // The ground point of chapter i's landmark.
    static Engine::Vector3 LandmarkPosition(int chapter);
    // The volume the map camera's position stays in, for `chapters` islands:
    // its centre and half extents.
    static Engine::Vector3 BoundsCentre(int chapters);
    static Engine::Vector3 BoundsExtents(int chapters);
};

// Builds the map: a sea, one island per chapter dressed in its biome's blocks
// and a landmark on each (a Landmark component at its top). Without art (runs
// that do not draw) only the landmarks are made. Everything sits on the map's
// render layer.
std::vector<Landmark*> BuildMapLandscape(Engine::Scene& scene, const std::vector<Enums::BiomeType>& chapters,
                                         Presentation::Looks::ArtLibrary* art);

} // namespace Tolvane::Scripts::Map
