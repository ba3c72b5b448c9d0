// Camera places: switching the live virtual camera by priority with a named
// blend, the real camera following by the brain, and the level camera's height.

#include "engine/camera/CameraRig.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenEngine.h"
#include "game/presentation/camera/CameraController.h"
#include "tests/support/GameScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Engine::CameraBlend;
using Engine::Vector3;
using Enums::CameraPlace;
using Style = Engine::CameraBlend::Style;

// A scene with the log and camera controllers, a real camera with its brain,
// and three places, each with blends and a layer mask of its own:
//  MainGame      "Default" EaseInOut 1 s, "Linear" Linear 0.5 s
//  ChestOpening  "Default" Cut, "Linear" Linear 2 s, "EaseInOut" EaseInOut 2 s
//  ObjectPreview "Linear" Linear 1 s only
// Frames last 1/60 s of simulated time.
struct CameraScene : Testing::GameScene {
    static constexpr float kFrame = 1.0f / 60.0f;
    // The masks share no bits, so a mask left over from another place can't pass for the right
    // one.
    static constexpr std::uint32_t kMainMask = 0b0001u;
    static constexpr std::uint32_t kChestMask = 0b0110u;
    static constexpr std::uint32_t kPreviewMask = 0b1000u;

    Engine::Tweening::TweenEngine& tweens = Engine::Tweening::InstallTweenEngine(scene);
    // Members are initialised in the order they are declared. The controller has to come before
    // main, chest and preview, because their AddPlace calls append to its list of placements.
    Controllers::CameraController& cameras = AddController<Controllers::CameraController>("CameraController");
    Engine::SceneObject& realObject = scene.CreateObject("Main Camera");
    Engine::CameraComponent& real = realObject.AddComponent<Engine::CameraComponent>();
    Engine::CameraBrain& brain = realObject.AddComponent<Engine::CameraBrain>();
    Engine::VirtualCamera& main =
        AddPlace(CameraPlace::MainGame, {0, 10, -10},
                 {{"Default", {Style::EaseInOut, 1.0f}}, {"Linear", {Style::Linear, 0.5f}}}, kMainMask);
    Engine::VirtualCamera& chest = AddPlace(CameraPlace::ChestOpening, {20, 4, 0},
                                            {{"Default", {Style::Cut, 0.0f}},
                                             {"Linear", {Style::Linear, 2.0f}},
                                             {"EaseInOut", {Style::EaseInOut, 2.0f}}},
                                            kChestMask);
    Engine::VirtualCamera& preview =
        AddPlace(CameraPlace::ObjectPreview, {-5, 2, 5}, {{"Linear", {Style::Linear, 1.0f}}}, kPreviewMask);

    CameraScene() {
        // The references and the start place have to be set before Boot, which makes the start
        // place live.
        cameras.m_mainCamera = &real;
        cameras.m_brain = &brain;
        cameras.m_startPlace = CameraPlace::MainGame;
        Boot();
    }

    // Creates a virtual camera at the position, aimed at the origin, and registers it with the
    // controller under its place. The placement refers to the camera while the scene object owns
    // it. Position comes before LookAt, since the direction is worked out from where the camera
    // stands.
    Engine::VirtualCamera& AddPlace(CameraPlace place, Vector3 position,
                                    std::vector<Camera::NamedBlend> blends, std::uint32_t mask) {
        Engine::SceneObject& object = scene.CreateObject(Engine::EnumName(place) + " Virtual Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(Vector3(0.0f));
        auto& camera = object.AddComponent<Engine::VirtualCamera>();
        Camera::CameraPlacement placement;
        placement.CameraPlace = place;
        placement.VirtualCamera = &camera;
        placement.BlendsList = std::move(blends);
        placement.LayerMask = mask;
        cameras.m_currentCamerasPlacements.push_back(std::move(placement));
        return camera;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.RunFrame(kFrame);
        }
    }

    // Priorities of main, chest and preview.
    std::vector<int> Priorities() const { return {main.Priority, chest.Priority, preview.Priority}; }
};

