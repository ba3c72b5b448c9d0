/*
 * Turns what happens on the placement grid into sounds, particles and camera moves, and tells the
 * grid where the viewer stands. Subscribe hangs its handlers on the grid's events with this
 * presenter as the key, and Unsubscribe takes them off by the same key, so an event added to one
 * must be added to the other. m_followed remembers the grid and doubles as the mark that the
 * handlers are in place. Handlers test their controllers when an event fires, not when they
 * subscribe, so an unbound controller silences its own part and leaves the rest working.
 */
#include "game/presentation/grid/GridPresenter.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchInput.h"
#include "game/grid/Chests.h"
#include "game/grid/GridEvents.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/PistonViews.h"
#include "game/grid/PlacementGridController.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticleTemplates.h"
#include "game/presentation/particles/ParticlesController.h"

namespace Tolvane::Scripts::Controllers {

using Enums::SoundClass;
using Enums::SoundType;
using GridObjects::GridObject;

namespace {

// Grid effects sound at the origin, flat (spatial blend 0), heard up to 10 units, released when done.
constexpr Engine::Vector3 kOrigin{0.0f, 0.0f, 0.0f};
constexpr float kMaxDistance = 10.0f;
constexpr float kCameraFollowDuration = 1.0f;

} // namespace

// The emitter at an anchor point of a view, made on first use from its recipe
// (steam puffs at a piston, confetti at a reached target).
Particles::ParticleSystem& GridPresenter::EmitterAt(Engine::Transform& point, EmitterRecipe recipe) {
    Engine::SceneObject& object = point.Object();
    // An emitter already on the object comes back as it is and the recipe is ignored, so an anchor
    // point keeps the look it was first given.
    if (auto* emitter = object.GetComponent<Particles::ParticleSystem>()) {
        return *emitter;
    }
    auto& emitter = object.AddComponent<Particles::ParticleSystem>();
    // The recipe needs the controller's looks, so it runs at creation and only while that
    // controller is bound.
    if (ParticlesController) {
        recipe(emitter, ParticlesController->Looks());
    }
    return emitter;
}

void GridPresenter::Initialize() {
    BaseController::Initialize();
    Subscribe();
}

void GridPresenter::OnDestroy() {
    // The event handlers capture this as a plain pointer, so they have to be off the grid before
    // the presenter is gone.
    Unsubscribe();
}

void GridPresenter::Subscribe() {
    // A second call must not add the handlers twice. When no grid is bound nothing is recorded, so
    // a later call can still subscribe.
    if (m_followed || !PlacementGridController) {
        return;
    }
    m_followed = PlacementGridController.Get();
    GridObjects::GridEvents& events = PlacementGridController->Events();

    // One handler serves both showing and hiding, so an object sounds the same either way. An
    // object without a placement sound stays silent.
    auto placementSound = [this](GridObject& object) {
        const GridObjects::PlacementSound* sound = object.BlockShowSound();
        if (sound == nullptr || !AudioController) {
            return;
        }
        Engine::Random& random = GetScene().SharedRandom();
        // Volume is drawn before pitch. Both come from the scene's shared generator, so swapping
        // the lines would change the values each one gets.
        const float volume = random.Range(sound->MinVolume, sound->MaxVolume);
        const float pitch = random.Range(0.9f, 1.1f);
        AudioController->PlayGroupSoundWithVolume(sound->SoundClass, SoundType::Sfx, volume, kOrigin, pitch,
                                                  false, 0.0f, kMaxDistance, true);
    };
    events.OnObjectShown.Subscribe(this, placementSound);
    events.OnObjectHidden.Subscribe(this, placementSound);

    events.OnActFailed.Subscribe(this, [this](GridObjects::Views::GridObjectView&) {
        if (AudioController) {
            const float pitch = GetScene().SharedRandom().Range(0.9f, 1.1f);
            AudioController->Play(SoundClass::NegativeAction, SoundType::Sfx, kOrigin, pitch, false, 0.0f,
                                  kMaxDistance, true);
        }
    });
    events.OnPlateOut.Subscribe(this, [this](GridObjects::Views::BasePistonView& view) {
        if (AudioController) {
            AudioController->Play(SoundClass::PistonOut, SoundType::Sfx);
        }
        // Steam does not depend on the audio check above, so it still plays without sound. Empty
        // slots in the list are skipped.
        for (Engine::Transform* point : view.m_steamPoints) {
            if (point != nullptr) {
                EmitterAt(*point, &Particles::MakeSteam).Play();
            }
        }
    });
    events.OnPlateIn.Subscribe(this, [this](GridObjects::Views::BasePistonView&) {
        if (AudioController) {
            AudioController->Play(SoundClass::PistonIn, SoundType::Sfx);
        }
    });
    events.OnRotated.Subscribe(this, [this](GridObjects::Views::RotatorView&) {
        if (AudioController) {
            const float pitch = GetScene().SharedRandom().Range(0.9f, 1.0f);
            AudioController->PlayGroupSound(SoundClass::Rotator, SoundType::Sfx, kOrigin, pitch, false, 0.0f,
                                            kMaxDistance, true);
        }
    });
    events.OnTargetReached.Subscribe(this, [this](GridObjects::Views::TargetView& view) {
        if (view.m_confettiPoint != nullptr) {
            EmitterAt(*view.m_confettiPoint, &Particles::MakeConfetti).Play();
        }
    });
    events.OnObjectMoved.Subscribe(this, [this](GridObject& object, GridObjects::GridCell& destination) {
        // The event fires for other moved objects too; the cast lets through the target chest and
        // classes derived from it, so the camera ignores the rest.
        if (!CameraController || dynamic_cast<GridObjects::Objects::TargetChestObject*>(&object) == nullptr) {
            return;
        }
        // The camera moves only if a MainGame placement is among the current ones. The first match
        // ends the search, so a move sends one request at most, and it carries just the height.
        for (const Camera::CameraPlacement& placement : CameraController->m_currentCamerasPlacements) {
            if (placement.CameraPlace == Enums::CameraPlace::MainGame) {
                CameraController->SetVerticalPos(Enums::CameraPlace::MainGame, destination.Position().y,
                                                 kCameraFollowDuration);
                return;
            }
        }
    });
    events.OnPotBroke.Subscribe(this, [this](const Engine::Vector3& position, int emeralds) {
        if (ParticlesController) {
            ParticlesController->InstantiateParticles<Particles::PotParticles>(position);
        }
        // Raised even without a particles controller, so listeners still learn the emerald count.
        // A pot at (2, 1, 3) is projected from (2, 1.5, 3).
        OnEmeraldsThrown.Invoke(ScreenPointOf(position + Engine::Vector3(0.0f, 0.5f, 0.0f)), emeralds);
    });
    // ViewerPosition is a single callable without a subscriber key, so it holds a weak reference
    // instead of this: once the presenter is gone it answers with an empty position.
    Engine::ObjectRef<GridPresenter> self(this);
    events.ViewerPosition = [self]() -> std::optional<Engine::Vector3> {
        return self ? self->MainGameCameraPosition() : std::nullopt;
    };
}

void GridPresenter::Unsubscribe() {
    // Read the pointer before clearing the reference, or the grid to detach from would be lost.
    // Clearing comes ahead of the null check so that Subscribe can run again even when the old
    // grid has already gone.
    Controllers::PlacementGridController* grid = m_followed.Get();
    m_followed = nullptr;
    if (grid == nullptr) {
        return;
    }
    GridObjects::GridEvents& events = grid->Events();
    events.OnObjectShown.Unsubscribe(this);
    events.OnObjectHidden.Unsubscribe(this);
    events.OnActFailed.Unsubscribe(this);
    events.OnPlateOut.Unsubscribe(this);
    events.OnPlateIn.Unsubscribe(this);
    events.OnRotated.Unsubscribe(this);
    events.OnTargetReached.Unsubscribe(this);
    events.OnObjectMoved.Unsubscribe(this);
    events.OnPotBroke.Unsubscribe(this);
    // This slot is emptied by assignment, whoever filled it last, unlike the keyed removals above.
    events.ViewerPosition = nullptr;
}

// Empty when there is no camera controller, no MainGame placement or no virtual camera on it;
// callers have to handle that case.
std::optional<Engine::Vector3> GridPresenter::MainGameCameraPosition() const {
    if (!CameraController) {
        return std::nullopt;
    }
    for (const Camera::CameraPlacement& placement : CameraController->m_currentCamerasPlacements) {
        if (placement.CameraPlace == Enums::CameraPlace::MainGame) {
            const Engine::VirtualCamera* camera = placement.VirtualCamera.Get();
            // The first MainGame placement decides: if its camera is missing, later placements are
            // not tried.
            if (camera == nullptr) {
                return std::nullopt;
            }
            return camera->GetTransform().Position();
        }
    }
    return std::nullopt;
}

// Projects through the main camera onto a screen of the touch input's size and drops the depth. If
// the controller, camera or input service is missing the result is (0, 0), which a caller cannot
// tell from a real point there.
Engine::Vector2 GridPresenter::ScreenPointOf(const Engine::Vector3& world) const {
    if (!CameraController) {
        return Engine::Vector2(0.0f);
    }
    const Engine::CameraComponent* camera = CameraController->MainCamera();
    const auto* input = GetScene().TryService<Engine::TouchInput>();
    if (camera == nullptr || input == nullptr) {
        return Engine::Vector2(0.0f);
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world, input->ScreenSize());
    return Engine::Vector2(screen.x, screen.y);
}

} // namespace Tolvane::Scripts::Controllers
