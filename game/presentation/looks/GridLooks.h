#pragma once

// GridLooks: dresses the grid objects with the generated models of the art library.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/looks/ArtLibrary.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Tolvane::Engine {
class MeshRenderer;
}

namespace Tolvane::Scripts::Presentation {

class TapLook;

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

    // Whether the kind is a piece the player taps (pistons, rotators, pots):
    // those wear a TapLook.
    static bool IsTappable(std::string_view kind);
    // Lights every tappable piece dressed so far in one short pulse (when a
    // level has appeared, so the player sees what can be tapped).
    void PulseTappables();
    // Lights the piece under the pointer (the object a tap would reach, as the
    // tap dispatcher reports it; null: none). Objects without a TapLook stay dark.
    void SetHovered(Engine::SceneObject* objectRoot);

private:
    Looks::ArtLibrary m_art;
    std::vector<Engine::ObjectRef<TapLook>> m_tapLooks;
    Engine::ObjectRef<TapLook> m_hovered;
};

// The look of a piece the player can tap. It lights up (brightens every
// drawn part) in a short pulse on request and while the pointer hovers over it.
// The brightening is the renderers' tint, so the pieces still batch.
class TapLook : public Engine::Component {
public:
    static constexpr float kPulseSeconds = 0.8f;
    // Brightening at the pulse's peak and while hovered (1 + glow times the colour).
    static constexpr float kPulseGlow = 0.6f;
    static constexpr float kHoverGlow = 0.35f;

    // The pulse's brightening `seconds` after it began: up and down once, 0 outside.
    static float PulseAt(float seconds);

    void StartPulse() { m_pulseAge = 0.0f; }
    void SetHovered(bool hovered) { m_hovered = hovered; }
    bool Hovered() const { return m_hovered; }
    // The brightening applied in the last update.
    float Glow() const { return m_glow; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<Engine::MeshRenderer*> m_renderers;
    float m_pulseAge = -1.0f; // < 0: no pulse running
    bool m_hovered = false;
    float m_glow = 0.0f;
};

// Gives the dressed parts the materials of a variant model when the object
// turns out to be that variant: an anticlockwise rotator, a block lying loose
// on the level. Objects are dressed as they are placed, before the level has
// given them their settings, so the choice waits for Start.
class LookVariant : public Engine::Component {
public:
    std::vector<Engine::MeshRenderer*> m_renderers;
    const Looks::Model* m_variant = nullptr;
    std::function<bool(const Engine::SceneObject& objectRoot)> m_applies;

    bool Applied() const { return m_applied; }

protected:
    void Start() override;

private:
    bool m_applied = false;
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
