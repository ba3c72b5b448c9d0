#pragma once

// GridLooks: dresses the grid objects with the generated models of the art library.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/looks/ArtLibrary.h"

#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Presentation {

// A grid object's template lays out its look as named parts under its "View"
// child; the views animate some of them (a piston's "Plate", a rotator's
// "Cogs", a target's "TargetSprite", "PointerHandler" and flag "Cloth").
// Dressing hangs the matching parts of the kind's model under those parts,
// where the model puts them, so the model moves as the view moves the part;
// the template's own leaf parts stay bare. Pivots and anchors are left alone.
class GridLooks {
public:
    GridLooks() = default;

    // Adds the model of `kind` (a grid object class name) to the object.
    // Kinds without a model are left bare.
    void Dress(Engine::SceneObject& objectRoot, std::string_view kind);

    Looks::ArtLibrary& Art() { return m_art; }

private:
    Looks::ArtLibrary m_art;
};

// The pole of a piston: segments hanging back from the plate's back face,
// as many as the plate's extension needs, so that the pole closes the gap to
// the body at every extension (the last one reaches into the body).
class PistonPoleLook : public Engine::Component {
public:
    Engine::Transform* m_plate = nullptr;
    std::vector<Engine::SceneObject*> m_segments; // under the plate, front first
    float m_segmentLength = 0.27f;

    // The number of segments shown at an extension of `extension` cells.
    int ShownSegments(float extension) const;

protected:
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
};

} // namespace Tolvane::Scripts::Presentation
