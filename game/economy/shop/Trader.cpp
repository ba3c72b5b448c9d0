/*
 * Builds the shopkeeper and runs his movements. BuildTrader hangs the body parts, portrait camera
 * and components under one root and links them, while TraderController supplies the clips, which
 * find the parts by path, so object names and track paths must agree. Control goes out as a
 * trigger through the animator wrapper; "WoodStep" events come back through the event receiver to
 * the handler that Start subscribes, which counts the step and plays its sound.
 */
#include "game/economy/shop/Trader.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clip.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/scene_render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/economy/shop/TraderArt.h"
#include "game/frame/AnimatorEventReceiver.h"
#include "game/frame/AnimatorWrapper.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraLayers.h"

#include <optional>

namespace Tolvane::Scripts::UI {

using Engine::Vector3;

// The handler is registered with this object as its key, which is what OnDestroy uses to remove
// it. Without a receiver nothing is subscribed and the step count stays at 0.
void Trader::Start() {
    if (AnimatorEventReceiver* receiver = m_animatorEventReceiver.Get()) {
        receiver->OnAnimationEventInvoked.Subscribe(this, [this](const std::string& name) {
            if (name != "WoodStep") {
                return;
            }
            // Counted before the audio check, so StepsHeard grows even when there is no audio
            // controller.
            ++m_steps;
            if (AudioController.Get() != nullptr) {
                // The last argument is drawn anew for each step from the scene's shared random
                // source, which therefore advances only when a sound is played.
                AudioController->Play(Enums::SoundClass::WoodStep, Enums::SoundType::Sfx,
                                      GetTransform().Position(), GetScene().SharedRandom().Range(0.9f, 1.1f));
            }
        });
    }
}

// The handler captures a raw pointer to this object, so it must be gone from the receiver before
// the object is; otherwise a later step would call into freed memory.
void Trader::OnDestroy() {
    if (AnimatorEventReceiver* receiver = m_animatorEventReceiver.Get()) {
        receiver->OnAnimationEventInvoked.Unsubscribe(this);
    }
}

// With no figure to turn, the callback runs at once, before this method returns, so a caller that
// chains its next action on it is not left waiting. Otherwise it runs when the tween completes.
void Trader::SetRotation(Vector3 eulerAngles, std::function<void()> callback) {
    Engine::SceneObject* figure = m_traderTransform.Get();
    if (figure == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    auto tween =
        GetScene().Service<Engine::Tweening::TweenEngine>().Rotate(figure->GetTransform(), eulerAngles, 0.3f);
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
}

// The result is a plain difference, neither normalised nor an angle: for positions (3, 0, 0) and
// (1, 0, 0) it is (2, 0, 0), so its length is the distance between the two.
Vector3 Trader::GetLookRotation(const Engine::Transform& lookObject, const Engine::Transform& lookAtObject) {
    return lookObject.Position() - lookAtObject.Position();
}

// The trigger name must match a parameter added in TraderController. The transition starts from
// any state, so this also cuts a dash short.
void Trader::PlayIdleAnimation() {
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->SetTrigger("Idle");
    }
}

// No call to PlayIdleAnimation is needed afterwards, as the controller goes back to idle by
// itself.
void Trader::PlayRunAnimation() {
    if (AnimatorWrapper* wrapper = m_animatorWrapper.Get()) {
        wrapper->SetTrigger("Run");
    }
}

namespace {

using M = TraderMeasures;

// The position is the joint's, relative to the parent, and the mesh hangs from that point. Without
// a look the object gets no renderer and serves only as a pivot, as "Figure" does.
Engine::SceneObject& Part(Engine::SceneObject& parent, const std::string& name, Vector3 position,
                          std::optional<TraderPart> look,
                          const std::shared_ptr<Engine::Render::Material>& material) {
    Engine::SceneObject& part = parent.GetScene().CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(position);
    if (look) {
        auto& renderer = part.AddComponent<Engine::MeshRenderer>();
        renderer.Mesh = TraderMesh(*look);
        renderer.Material = material;
    }
    return part;
}

// The controller is built on the first call and then shared by every trader, so it must hold
// nothing that belongs to one of them.
std::shared_ptr<const Engine::Anim::AnimatorController> TraderController() {
    static const auto controller = [] {
        // Idle (4 s): a slow breath, a glance to each side, then a wave with the right hand.
        auto idle = std::make_shared<Engine::Anim::Clip>("TraderIdle", true);
        idle->AddScaleTrack("Figure/Body")
            .AddKey(0.0f, {1, 1, 1})
            .AddKey(1.0f, {1.02f, 1.03f, 1.02f})
            .AddKey(2.0f, {1, 1, 1})
            .AddKey(3.0f, {1.02f, 1.03f, 1.02f})
            .AddKey(4.0f, {1, 1, 1});
        // Pairs of equal keys hold a pose: the head stays at 22 degrees from 0.6 to 1.1 s and at
        // -18 from 1.7 to 2.2 s. The last key repeats the first so the loop closes without a jump.
        idle->AddEulerTrack("Figure/Body/Head")
            .AddKey(0.0f, {0, 0, 0})
            .AddKey(0.6f, {0, 22, 0})
            .AddKey(1.1f, {0, 22, 0})
            .AddKey(1.7f, {0, -18, 0})
            .AddKey(2.2f, {0, -18, 0})
            .AddKey(2.6f, {-6, 0, 4})
            .AddKey(3.6f, {-6, 0, 4})
            .AddKey(4.0f, {0, 0, 0});
        idle->AddEulerTrack("Figure/Body/ArmRight")
            .AddKey(0.0f, {0, 0, 0})
            .AddKey(2.4f, {0, 0, 0})
            .AddKey(2.7f, {0, 0, 150})
            .AddKey(2.95f, {0, 0, 125})
            .AddKey(3.2f, {0, 0, 155})
            .AddKey(3.45f, {0, 0, 125})
            .AddKey(3.7f, {0, 0, 150})
            .AddKey(4.0f, {0, 0, 0});
        idle->AddEulerTrack("Figure/Body/ArmLeft")
            .AddKey(0.0f, {0, 0, 0})
            .AddKey(1.0f, {4, 0, -3})
            .AddKey(2.0f, {0, 0, 0})
            .AddKey(4.0f, {0, 0, 0});
        // What the run moves and the idle does not, held at rest, so a dash never leaves him mid-stride.
        idle->AddPositionTrack("Figure").AddKey(0.0f, {0, 0, 0});
        // Neither clip has a rotation track for "Figure" itself, because SetRotation turns that
        // object and a track would compete with its tween.
        idle->AddEulerTrack("Figure/Body").AddKey(0.0f, {0, 0, 0});
        idle->AddEulerTrack("Figure/LegLeft").AddKey(0.0f, {0, 0, 0});
        idle->AddEulerTrack("Figure/LegRight").AddKey(0.0f, {0, 0, 0});
        idle->SetLength(4.0f);
        // Run (0.5 s a stride): legs and arms swing against each other, the body
        // leans in and bobs at each stride; a step sounds as each foot lands.
        auto run = std::make_shared<Engine::Anim::Clip>("TraderRun", true);
        // Each arm swings against the leg on its own side: at 0 s the left leg is at 40 degrees
        // and the left arm at -45.
        run->AddEulerTrack("Figure/LegLeft")
            .AddKey(0.0f, {40, 0, 0})
            .AddKey(0.25f, {-40, 0, 0})
            .AddKey(0.5f, {40, 0, 0});
        run->AddEulerTrack("Figure/LegRight")
            .AddKey(0.0f, {-40, 0, 0})
            .AddKey(0.25f, {40, 0, 0})
            .AddKey(0.5f, {-40, 0, 0});
        run->AddEulerTrack("Figure/Body/ArmLeft")
            .AddKey(0.0f, {-45, 0, 0})
            .AddKey(0.25f, {45, 0, 0})
            .AddKey(0.5f, {-45, 0, 0});
        run->AddEulerTrack("Figure/Body/ArmRight")
            .AddKey(0.0f, {45, 0, 0})
            .AddKey(0.25f, {-45, 0, 0})
            .AddKey(0.5f, {45, 0, 0});
        // The head's -8 degrees offset most of the body's 10 degree lean, leaving it only 2
        // degrees off level.
        run->AddEulerTrack("Figure/Body").AddKey(0.0f, {10, 0, 0}).AddKey(0.5f, {10, 0, 0});
        run->AddEulerTrack("Figure/Body/Head").AddKey(0.0f, {-8, 0, 0}).AddKey(0.5f, {-8, 0, 0});
        // The lowest points, at 0 and 0.25 s, are the moments of the step events. The track sets
        // the figure's local position, so to place the trader, move the root.
        run->AddPositionTrack("Figure")
            .AddKey(0.0f, {0, 0, 0})
            .AddKey(0.125f, {0, 0.07f, 0})
            .AddKey(0.25f, {0, 0, 0})
            .AddKey(0.375f, {0, 0.07f, 0})
            .AddKey(0.5f, {0, 0, 0});
        // Held at rest because idle animates it. Both clips cover the same eight tracks; one added
        // to either needs its counterpart in the other.
        run->AddScaleTrack("Figure/Body").AddKey(0.0f, {1, 1, 1});
        run->AddEvent(0.0f, "WoodStep");
        run->AddEvent(0.25f, "WoodStep");
        // The exit time of 4.0 below counts in this length, so a dash lasts 4 x 0.5 = 2 s.
        run->SetLength(0.5f);
        auto graph = std::make_shared<Engine::Anim::AnimatorController>();
        graph->AddParameter("Idle", Engine::Anim::ParameterType::Trigger);
        graph->AddParameter("Run", Engine::Anim::ParameterType::Trigger);
        const int idleNode = graph->AddNode("Idle", idle);
        const int runNode = graph->AddNode("Run", run);
        graph->AddTransition(Engine::Anim::AnyState, idleNode).When("Idle").Duration(0.15f);
        graph->AddTransition(Engine::Anim::AnyState, runNode).When("Run").Duration(0.15f);
        // A run is a short dash of four strides; then he stands again.
        graph->AddTransition(runNode, idleNode).ExitTime(4.0f).Duration(0.2f);
        return std::shared_ptr<const Engine::Anim::AnimatorController>(graph);
    }();
    return controller;
}

} // namespace

void BuildTrader(Engine::SceneObject& root, Engine::Container&) {
    const auto material = TraderMaterial();
    Engine::SceneObject& figure = Part(root, "Figure", {0, 0, 0}, std::nullopt, material);
    const float hip = M::kHipHeight;
    // Half a leg's width to each side makes the legs meet at the centre; half of body plus arm
    // puts each arm flush against the body's side.
    const float legX = M::kLegWidth * 0.5f;
    const float armX = (M::kBodyWidth + M::kArmWidth) * 0.5f;
    Part(figure, "LegLeft", {-legX, hip, 0}, TraderPart::Leg, material);
    Part(figure, "LegRight", {legX, hip, 0}, TraderPart::Leg, material);
    Engine::SceneObject& body = Part(figure, "Body", {0, hip, 0}, TraderPart::Body, material);
    Engine::SceneObject& head = Part(body, "Head", {0, M::kNeckHeight, 0}, TraderPart::Head, material);
    // The head is 8 pixels high, so the brim wraps its top row and the crown starts level with its
    // top. As a child of the head, the hat follows every nod.
    Part(head, "Hat", {0, 7 * M::kPixel, 0}, TraderPart::Hat, material);
    Part(body, "ArmLeft", {-armX, M::kShoulderHeight, 0}, TraderPart::Arm, material);
    Part(body, "ArmRight", {armX, M::kShoulderHeight, 0}, TraderPart::Arm, material);

    // The portrait camera: in front of him, a little above his belt, looking at
    // his chest; it draws only the off-stage layer into its own picture.
    Engine::SceneObject& cameraObject = root.GetScene().CreateObject("TraderCamera", &root);
    // The camera hangs from the root, not the figure, so turning the figure does not turn the
    // view. It is placed before it is aimed, since the aim depends on where it stands.
    cameraObject.GetTransform().SetLocalPosition(kTraderCameraOffset);
    cameraObject.GetTransform().LookAt(root.GetTransform().TransformPoint(kTraderCameraTarget));
    auto& camera = cameraObject.AddComponent<Engine::CameraComponent>();
    camera.FieldOfView = 28.0f;
    camera.CullingMask = Camera::Layers::Bit(Camera::Layers::OffStage);
    // Zero alpha leaves the picture transparent around the figure.
    camera.Background = {0, 0, 0, 0};
    camera.TargetTexture =
        std::make_shared<Engine::Render::RenderTexture>(kTraderPictureSize, kTraderPictureSize);
    camera.DisplayTexture = std::make_shared<Engine::Render::Texture>(kTraderPictureSize, kTraderPictureSize,
                                                                      Engine::Render::Rgba8{0, 0, 0, 0});
    // This comes after the parts are created because it reaches only children that already exist;
    // a part added later would miss the layer the camera draws.
    root.SetLayerRecursively(Camera::Layers::OffStage);

    // The animator sits on the root because the clips' paths begin at its child "Figure".
    auto& animator = root.AddComponent<Engine::Anim::Animator>();
    animator.SetController(TraderController());
    auto& wrapper = root.AddComponent<AnimatorWrapper>();
    wrapper.m_animator = &animator;
    auto& receiver = root.AddComponent<AnimatorEventReceiver>();
    auto& trader = root.AddComponent<Trader>();
    // These references must be filled before Start runs, as Start subscribes to the steps only if
    // it finds the receiver.
    trader.m_camera = &camera;
    trader.m_traderTransform = &figure;
    trader.m_headTransform = &head;
    trader.m_animatorWrapper = &wrapper;
    trader.m_animatorEventReceiver = &receiver;
}

} // namespace Tolvane::Scripts::UI
