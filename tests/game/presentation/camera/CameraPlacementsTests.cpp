// The authored camera rig (a pose, a layer set and the game's blends for every
// place) and the virtual camera that swaps the real camera's layers while live.

#include "engine/camera/CameraRig.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraLayers.h"
#include "game/presentation/camera/CameraPlacements.h"
#include "game/presentation/camera/CameraScreenParts.h"
#include "game/presentation/camera/IngameObjectsController.h"
#include "game/presentation/camera/SetVirtualCamerasMask.h"

#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts {
namespace {

using Enums::CameraPlace;

// Each test builds its own RigScene, so no layer mask, placement or group state passes from one to
// the next. The members initialise in the order they are declared: the scene comes first because
// the services, the container and the controllers are all made from it, and it is destroyed last
// for the same reason.
struct RigScene {
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Tweening::TweenEngine& tweens = Engine::Tweening::InstallTweenEngine(scene);
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::LogController& log =
        scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
    Controllers::CameraController& cameras =
        scene.CreateObject("CameraController").AddComponent<Controllers::CameraController>();
    Controllers::IngameObjectsController& objects =
        scene.CreateObject("IngameObjectsController").AddComponent<Controllers::IngameObjectsController>();
    Engine::SceneObject& meadow = scene.CreateObject("Meadow Trees");
    Engine::SceneObject& podium = scene.CreateObject("Chest Podium");
    Engine::SceneObject& pier = scene.CreateObject("Pier");

    // InstallBindings is handed only the container, so the rig, the object groups and the
    // controller list are filled in before it runs, and injection follows once the bindings exist.
    // The short run at the end lets the controllers settle, so a test starts with the main game's
    // groups showing.
    RigScene() {
        logger.SetEcho(false);
        Camera::BuildCameraRig(scene, cameras);
        // Decoration groups: one per place's layer set; the pier's set is the
        // fishing one, shared by three places.
        objects.m_objectsGroupsList = {{Camera::Layers::MainGameMask, {&meadow}},
                                       {Camera::Layers::ChestMask, {&podium}},
                                       {Camera::Layers::FishingMask, {&pier}}};
        installer.m_controllersList = {&log, &cameras, &objects};
        installer.InstallBindings(container);
        container.InjectScene();
        Seconds(0.1f);
    }
    // Runs whole frames and drops any part frame. Because kFrame is a rounded float, 1.0f / kFrame
    // falls just under 60 and gives 59 frames, so the waits in the tests should not sit on an
    // exact boundary.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            scene.RunFrame(kFrame);
        }
    }
    // Reads the real camera's culling mask, which a placement switch and a live
    // SetVirtualCamerasMask both write, rather than the mask stored in a placement.
    std::uint32_t Mask() const { return cameras.MainCamera()->CullingMask; }
};

