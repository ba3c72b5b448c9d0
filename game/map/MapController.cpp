/*
 * Gathers the scene's landmarks once, sorted by chapter, and gives them markers whenever the map
 * panel opens. The panel reference doubles as the open flag: showing does nothing while it is set,
 * and hiding clears it.
 */
#include "game/map/MapController.h"

#include "engine/core/Scene.h"
#include "game/data/DataController.h"
#include "game/frame/UtilityConfig.h"
#include "game/map/Landmark.h"
#include "game/map/MapPoint.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Tolvane::Scripts::Controllers {

void MapController::Initialize() {
    BaseController::Initialize();
    m_landmarksList.clear();
    std::vector<Map::Landmark*> found = GetScene().FindAll<Map::Landmark>(true);
    // Stable, so landmarks with equal chapter numbers keep the order in which the scene returned
    // them.
    std::stable_sort(found.begin(), found.end(), [](const Map::Landmark* a, const Map::Landmark* b) {
        return a->ChapterNum() < b->ChapterNum();
    });
    for (Map::Landmark* landmark : found) {
        m_landmarksList.emplace_back(landmark);
    }
}

void MapController::ShowMapPanel() {
    if (m_mapPointsPanel) {
        return;
    }
    auto* panel = UIController->ShowPanel<UI::Panels::MapPointsPanel>(false);
    if (panel == nullptr) {
        return;
    }
    m_mapPointsPanel = panel;
    const auto& chapters = DataController->GameData().ChaptersList;
    for (const auto& landmark : m_landmarksList) {
        // With five chapters, a landmark numbered 5 gets no marker, because numbers count from
        // zero.
        if (!landmark || landmark->ChapterNum() >= static_cast<int>(chapters.size()) ||
            !UtilityConfig->MapPoint) {
            continue;
        }
        Engine::SceneObject& object =
            Container->Instantiate("MapPoint", UtilityConfig->MapPoint, &panel->GetObject());
        auto* point = object.GetComponent<UI::MapPoint>();
        if (point == nullptr) {
            continue;
        }
        // The number must come first, since the marker's Initialize looks up its chapter by it.
        point->SetChapterNumber(landmark->ChapterNum());
        point->Initialize();
        point->SetFollowTarget(&landmark->GetTransform());
        landmark->SetMapPoint(point);
    }
}

void MapController::HideMapPanel() {
    if (!m_mapPointsPanel) {
        return;
    }
    // Cleared so that the next ShowMapPanel gets past its guard and builds new markers.
    m_mapPointsPanel = nullptr;
    UIController->HidePanel<UI::Panels::MapPointsPanel>(false);
}

} // namespace Tolvane::Scripts::Controllers