void ExpectBlend(const CameraBlend& actual, Style style, float duration) {
    EXPECT_EQ(actual.style, style);
    EXPECT_FLOAT_EQ(actual.duration, duration);
}

// Compares the full pose. The absolute value of the dot product accepts a quaternion and its
// negative, which are the same rotation.
void ExpectAt(const Engine::Transform& t, const Engine::VirtualCamera& camera) {
    EXPECT_NEAR(glm::distance(t.Position(), camera.GetTransform().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), camera.GetTransform().Rotation())), 1.0f, 1e-5f);
}

// ------------------------------------------------------------------ SetPlacement

TEST(CameraController, StartsLiveAtTheStartPlaceWithItsDefaultBlend) {
    // The constructor has already booted the scene, so priority, blend and mask are right before
    // any frame has run.
    CameraScene s;
    EXPECT_EQ(s.Priorities(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(s.cameras.CurrentPlacement(), CameraPlace::MainGame);
    ExpectBlend(s.brain.DefaultBlend, Style::EaseInOut, 1.0f);
    EXPECT_EQ(s.real.CullingMask, CameraScene::kMainMask);
    // The first live camera is taken at once.
    s.Frames(1);
    EXPECT_EQ(s.brain.LiveCamera(), &s.main);
    ExpectAt(s.realObject.GetTransform(), s.main);
}

// The live place has priority 1 and the others 0. The second switch shows that the place being
// left is the one lowered: chest goes back to 0, not just the start place.
TEST(CameraController, ASwitchRaisesTheNewCameraLowersTheOldAndTakesTheNamedBlend) {
    CameraScene s;
    s.cameras.SetPlacement(CameraPlace::ChestOpening, "Linear");
    EXPECT_EQ(s.Priorities(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(s.cameras.CurrentPlacement(), CameraPlace::ChestOpening);
    ExpectBlend(s.brain.DefaultBlend, Style::Linear, 2.0f);
    EXPECT_EQ(s.real.CullingMask, CameraScene::kChestMask);

    s.cameras.SetPlacement(CameraPlace::ObjectPreview, "Linear");
    EXPECT_EQ(s.Priorities(), (std::vector<int>{0, 0, 1}));
    ExpectBlend(s.brain.DefaultBlend, Style::Linear, 1.0f);
    EXPECT_EQ(s.real.CullingMask, CameraScene::kPreviewMask);

    Camera::CameraPlacement& placement = s.cameras.GetCameraPlacement(CameraPlace::ObjectPreview);
    EXPECT_EQ(placement.VirtualCamera.Get(), &s.preview);
}

// Old and new camera are the same one here, so the order counts. Raising it first and lowering it
// afterwards would leave all three at 0.
TEST(CameraController, SwitchingToTheLivePlaceAgainKeepsItLiveAndOnlyReplacesTheBlend) {
    CameraScene s;
    s.Frames(1);
    s.cameras.SetPlacement(CameraPlace::MainGame, "Linear");
    EXPECT_EQ(s.Priorities(), (std::vector<int>{1, 0, 0}));
    ExpectBlend(s.brain.DefaultBlend, Style::Linear, 0.5f);
    EXPECT_EQ(s.real.CullingMask, CameraScene::kMainMask);
    s.Frames(1);
    EXPECT_EQ(s.brain.LiveCamera(), &s.main);
    EXPECT_FALSE(s.brain.IsBlending()) << "no blend starts towards the camera already live";
    ExpectAt(s.realObject.GetTransform(), s.main);
}

struct BadSwitch {
    std::string name;
    CameraPlace place;
    std::string blend;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const BadSwitch& c, std::ostream* os) {
    *os << c.name;
}

class CameraControllerErrors : public ::testing::TestWithParam<BadSwitch> {};

// A switch has to look up both the place and the blend before it changes anything. Priorities,
// current place, blend and mask are all compared, so a switch that stops halfway would show.
TEST_P(CameraControllerErrors, AFailedSwitchIsAnErrorAndLeavesTheLivePlaceAsItWas) {
    const BadSwitch c = GetParam();
    CameraScene s;
    s.Frames(1);
    EXPECT_THROW(s.cameras.SetPlacement(c.place, c.blend), std::invalid_argument);
    EXPECT_EQ(s.Priorities(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(s.cameras.CurrentPlacement(), CameraPlace::MainGame);
    ExpectBlend(s.brain.DefaultBlend, Style::EaseInOut, 1.0f);
    EXPECT_EQ(s.real.CullingMask, CameraScene::kMainMask);
    s.Frames(1);
    EXPECT_EQ(s.brain.LiveCamera(), &s.main);
    // The live place still switches normally afterwards.
    s.cameras.SetPlacement(CameraPlace::ChestOpening, "Default");
    EXPECT_EQ(s.Priorities(), (std::vector<int>{0, 1, 0}));
}

// ObjectPreview has a placement but only a "Linear" blend, and a missing name isn't replaced by
// another blend. The lambda gives each case its name in the test's full name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraControllerErrors,
    ::testing::Values(BadSwitch{"PlaceWithoutPlacement", CameraPlace::Fishing, "Default"},
                      BadSwitch{"BlendThePlacementLacks", CameraPlace::ObjectPreview, "Default"},
                      BadSwitch{"BlendNamesAreExact", CameraPlace::ChestOpening, "linear"}),
    [](const auto& info) { return info.param.name; });

// Neither Map nor FloatLanding was added by the scene, so both lookups have to throw instead of
// returning an empty placement.
TEST(CameraController, AnUnknownPlaceIsAnErrorEverywhere) {
    CameraScene s;
    EXPECT_THROW(s.cameras.GetCameraPlacement(CameraPlace::Map), std::invalid_argument);
    EXPECT_THROW(s.cameras.SetVerticalPos(CameraPlace::FloatLanding, 1.0f, 1.0f), std::invalid_argument);
}

// The placement of the start place outlives its camera. Lowering the old camera has to notice that
// it is gone and still raise the new one.
TEST(CameraController, ADestroyedOldCameraIsSkipped) {
    CameraScene s;
    s.Frames(1);
    s.scene.Destroy(s.main.GetObject());
    s.Frames(1);
    EXPECT_NO_THROW(s.cameras.SetPlacement(CameraPlace::ChestOpening, "Default"));
    // Only the chest camera is read, because Priorities() would also read main, which no longer
    // exists.
    EXPECT_EQ(s.chest.Priority, 1);
    s.Frames(1);
    EXPECT_EQ(s.brain.LiveCamera(), &s.chest);
    ExpectAt(s.realObject.GetTransform(), s.chest);
}

// ------------------------------------------------------------------ the brain

struct BlendCase {
    std::string blend;
    int frames;
    float progress; // share of the way from the old pose after `frames`
};
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.blend << " after " << c.frames << " frames";
}

class CameraBrainBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(CameraBrainBlend, TheRealCameraBlendsToTheRaisedCameraByTheNamedBlend) {
    const BlendCase c = GetParam();
    CameraScene s;
    s.Frames(1);
    // A copy taken after the first frame, when the real camera stands at main's position. It is
    // the starting point for the expected mix.
    const Vector3 from = s.realObject.GetTransform().Position();
    const Vector3 to = s.chest.GetTransform().Position();
    s.cameras.SetPlacement(CameraPlace::ChestOpening, c.blend);
    s.Frames(c.frames);
    EXPECT_EQ(s.brain.LiveCamera(), &s.chest);
    EXPECT_NEAR(glm::distance(s.realObject.GetTransform().Position(), glm::mix(from, to, c.progress)), 0.0f,
                1e-3f);
    // 130 frames are about 2.17 s, longer than the longest blend of 2 s, so each case has come to
    // rest.
    s.Frames(130);
    EXPECT_FALSE(s.brain.IsBlending());
    ExpectAt(s.realObject.GetTransform(), s.chest);
}

// The eased case follows 3t² − 2t³: at t = 0.25 that is 0.1875 − 0.03125 = 0.15625.
INSTANTIATE_TEST_SUITE_P(Blends, CameraBrainBlend,
                         ::testing::Values(BlendCase{"Linear", 30, 0.25f},       // 0.5 s of 2 s
                                           BlendCase{"Linear", 60, 0.5f},        // 1 s of 2 s
                                           BlendCase{"EaseInOut", 30, 0.15625f}, // smoothstep of a quarter
                                           BlendCase{"Default", 1, 1.0f}),       // a cut
                         [](const auto& info) {
                             // "Linear" appears twice and test names must be unique, so the frame
                             // count is added, as in "Linear30".
                             return info.param.blend + std::to_string(info.param.frames);
                         });

TEST(CameraBrain, FollowsTheHighestPriorityActiveCamera) {
    CameraScene s;
    s.Frames(1);
    // Sets the priority directly, past the controller, so the brain uses the blend from the start,
    // 1 s long. Seventy frames are about 1.17 s and see it through.
    s.preview.Priority = 5;
    s.Frames(70);
    EXPECT_EQ(s.brain.LiveCamera(), &s.preview);
    ExpectAt(s.realObject.GetTransform(), s.preview);
    // An inactive camera does not count, however high its priority.
    s.preview.GetObject().SetActive(false);
    // The preview still has priority 5 against main's 1 but is inactive, so the brain has to blend
    // back to main.
    s.Frames(70);
    EXPECT_EQ(s.brain.LiveCamera(), &s.main);
    ExpectAt(s.realObject.GetTransform(), s.main);
}

// ------------------------------------------------------------------ SetVerticalPos

TEST(CameraController, SetVerticalPosTweensTheWorldHeightToSixAboveTheValueInOutExpo) {
    CameraScene s;
    // Under a raised, turned parent (as under the level's swipe handler): the
    // height is the world height, not the local one.
    Engine::SceneObject& rig = s.scene.CreateObject("Rig");
    // The rig lifts its children by 3, so a height of 8 written as a local value would end up at
    // 11 in the world.
    rig.GetTransform().SetPosition({1.0f, 3.0f, 2.0f});
    rig.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::Transform& camera = s.main.GetTransform();
    camera.SetParent(&rig.GetTransform(), true);
    // Read after the change of parent, which kept the camera's world position, so the tween starts
    // from a height of 10.
    const Vector3 start = camera.Position();
    // The value of 2 plus the fixed 6 gives a goal of 8, so the camera sinks by 2.
    const float end = 2.0f + 6.0f;

    s.cameras.SetVerticalPos(CameraPlace::MainGame, 2.0f, 1.0f);
    int elapsed = 0;
    for (int checkpoint : {15, 30, 45}) {
        // The checkpoints count from the start of the tween, so only the frames since the last one
        // are run, 15 each time.
        s.Frames(checkpoint - elapsed);
        elapsed = checkpoint;
        const float progress =
            Engine::Tweening::Evaluate(Engine::Tweening::Ease::InOutExpo, checkpoint / 60.0f);
        // At 15 frames the ease has covered 2^−5 / 2 = 0.015625 of the way, so the height is 10 −
        // 2 × 0.015625 = 9.96875. At 30 frames it is halfway, at 9.
        EXPECT_NEAR(camera.Position().y, start.y + (end - start.y) * progress, 1e-3f)
            << checkpoint << " frames";
        EXPECT_LT(camera.Position().y, start.y);
        EXPECT_GT(camera.Position().y, end);
    }
    // 61 frames in total: the extra one makes up for rounding when sixty steps of 1/60 s are
    // added.
    s.Frames(61 - elapsed); // just past 1 s
    EXPECT_NEAR(camera.Position().y, end, 1e-5f);
    // Only the height may change. Under a parent turned by 90° a mix-up of local and world axes
    // would show in x or z.
    EXPECT_NEAR(camera.Position().x, start.x, 1e-4f);
    EXPECT_NEAR(camera.Position().z, start.z, 1e-4f);
    EXPECT_EQ(camera.Parent(), &rig.GetTransform());
    // Another half second shows that the finished tween leaves the camera where it is.
    s.Frames(30);
    EXPECT_NEAR(camera.Position().y, end, 1e-5f);
}

} // namespace
} // namespace Tolvane::Scripts