TEST(CameraPlacements, EveryPlaceHasItsOwnPoseALayerSetAndTheBlendsTheGameAsksFor) {
    RigScene s;
    // The blends each place is asked for somewhere in the game.
    const std::vector<std::pair<CameraPlace, const char*>> requested = {
        {CameraPlace::MainGame, "Default"},     {CameraPlace::ChestOpening, "Default"},
        {CameraPlace::ObjectPreview, "Linear"}, {CameraPlace::Loading, "Default"},
        {CameraPlace::Fishing, "Default"},      {CameraPlace::FishingFloat, "EaseInOut"},
        {CameraPlace::FloatLanding, "Default"}, {CameraPlace::FloatLanding, "EaseInOut"},
        {CameraPlace::Map, "Default"},          {CameraPlace::Map, "Linear"},
    };
    for (const auto& [place, blend] : requested) {
        EXPECT_NO_THROW(s.cameras.SetPlacement(place, blend)) << Engine::EnumName(place) << " " << blend;
    }
    // Positions are compared exactly and rotation is left out, so two places that share a position
    // collapse into one entry and the size check below fails even if they look in different
    // directions.
    std::set<std::tuple<float, float, float>> poses;
    for (const auto& member : Engine::EnumMembers<CameraPlace>()) {
        const Camera::CameraPlacement& placement = s.cameras.GetCameraPlacement(member.value);
        // Stops the test here on a null camera, since the next line dereferences it.
        ASSERT_TRUE(placement.VirtualCamera) << member.name;
        const Engine::Vector3 p = placement.VirtualCamera->GetTransform().Position();
        poses.insert({p.x, p.y, p.z});
        EXPECT_NE(placement.LayerMask, 0u) << member.name;
        EXPECT_EQ(placement.LayerMask & Camera::Layers::Bit(Camera::Layers::OffStage), 0u)
            << member.name << " must not see the off-stage scenes";
    }
    EXPECT_EQ(poses.size(), Engine::EnumMembers<CameraPlace>().size()) << "each place has a pose of its own";
    // Switching places gives the real camera that place's layers.
    s.cameras.SetPlacement(CameraPlace::ChestOpening, "Default");
    // No frame has run since the switch, so the mask must be set inside SetPlacement itself and
    // not when the blend ends.
    EXPECT_EQ(s.Mask(), Camera::Layers::ChestMask);
}

TEST(IngameObjectsController, EachSwitchShowsTheGroupsOfExactlyThePlacesMask) {
    RigScene s; // starts at the main game
    EXPECT_TRUE(s.meadow.ActiveSelf());
    EXPECT_FALSE(s.podium.ActiveSelf());
    EXPECT_FALSE(s.pier.ActiveSelf());
    // The checks follow each switch without running a frame, so the groups have to change during
    // the SetPlacement call.
    s.cameras.SetPlacement(CameraPlace::ChestOpening, "Default");
    EXPECT_FALSE(s.meadow.ActiveSelf());
    EXPECT_TRUE(s.podium.ActiveSelf());
    s.cameras.SetPlacement(CameraPlace::FloatLanding, "Default");
    EXPECT_TRUE(s.pier.ActiveSelf());
    EXPECT_FALSE(s.podium.ActiveSelf());
    // The map's set contains the main game's layers but is not equal to it.
    s.cameras.SetPlacement(CameraPlace::Map, "Default");
    // This separates an exact comparison of masks from an overlap test: with an overlap test the
    // meadow would show here, as the map's mask includes the main game's layers.
    EXPECT_FALSE(s.meadow.ActiveSelf());
    EXPECT_FALSE(s.pier.ActiveSelf());
    // A destroyed member is skipped.
    s.scene.Destroy(s.podium);
    s.Seconds(0.1f);
    // The podium was never taken out of its group, so this switch reaches the entry of an object
    // that is already gone.
    EXPECT_NO_THROW(s.cameras.SetPlacement(CameraPlace::ChestOpening, "Default"));
}

TEST(SetVirtualCamerasMask, AppliesItsMaskOnceLiveAndLeavesTheNextPlacementsMaskWhenLeft) {
    RigScene s;
    Engine::VirtualCamera& floatCamera =
        *s.cameras.GetCameraPlacement(CameraPlace::FishingFloat).VirtualCamera;
    auto* swap = floatCamera.GetObject().GetComponent<Camera::SetVirtualCamerasMask>();
    ASSERT_NE(swap, nullptr);
    s.cameras.SetPlacement(CameraPlace::Fishing, "Default");
    s.Seconds(1.2f);
    EXPECT_EQ(s.Mask(), Camera::Layers::FishingMask);

    s.cameras.SetPlacement(CameraPlace::FishingFloat, "EaseInOut");
    EXPECT_EQ(s.Mask(), Camera::Layers::FishingMask) << "the placement's own mask at the switch";
    s.Seconds(1.0f);
    // The float camera's blend is still running after about one second, so its component must wait
    // for the end of the blend and not act when the camera is merely chosen.
    EXPECT_EQ(s.Mask(), Camera::Layers::FishingMask) << "blending in started does nothing";
    s.Seconds(1.2f);
    EXPECT_EQ(s.Mask(), Camera::Layers::FloatCloseUpMask) << "blended in: its own mask";
    // The saved value is what the real camera had just before the swap. Here the placement's mask
    // and the mask before the switch are both the fishing one.
    EXPECT_EQ(swap->_savedLayerMask, Camera::Layers::FishingMask);

    // Leaving for the map: the switch sets the map's mask, and blending out
    // must not put back the mask saved on the way in (the fishing one).
    s.cameras.SetPlacement(CameraPlace::Map, "Default");
    s.Seconds(0.1f);
    EXPECT_EQ(s.Mask(), Camera::Layers::MapMask);
    // The mask is read early in the blend out and again about 1.3 seconds after the switch, so a
    // restore at either the start or the end of that blend would be caught.
    s.Seconds(1.2f);
    EXPECT_EQ(s.Mask(), Camera::Layers::MapMask);
}

