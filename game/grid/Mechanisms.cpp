/*
 * Makes the grid's mechanisms act, either on a tap (rotator, pot) or when an object comes to rest
 * (belt, hole, pull-up, target). The passive ones subscribe to their cell; an arrival there adds a
 * subscription to the object's state, and its change to Inactive triggers the act. Turns and moves
 * are requested from GridController(), so a rider that lands on the next belt starts the same
 * cycle there. Set-up needs the mechanism's cell, and an elevator also needs the level to be
 * registered with the controller.
 */
#include "game/grid/Mechanisms.h"

#include "engine/core/Scene.h"
#include "game/frame/UtilityConfig.h"
#include "game/grid/Chests.h"
#include "game/grid/GridEvents.h"
#include "game/grid/GridTimings.h"
#include "game/grid/LevelGrid.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/PlatformObject.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tolvane::Scripts {

void RotatorObject::HandleTap() {
    // A busy view swallows the tap, so the grid is not turned again while the last act is still
    // being shown.
    if (ObjectView != nullptr && ObjectView->Animated()) {
        return;
    }
    GridObjects::GridCell* front = CellAhead(1);
    const float angle = m_rotateDirection == Enums::RotateDirection::Clockwise ? 90.0f : -90.0f;
    // A null front cell counts as a failure without asking the controller. The turn itself does
    // not depend on m_rotatorView, which only shows the outcome.
    const bool success = front != nullptr && GridController().RotateCellObjects(*front, angle);
    if (m_rotatorView == nullptr) {
        return;
    }
    if (success) {
        m_rotatorView->PlaySuccessAnimation();
    } else {
        m_rotatorView->PlayFailureAnimation();
    }
}

} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::GridObjects::Objects {

using Engine::Tweening::Ease;

namespace {

// Belts and pull-ups carry at one pace.
using Timings::kCarryDuration;

// Runs `act` on the mechanism every time an object that entered `cell` comes
// to rest. The subscriptions stay for as long as the objects live, one per
// object and mechanism: an object that enters again (a rider going round a
// ring of belts) is already watched, so the watchers of a level attempt do
// not grow with the time it is played.
template <class Mechanism, class Act>
void WatchArrivals(Mechanism& mechanism, GridObjects::GridCell& cell, Act act) {
    // A watched object can outlive the mechanism, so the callbacks hold a reference they can test
    // instead of a bare pointer.
    Engine::ObjectRef<Mechanism> self(&mechanism);
    // Shared, so that copies of the callback all work on one list.
    auto watched = std::make_shared<std::vector<Engine::ObjectRef<GridObject>>>();
    cell.OnGridObjectAdded.Subscribe(&mechanism, [self, act, watched](GridObject& entered) {
        if (!self) {
            return;
        }
        // Drops objects that no longer exist, so the list does not grow with everything that ever
        // passed through.
        std::erase_if(*watched, [](const Engine::ObjectRef<GridObject>& ref) { return !ref; });
        if (std::any_of(
                watched->begin(), watched->end(),
                [&entered](const Engine::ObjectRef<GridObject>& ref) { return ref.Get() == &entered; })) {
            return;
        }
        watched->emplace_back(&entered);
        // The act is not told which object came to rest or where: it handles whatever its own cell
        // holds at that moment, which may no longer include this object.
        entered.OnStateChanged.Subscribe(self.Get(), [self, act](GridObject&, Enums::GridObjectState state) {
            if (self && state == Enums::GridObjectState::Inactive) {
                act(*self.Get());
            }
        });
    });
}

// Accepts null, so callers can pass a look-up result straight in. The objects stay in the cell's
// list and are only deactivated.
void HideObjectsOf(GridObjects::GridCell* cell) {
    if (cell == nullptr) {
        return;
    }
    for (GridObject* object : cell->GridObjectsList()) {
        object->GetObject().SetActive(false);
    }
}

bool IsChest(const GridObject& object) {
    return object.GetObject().GetComponent<ChestObject>() != nullptr ||
           object.GetObject().GetComponent<TargetChestObject>() != nullptr;
}

} // namespace

// ---- belt

void BeltObject::SetUpForPlay() {
    if (GridCell != nullptr) {
        WatchArrivals(*this, *GridCell, [](BeltObject& belt) { belt.Carry(); });
    }
}

void BeltObject::Carry() {
    GridObjects::GridCell* next = CellAhead(1);
    // The last belt of a chain finds no belt ahead and leaves its riders alone. With belts on
    // columns 1, 2 and 3 all facing up the columns, a rider resting on 1 is carried to 2, from
    // there to 3, and stays.
    if (next != nullptr && next->FindGridObject<BeltObject>() != nullptr) {
        GridController().MoveCellObjects(*GridCell, *next, kCarryDuration, false, Ease::Linear);
    }
}

// ---- hole

void HoleObject::SetUpForPlay() {
    if (GridCell == nullptr) {
        return;
    }
    WatchArrivals(*this, *GridCell, [](HoleObject& hole) { hole.Drop(); });
    // The fall ends two layers down, so the cell one layer down is the shaft the objects pass
    // through.
    HideObjectsOf(GridController().FindLowerCell(GridCell->MatrixPosition(), 1));
}

void HoleObject::Drop() {
    GridObjects::GridCell* end = GridController().FindLowerCell(GridCell->MatrixPosition(), 2);
    if (end == nullptr) {
        return;
    }
    // With layers 1 unit apart the fall covers 2 units: 2 seconds at the default speed of 1, half
    // a second at speed 4. The speed must be above zero.
    const float duration = glm::distance(GridCell->Position(), end->Position()) / m_dropSpeed;
    GridController().MoveCellObjects(*GridCell, *end, duration, false, Ease::OutBounce);
}

// ---- elevator and pull-up

void ElevatorObject::SetUpForPlay() {
    m_nextCell = CellAhead(1);
    GridObjects::LevelGrid* level = GridController().LevelObject();
    if (m_nextCell == nullptr || level == nullptr) {
        return;
    }
    const MatrixPosition front = m_nextCell->MatrixPosition();
    // Larger indices lie lower: a front cell in layer 0 has its shaft in layer 1 and its pull-up
    // in layer 2. If either layer does not exist, no pull-up is created.
    PlatformObject* shaftLayer = level->FindPlatform(front.PlatformIndex + 1);
    PlatformObject* pullupLayer = level->FindPlatform(front.PlatformIndex + 2);
    if (shaftLayer == nullptr || pullupLayer == nullptr) {
        return;
    }
    m_lowerPlatformCells = pullupLayer->GridCellsArray();
    HideObjectsOf(shaftLayer->GridCellsArray().At(front));

    GridObjects::GridCell* pullupCell = m_lowerPlatformCells.At(front);
    if (pullupCell == nullptr) {
        return;
    }
    // Checked only once there is a cell for the pull-up, so a level without a usable elevator does
    // not need the template.
    if (!UtilityConfig || !UtilityConfig->PullupObject) {
        throw std::logic_error("UtilityConfig has no PullupObject template");
    }
    Engine::SceneObject& root =
        Container->Instantiate("PullupObject", UtilityConfig->PullupObject, pullupCell->Position(),
                               Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), &pullupLayer->GetObject());
    PullupObject* pullup = root.GetComponent<PullupObject>();
    if (pullup == nullptr) {
        throw std::logic_error("The PullupObject template has no PullupObject component");
    }
    m_pullup = pullup;
    // The order matters: SetElevatorGridCell watches the pull-up's own cell, so that cell must be
    // set first, and the pull-up enters it last so that the watch sees its arrival.
    pullup->SetGridCell(pullupCell);
    pullup->SetGridCellArray(m_lowerPlatformCells);
    pullup->SetElevatorGridCell(*m_nextCell);
    pullupCell->AddGridObject(*pullup);
}

