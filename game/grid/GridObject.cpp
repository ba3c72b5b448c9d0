/*
 * Animates what the grid has already decided: moves and turns become tweens, and the object's
 * state and the grid's events follow their course. MoveTo and RotateBy raise a shared count of
 * waiting tweens at once; the start of the tween lowers it and sets Active, and its end sets
 * Inactive, both through SetState, which tells the listeners. State and count must therefore be
 * read together to know that the object is at rest. PositionAhead and CellAhead turn the facing
 * into places on the grid.
 */
#include "game/grid/GridObject.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/grid/GridTimings.h"
#include "game/grid/PlacementGridController.h"
#include "game/grid/Tilt.h"
#include "game/utils/EtcUtils.h"

namespace Tolvane::Scripts::GridObjects {

using Engine::Tweening::TweenTarget;

Controllers::PlacementGridController& GridObject::GridController() const {
    return *PlacementGridController;
}

GridEvents* GridObject::Events() const {
    return PlacementGridController ? &PlacementGridController->Events() : nullptr;
}

Engine::Tweening::TweenEngine& GridObject::Tweens() const {
    return GetScene().Service<Engine::Tweening::TweenEngine>();
}

void GridObject::ApplyInitialSettings() {
    GetTransform().SetLocalEulerAngles(Engine::Vector3(0.0f, static_cast<float>(ObjectSide), 0.0f));
}

void GridObject::SetState(Enums::GridObjectState state) {
    m_gridObjectState = state;
    OnStateChanged.Invoke(*this, state);
}

void GridObject::MoveTo(GridObjects::GridCell& cell, Enums::Direction tiltDirection, float duration,
                        bool applyTilt, Engine::Tweening::Ease easing) {
    Engine::Tweening::TweenEngine& tweens = Tweens();
    // The callback runs on a later update, so it captures this value and not the reference to the
    // cell.
    const Engine::Vector3 destination = cell.Position();
    ++m_tweensWaitingToStart;
    // Both callbacks run when the sequence starts, on the tween engine's next
    // update, in this order.
    tweens.CreateSequence(TweenTarget::Of(*this))
        .AppendCallback([this, &tweens, destination, duration, easing] {
            tweens.Move(GetTransform(), destination, duration)
                .SetEase(easing)
                .OnStart([this] {
                    --m_tweensWaitingToStart;
                    SetState(Enums::GridObjectState::Active);
                })
                .OnComplete([this] {
                    // Landed is raised while the state still reads Active; a listener that needs
                    // Inactive must wait for the state change that follows.
                    if (GridEvents* events = Events()) {
                        events->OnObjectLanded.Invoke(*this);
                    }
                    SetState(Enums::GridObjectState::Inactive);
                });
        })
        .AppendCallback([this, tiltDirection, applyTilt] {
            if (m_applyTilt && applyTilt) {
                for (TiltBehaviour* behaviour : m_tiltBehaviours) {
                    if (behaviour != nullptr) {
                        behaviour->TiltObject(tiltDirection, nullptr);
                    }
                }
            }
        });
    // Raised during the call itself, so listeners hear of the move before its tween has started.
    if (GridEvents* events = Events()) {
        events->OnObjectMoved.Invoke(*this, cell);
    }
}

void GridObject::RotateBy(float angle) {
    // An angle of zero counts as negative and steps back a side.
    ObjectSide = angle > 0.0f ? Utils::EtcUtils::NextEnum(ObjectSide) : Utils::EtcUtils::PrevEnum(ObjectSide);
    // Euler angles read back in [0, 360).
    Engine::Vector3 target = GetTransform().LocalEulerAngles();
    // Not wrapped: from 270 a turn of 90 aims at 360, and from 0 a turn of -90 aims at -90, each a
    // quarter step from the start.
    target.y += angle;
    Engine::Tweening::TweenEngine& tweens = Tweens();
    ++m_tweensWaitingToStart;
    tweens.CreateSequence(TweenTarget::Of(*this)).AppendCallback([this, &tweens, target] {
        tweens.LocalRotate(GetTransform(), target, Timings::kTurnDuration)
            .OnStart([this] {
                --m_tweensWaitingToStart;
                SetState(Enums::GridObjectState::Active);
            })
            .OnComplete([this] { SetState(Enums::GridObjectState::Inactive); });
    });
}

void GridObject::RaiseShown() {
    if (GridEvents* events = Events()) {
        events->OnObjectShown.Invoke(*this);
    }
}

void GridObject::RaiseHidden() {
    if (GridEvents* events = Events()) {
        events->OnObjectHidden.Invoke(*this);
    }
}

MatrixPosition GridObject::PositionAhead(int n) const {
    return PlacementGridController->GetOffsetPosition(GridCell->MatrixPosition(), ObjectSide, n);
}

GridObjects::GridCell* GridObject::CellAhead(int n) const {
    // PositionAhead reads GridCell without a check, so an object in no cell has to stop here.
    if (GridCell == nullptr) {
        return nullptr;
    }
    const MatrixPosition position = PositionAhead(n);
    return GridCellArray.At(position);
}

} // namespace Tolvane::Scripts::GridObjects
