/*
 * Holds the table of authored camera poses and turns it into scene objects. BuildCameraRig makes
 * the real camera first, then walks the table once, giving each row its own virtual camera object
 * and a matching placement in the controller. A row's layer set goes into that placement, while a
 * non-zero live mask goes onto the virtual camera's object as a component.
 */
#include "game/presentation/camera/CameraPlacements.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraLayers.h"
#include "game/presentation/camera/SetVirtualCamerasMask.h"

namespace Tolvane::Scripts::Camera {

namespace {
using Enums::CameraPlace;
} // namespace

// The level is five cells wide with its middle at (2.5, 0, 2.5); the level
// camera stands off a corner six above it (SetVerticalPos keeps it at the
// cell height + 6). The chest stage is 40 to the east, the pond 40 to the
// west, the map 60 to the north, so no stage shows in another's view.
const std::vector<PlacementPose>& AuthoredPlacements() {
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // main game row looks along (7.5, -6, 7.5), diagonally across the level.
    static const std::vector<PlacementPose> placements = {
        {CameraPlace::MainGame, {-5.0f, 6.0f, -5.0f}, {2.5f, 0.0f, 2.5f}, 46.0f, Layers::MainGameMask, 0},
        {CameraPlace::ChestOpening, {40.0f, 2.4f, -5.0f}, {40.0f, 0.8f, 0.0f}, 40.0f, Layers::ChestMask, 0},
        {CameraPlace::ObjectPreview, {40.0f, 1.7f, -2.6f}, {40.0f, 1.1f, 0.0f}, 34.0f, Layers::ChestMask, 0},
        {CameraPlace::Loading, {-10.0f, 11.0f, -10.0f}, {2.5f, 0.0f, 2.5f}, 50.0f, Layers::MapMask, 0},
        {CameraPlace::Fishing, {-40.0f, 3.2f, -8.0f}, {-40.0f, 0.0f, 2.0f}, 45.0f, Layers::FishingMask, 0},
        {CameraPlace::FishingFloat,
         {-40.0f, 1.3f, -1.0f},
         {-40.0f, 0.0f, 3.5f},
         30.0f,
         Layers::FishingMask,
         Layers::FloatCloseUpMask},
        {CameraPlace::FloatLanding,
         {-40.0f, 2.2f, -3.5f},
         {-40.0f, 0.0f, 4.0f},
         38.0f,
         Layers::FishingMask,
         0},
        {CameraPlace::Map, {0.0f, 24.0f, 44.0f}, {0.0f, 0.0f, 60.0f}, 50.0f, Layers::MapMask, 0},
    };
    return placements;
}

// Placements are appended without clearing the list, so run this once per controller.
void BuildCameraRig(Engine::Scene& scene, Controllers::CameraController& cameras) {
    Engine::SceneObject& real = scene.CreateObject("Main Camera");
    cameras.m_mainCamera = &real.AddComponent<Engine::CameraComponent>();
    cameras.m_brain = &real.AddComponent<Engine::CameraBrain>();
    cameras.m_imageEffect = &real.AddComponent<ImageEffect>();
    std::uint32_t seed = 0xCA3E0u;
    for (const PlacementPose& pose : AuthoredPlacements()) {
        Engine::SceneObject& object =
            scene.CreateObject(std::string(Engine::EnumName(pose.place)) + " Virtual Camera");
        auto& virtualCamera = object.AddComponent<Engine::VirtualCamera>();
        virtualCamera.FieldOfView = pose.fieldOfView;
        // Seeds count up in row order, so cameras differ from each other but repeat from run to
        // run; inserting a row shifts the seeds after it.
        virtualCamera.SetNoiseSeed(seed++);
        object.GetTransform().SetPosition({pose.position[0], pose.position[1], pose.position[2]});
        // LookAt is given only the target, so the position has to be set first.
        object.GetTransform().LookAt({pose.lookAt[0], pose.lookAt[1], pose.lookAt[2]});
        // Only the float close-up gets this: its live mask is 16 + 512 = 528, while its placement
        // keeps 529, which also has the default layer.
        if (pose.maskWhileLive != 0) {
            object.AddComponent<SetVirtualCamerasMask>().cullingMaskWhileLive = pose.maskWhileLive;
        }
        CameraPlacement placement;
        placement.CameraPlace = pose.place;
        placement.VirtualCamera = &virtualCamera;
        // Default and EaseInOut share a style and differ only in their number, 1 against 2.
        placement.BlendsList = {
            {"Default", {Engine::CameraBlend::Style::EaseInOut, 1.0f}},
            {"Linear", {Engine::CameraBlend::Style::Linear, 1.0f}},
            {"EaseInOut", {Engine::CameraBlend::Style::EaseInOut, 2.0f}},
        };
        placement.LayerMask = pose.layerMask;
        cameras.m_currentCamerasPlacements.push_back(placement);
    }
    cameras.m_startPlace = CameraPlace::MainGame;
}

} // namespace Tolvane::Scripts::Camera