void PullupObject::SetElevatorGridCell(GridObjects::GridCell& cell) {
    if (GridCell != nullptr) {
        WatchArrivals(*this, *GridCell, [](PullupObject& pullup) { pullup.Lift(); });
    }
    m_elevatorGridCell = &cell;
}

void PullupObject::Lift() {
    if (m_elevatorGridCell != nullptr) {
        GridController().MoveCellObjects(*GridCell, *m_elevatorGridCell, kCarryDuration, false, Ease::Linear);
    }
}

// ---- pot

void PotObject::HandleTap() {
    const Engine::Vector3 position = GetTransform().Position();
    // The integer upper bound is exclusive, so this draws 1 to 5.
    const int emeralds = GetScene().SharedRandom().Range(1, 6);

    if (GridCell != nullptr) {
        // The cell and the layer hold the pot in their lists, so it leaves both before it is
        // destroyed.
        GridCell->RemoveGridObject(*this);
        if (GridObjects::LevelGrid* level = GridController().LevelObject()) {
            if (PlatformObject* layer = level->FindPlatform(GridCell->MatrixPosition().PlatformIndex)) {
                layer->RemoveGridObject(*this);
            }
        }
    }
    GetScene().Destroy(GetObject());
    if (GridEvents* events = Events()) {
        events->OnPotBroke.Invoke(position, emeralds);
    }
}

