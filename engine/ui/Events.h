#pragma once

// UI pointer events and the handler interfaces.

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"

namespace Tolvane::Engine::UI {

class UISystem;

// What a pointer handler is told.
struct PointerEventData {
    Vector2 position{0.0f};      // screen pixels, origin bottom-left
    Vector2 pressPosition{0.0f}; // where the press started
    Vector2 delta{0.0f};         // movement since the previous frame
    bool dragging = false;
    // Whether a release still counts as a click (a drag that another
    // component took over cancels it).
    bool eligibleForClick = false;
    UISystem* system = nullptr;
};

// Components receive pointer events by implementing these. The event goes to
// the first object, from the one hit upwards through its parents, that has an
// active and enabled component implementing the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and a release over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Told at the press that a drag may follow (scroll views stop their inertia).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The component on `object` or its nearest ancestor that implements I and is
// active and enabled, with the object that carries it.
template <class I> I* FindEventHandler(SceneObject* object, SceneObject** owner = nullptr) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* handler = dynamic_cast<I*>(c.get())) {
                if (owner != nullptr) {
                    *owner = o;
                }
                return handler;
            }
        }
    }
    return nullptr;
}

} // namespace Tolvane::Engine::UI