TEST(SetVirtualCamerasMask, LeftBeforeItHadBlendedInItChangesNothing) {
    RigScene s;
    s.cameras.SetPlacement(CameraPlace::FishingFloat, "EaseInOut");
    // Half a second is well inside this blend, which the test above shows still running after a
    // full second. The component has therefore applied and saved nothing when the camera is left.
    s.Seconds(0.5f);
    s.cameras.SetPlacement(CameraPlace::MainGame, "Default");
    s.Seconds(1.5f);
    EXPECT_EQ(s.Mask(), Camera::Layers::MainGameMask);
}

TEST(CameraPlacements, TheMainCameraCarriesAnImageEffectThatPassesThroughUntilGivenAMaterial) {
    RigScene s;
    Camera::ImageEffect* effect = s.cameras.ImageEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(&effect->GetObject(), &s.cameras.MainCamera()->GetObject());
    EXPECT_EQ(effect->ActiveMaterial(), nullptr);
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::ShaderKind::Unlit);
    effect->SetEffectMaterial(material);
    EXPECT_EQ(effect->ActiveMaterial(), material.get());
    effect->SetEnabled(false);
    // Disabling the effect hides its material from ActiveMaterial even though one is still
    // assigned.
    EXPECT_EQ(effect->ActiveMaterial(), nullptr);
}

TEST(FillScreenScaler, KeepsItsRectangleOnTheWholeScreen) {
    Engine::Scene scene;
    auto& ui = Engine::UI::UISystem::Install(scene, {540, 960});
    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::SceneObject& cover = Engine::UI::Build::Child(canvas, "Cover");
    // The rectangle starts off centre and far too small, so the scaler has to correct both its
    // position and its size to pass.
    auto& rect =
        Engine::UI::Build::Place(cover, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -70}, {100, 100});
    auto& scaler = cover.AddComponent<Camera::FillScreenScaler>();
    scaler.m_rectTransform = &rect;
    for (const Engine::Vector2 size : {Engine::Vector2(540, 960), Engine::Vector2(1080, 1920)}) {
        ui.SetScreenSize(size);
        scene.RunFrame(1.0f / 60.0f);
        // In pixels: the canvas's scale times the rectangle's own size.
        const float scale = canvas.GetTransform().LossyScale().x;
        // A canvas scale of 2 on the 1080 wide screen, for example, needs a rectangle 540 units
        // wide. Checking the product keeps the test independent of the scale the canvas picks.
        EXPECT_NEAR(rect.Size().x * scale, size.x, 1e-3f);
        EXPECT_NEAR(rect.Size().y * scale, size.y, 1e-3f);
        EXPECT_NEAR(rect.GetTransform().Position().x, size.x * 0.5f, 1e-3f);
        EXPECT_NEAR(rect.GetTransform().Position().y, size.y * 0.5f, 1e-3f);
    }
}

} // namespace
} // namespace Tolvane::Scripts