// ---- target

void TargetObject::SetUpForPlay() {
    if (GridCell == nullptr) {
        return;
    }
    Engine::ObjectRef<TargetObject> self(this);
    GridCell->OnGridObjectAdded.Subscribe(this, [self](GridObject& object) {
        if (self) {
            self->OnEntered(object);
        }
    });
    GridCell->OnGridObjectRemoved.Subscribe(this, [self](GridObject& object) {
        if (self) {
            self->OnLeft(object);
        }
    });
}

void TargetObject::OnEntered(GridObject& object) {
    if (!IsChest(object)) {
        return;
    }
    // One entry per chest, however often its arrival is announced, so one stay can be reported
    // only once.
    if (std::find(m_arrivals.begin(), m_arrivals.end(), &object) == m_arrivals.end()) {
        m_arrivals.push_back(&object);
    }
    const bool watched =
        std::any_of(m_watched.begin(), m_watched.end(),
                    [&object](const Engine::ObjectRef<GridObject>& w) { return w.Get() == &object; });
    // A chest that comes back is still subscribed from its first visit, so only its m_arrivals
    // entry is renewed.
    if (!watched) {
        m_watched.emplace_back(&object);
        Engine::ObjectRef<TargetObject> self(this);
        object.OnStateChanged.Subscribe(this, [self](GridObject& chest, Enums::GridObjectState state) {
            if (self && state == Enums::GridObjectState::Inactive) {
                self->OnCameToRest(chest);
            }
        });
    }
}

void TargetObject::OnLeft(GridObject& object) {
    auto it = std::find(m_arrivals.begin(), m_arrivals.end(), &object);
    if (it != m_arrivals.end()) {
        m_arrivals.erase(it);
    }
}

void TargetObject::OnCameToRest(GridObject& object) {
    auto it = std::find(m_arrivals.begin(), m_arrivals.end(), &object);
    // The entry shows that this arrival is still unreported, and the cell comparison that the
    // chest rests here and not elsewhere.
    if (it == m_arrivals.end() || object.ObjectGridCell() != GridCell) {
        return;
    }
    // Erasing the entry ends this arrival. A chest that enters and rests brings the count to 1, a
    // turn in place leaves it at 1, and leaving, returning and resting makes it 2.
    m_arrivals.erase(it);
    ++m_reportCount;
    OnTargetObjectiveComplete.Invoke();
    if (ObjectView != nullptr) {
        ObjectView->PlaySuccessAnimation();
    }
}

} // namespace Tolvane::Scripts::GridObjects::Objects
