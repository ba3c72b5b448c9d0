// Grid presentation: the sounds, particles and camera moves that follow what happens on the grid.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "game/frame/BaseController.h"

#include <optional>

namespace Tolvane::Engine {
class Transform;
}
namespace Tolvane::Scripts::Particles {
class ParticleSystem;
}

namespace Tolvane::Scripts::Particles {
class ParticleLooks;
}
namespace Tolvane::Engine {
class ParticleSystem;
}

namespace Tolvane::Scripts::Controllers {

class ParticlesController;

// Subscribes to the placement grid's events (GridObjects::GridEvents) once it is injected and
// presents them; every part is skipped when its controller is not bound:
//  - shown or taken off the grid: the object's placement sound (a random clip of its group at a
//    volume drawn from its range, pitch 0.9 to 1.1);
//  - a failed act: the NegativeAction buzz, pitch 0.9 to 1.1;
//  - a piston plate out: the PistonOut one-shot and the piston's steam; plate in: PistonIn;
//  - a rotator's turn: a random Rotator clip, pitch 0.9 to 1.0;
//  - a reached target: its confetti;
//  - the target chest moving: the main-game camera follows it to the destination's height (1 s);
//  - a broken pot: its PotParticles where it stood, and OnEmeraldsThrown from its place on screen;
//  - the viewer the targets' pointers face: the main-game virtual camera.
// Random draws happen only for sounds that are played, in the order the grid raises them.
class GridPresenter : public BaseController {
    TOLVANE_BINDABLE(GridPresenter)
public:
    Engine::Inject<Controllers::ParticlesController> ParticlesController{this};

    // The emerald burst of a broken pot: the screen point it starts from (the pot's position half
    // a unit up, through the main camera) and how many emeralds fly.
    Engine::Event<Engine::Vector2, int> OnEmeraldsThrown;

    // The emitter on an effect point of a grid object's look (steam, confetti), added on first use.
    using EmitterRecipe = void (*)(Engine::ParticleSystem& emitter, const Particles::ParticleLooks& looks);
    Particles::ParticleSystem& EmitterAt(Engine::Transform& point, EmitterRecipe recipe);

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    std::optional<Engine::Vector3> MainGameCameraPosition() const;
    Engine::Vector2 ScreenPointOf(const Engine::Vector3& world) const;

    // The grid it follows; a weak handle, as the grid may go first when the scene ends.
    Engine::ObjectRef<Controllers::PlacementGridController> m_followed;
};

} // namespace Tolvane::Scripts::Controllers
