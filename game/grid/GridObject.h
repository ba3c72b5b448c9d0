#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Ease.h"
#include "game/frame/Enums.h"
#include "game/grid/CellArray.h"
#include "game/grid/GridCell.h"
#include "game/grid/PlacementSound.h"

#include <vector>

namespace Tolvane::Engine::Tweening {
class TweenEngine;
}
namespace Tolvane::Scripts::Controllers {
class PlacementGridController;
} // namespace Tolvane::Scripts::Controllers
namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::GridObjects {

class BlockDecorator;
class TiltBehaviour;
struct GridEvents;
namespace Views {
class GridObjectView;
}

// Everything that stands in a cell: plain blocks, chests and mechanisms.
//
// State: Inactive (at rest) or Active (a move or turn tween is playing). Moves
// and turns are decided on the grid at once by PlacementGridController; the
// object only animates them. A move or turn tween starts on the tween engine's
// next update, so for a short while after the grid changed the object still
// reads Inactive: HasTweenWaitingToStart tells the level tools about that gap.
//
// Taps reach HandleTap through the object's collider (ITapHandler).
class GridObject : public Engine::Component, public Engine::ITapHandler {
public:
    // ---- authored
    // The facing; also the rotation about the vertical axis in degrees.
    Enums::ObjectSide ObjectSide = Enums::ObjectSide::Forward;
    bool m_showGizmos = false;
    Engine::Color m_gizmoColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Whether this object tilts when it is moved (and the mover asks for tilt).
    bool m_applyTilt = false;
    bool m_rotatable = true;
    bool m_movable = true;
    bool m_solid = true;
    Views::GridObjectView* ObjectView = nullptr;
    std::vector<TiltBehaviour*> m_tiltBehaviours;
    // The cell the object stands in; updated by every move.
    GridObjects::GridCell* GridCell = nullptr;
    GridObjects::BlockDecorator* m_blockDecorator = nullptr;
    Engine::Vector3 m_startLocalPosition{0.0f};
    // The cell array of the object's layer, handed over when the level is prepared for play.
    CellArray GridCellArray;

    // ---- filled by the container
    Engine::Inject<Controllers::PlacementGridController> PlacementGridController{this};
    Engine::Inject<Configs::UtilityConfig> UtilityConfig{this};
    Engine::Inject<Engine::Container> Container{this};

    // Raised with (this, new state) on every state change.
    Engine::Event<GridObject&, Enums::GridObjectState> OnStateChanged;

    Enums::GridObjectState GridObjectState() const { return m_gridObjectState; }
    Enums::ObjectSide GridObjectSide() const { return ObjectSide; }
    Views::GridObjectView* GridObjectView() const { return ObjectView; }
    bool Rotatable() const { return m_rotatable; }
    bool Movable() const { return m_movable; }
    bool Solid() const { return m_solid; }
    bool ApplyTilt() const { return m_applyTilt; }
    Engine::Vector3 StartLocalPosition() const { return m_startLocalPosition; }
    GridObjects::BlockDecorator* BlockDecorator() const { return m_blockDecorator; }
    Controllers::PlacementGridController& GridController() const;
    GridObjects::GridCell* ObjectGridCell() const { return GridCell; }

    // Settled-state queries for the level tools.
    // A move or turn has been asked for and its tween has not started yet.
    bool HasTweenWaitingToStart() const { return m_tweensWaitingToStart > 0; }
    // Inactive with no tween waiting to start.
    bool IsAtRest() const {
        return m_gridObjectState == Enums::GridObjectState::Inactive && m_tweensWaitingToStart == 0;
    }

    // Level building.
    void SetStartLocalPosition(const Engine::Vector3& position) { m_startLocalPosition = position; }
    void SetGridCell(GridObjects::GridCell* cell) { GridCell = cell; }
    void SetObjectSide(Enums::ObjectSide side) { ObjectSide = side; }
    void SetGridCellArray(const CellArray& array) { GridCellArray = array; }
    void SetSolid(bool value) { m_solid = value; }
    void SetMovable(bool value) { m_movable = value; }
    void SetRotatable(bool value) { m_rotatable = value; }
    void SetApplyTilt(bool value) { m_applyTilt = value; }

    // Sets the rotation to (0, ObjectSide, 0).
    virtual void ApplyInitialSettings();
    // Animated move to `cell` (world position of the cell, `duration` seconds,
    // `easing`), tilting towards `tiltDirection` when both this object and the
    // caller want tilt. Changes no grid data: the caller has done that.
    virtual void MoveTo(GridObjects::GridCell& cell, Enums::Direction tiltDirection, float duration,
                        bool applyTilt, Engine::Tweening::Ease easing);
    // Quarter turn: steps the facing (next side for a positive angle, previous
    // otherwise) and turns the object by `angle` about the vertical in 0.3 s.
    void RotateBy(float angle);
    virtual void HandleTap() {}
    // The level shows the object on the grid (level start) or takes it off (level end): raises
    // GridEvents::OnObjectShown / OnObjectHidden; the presentation plays BlockShowSound for both.
    void RaiseShown();
    void RaiseHidden();
    // The class's placement sound, or none.
    virtual const PlacementSound* BlockShowSound() const { return nullptr; }

    // Called once by the level when it is prepared for play (never while a
    // level is only being built): mechanisms hook themselves into the grid here.
    virtual void SetUpForPlay() {}

    void OnTap() override { HandleTap(); }

protected:
    Engine::Tweening::TweenEngine& Tweens() const;
    // The grid's events, or none when no placement grid is bound (a bare object in a test).
    GridObjects::GridEvents* Events() const;
    // The cell n steps ahead along the facing in the object's own layer, or
    // none when that position lies outside the layer or has no cell.
    GridObjects::GridCell* CellAhead(int n) const;
    MatrixPosition PositionAhead(int n) const;

private:
    void SetState(Enums::GridObjectState state);

    Enums::GridObjectState m_gridObjectState = Enums::GridObjectState::Inactive;
    int m_tweensWaitingToStart = 0;
};

template <class T> T* GridCell::FindGridObject() const {
    for (GridObject* object : m_gridObjectsList) {
        if (T* found = object->GetObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Tolvane::Scripts::GridObjects
