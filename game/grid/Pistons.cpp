#include "game/grid/Pistons.h"

#include "engine/core/ObjectRef.h"
#include "game/grid/GridTimings.h"
#include "game/grid/PistonViews.h"
#include "game/grid/PlacementGridController.h"

#include <algorithm>

namespace Tolvane::Scripts::GridObjects::Objects {

using Engine::Tweening::Ease;

namespace {

// Pushes and pulls ask for tilt and run Linear.
using Timings::kPullDuration;
using Timings::kPushDuration;

bool IsBusy(const GridObject& object) {
    return object.GridObjectView() != nullptr && object.GridObjectView()->Animated();
}

void PlayResult(Views::GridObjectView* view, bool success) {
    if (view == nullptr) {
        return;
    }
    if (success) {
        view->PlaySuccessAnimation();
    } else {
        view->PlayFailureAnimation();
    }
}

} // namespace

void PistonObject::HandleTap() {
    if (IsBusy(*this)) {
        return;
    }
    GridObjects::GridCell* front = CellAhead(1);
    GridObjects::GridCell* next = CellAhead(2);
    bool success = false;
    if (front != nullptr && next != nullptr) {
        const bool moved = GridController().MoveCellObjects(*front, *next, kPushDuration, true, Ease::Linear);
        success = moved || front->IsEmpty();
    }
    PlayResult(ObjectView, success);
}

void DoublePistonFrontObject::SetUpForPlay() {
    GridObjects::GridCell* behind = CellAhead(-1);
    if (behind == nullptr || behind->IsEmpty()) {
        return;
    }
    auto* back = behind->GridObjectsList().front()->GetObject().GetComponent<DoublePistonBackObject>();
    if (back == nullptr) {
        return;
    }
    m_backObject = back;
    if (auto* view = dynamic_cast<Views::DoublePistonFrontView*>(ObjectView);
        view != nullptr && back->GridObjectView() != nullptr) {
        view->SetBackViewTransform(back->GridObjectView()->GetTransform());
    }
    back->OnTapEvent.Subscribe(this, [self = Engine::ObjectRef<DoublePistonFrontObject>(this)] {
        if (self) {
            self->HandleTap();
        }
    });
}

void DoublePistonFrontObject::HandleTap() {
    if (IsBusy(*this)) {
        return;
    }
    GridObjects::GridCell* front = CellAhead(1);
    GridObjects::GridCell* over = CellAhead(2);
    GridObjects::GridCell* landing = CellAhead(3);
    bool success = false;
    // All three cells ahead must be inside the layer; the two it pushes into
    // and over must hold nothing solid.
    if (front != nullptr && over != nullptr && landing != nullptr && !over->IsContainSolid() &&
        !landing->IsContainSolid()) {
        const bool moved =
            GridController().MoveCellObjects(*front, *landing, kPushDuration, true, Ease::Linear);
        success = moved || front->IsEmpty();
    }
    PlayResult(ObjectView, success);
}

GridObjects::GridCell* StickyPistonObject::FindPullTarget(int& distance) const {
    distance = 0;
    if (GridCell == nullptr) {
        return nullptr;
    }
    // Walk the piston's line away from it: the first cell holding something
    // solid is the nearest. Positions without a cell and cells holding only
    // non-solid objects are passed over.
    for (int n = 1;; ++n) {
        const MatrixPosition position = PositionAhead(n);
        if (!GridCellArray.Contains(position)) {
            return nullptr;
        }
        GridObjects::GridCell* cell = GridCellArray.At(position);
        if (cell != nullptr && !cell->IsEmpty() && cell->IsContainSolid()) {
            distance = n;
            return cell;
        }
    }
}

void StickyPistonObject::HandleTap() {
    if (IsBusy(*this)) {
        return;
    }
    int distance = 0;
    GridObjects::GridCell* target = FindPullTarget(distance);
    GridObjects::GridCell* front = CellAhead(1);
    const bool anyMovable =
        target != nullptr && std::any_of(target->GridObjectsList().begin(), target->GridObjectsList().end(),
                                         [](const GridObject* o) { return o->Movable(); });
    if (target == nullptr || !anyMovable || front == nullptr) {
        PlayResult(ObjectView, false);
        return;
    }
    auto* view = dynamic_cast<Views::StickyPistonView*>(ObjectView);
    if (view == nullptr) {
        return;
    }
    // The plate stops at the near face of the target cell: as many cells out as
    // lie between the front cell and the target.
    view->SetPlateOffset(distance - 1);
    view->SetAsAnimated(true);
    view->MoveOut([this, target, front, view] {
        const bool moved =
            GridController().MoveCellObjects(*target, *front, kPullDuration, true, Ease::Linear);
        PlayResult(view, moved || target->IsEmpty());
    });
}

} // namespace Tolvane::Scripts::GridObjects::Objects
