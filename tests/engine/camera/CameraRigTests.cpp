// The camera rig: noise on virtual cameras, follow and look-at targets, and
// the brain's blend hooks.

#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Engine {
namespace {

// A fixed step keeps the frame counts in these tests equal to known times.
constexpr float kFrame = 1.0f / 60.0f;

// A scene with one real camera, steered by a brain, and one virtual camera. Members initialise in
// declaration order, so the scene must come first: the references below it point to objects that
// the scene creates.
struct Rig {
    Scene scene;
    SceneObject& realObject = scene.CreateObject("Main Camera");
    CameraComponent& real = realObject.AddComponent<CameraComponent>();
    CameraBrain& brain = realObject.AddComponent<CameraBrain>();
    VirtualCamera& view = AddCamera("View", {1, 4, -6}, 1);

    // Places a virtual camera that looks at the origin. The brain takes the camera with the higher
    // priority, so a new one stays in the background if its priority is below the 1 of View.
    VirtualCamera& AddCamera(const char* name, const Vector3& at, int priority) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().LookAt({0, 0, 0});
        auto& c = o.AddComponent<VirtualCamera>();
        c.Priority = priority;
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.RunFrame(kFrame);
        }
    }
    Vector3 Position() const { return realObject.GetTransform().Position(); }
    Quaternion Rotation() const { return realObject.GetTransform().Rotation(); }
};

TEST(CameraNoise, AtAmplitudeZeroTheCameraHoldsTheExactPose) {
    Rig rig;
    // The frequency is huge on purpose: with no amplitude, even fast noise must add exactly
    // nothing, which is why the poses are compared with EXPECT_EQ and no tolerance.
    rig.view.AmplitudeGain = 0.0f;
    rig.view.FrequencyGain = 100000.0f;
    for (int i = 0; i < 30; ++i) {
        rig.Frames(1);
        EXPECT_EQ(rig.Position(), rig.view.GetTransform().Position());
        EXPECT_EQ(rig.Rotation(), rig.view.GetTransform().Rotation());
    }
}

TEST(CameraNoise, OffsetsStayBoundedAtHugeGainsAndTurnFreshEachFrame) {
    Rig rig;
    rig.view.AmplitudeGain = 100000.0f;
    rig.view.FrequencyGain = 100000.0f;
    Vector3 last{0.0f};
    int changed = 0;
    for (int i = 0; i < 120; ++i) {
        rig.Frames(1);
        const Vector3 p = rig.view.NoisePositionOffset();
        const Vector3 r = rig.view.NoiseRotationOffset();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_TRUE(std::isfinite(p[axis]) && std::isfinite(r[axis]));
            // The limit holds for each axis on its own, not for the length of the offset.
            EXPECT_LE(std::abs(p[axis]), VirtualCamera::kMaxNoiseOffset);
            EXPECT_LE(std::abs(r[axis]), VirtualCamera::kMaxNoiseAngle);
        }
        // With all three axes at the limit the offset is sqrt(3) times as long; the small extra
        // covers float rounding.
        EXPECT_LE(glm::distance(rig.Position(), rig.view.GetTransform().Position()),
                  VirtualCamera::kMaxNoiseOffset * std::sqrt(3.0f) + 1e-4f);
    }
    // At a speed past a cycle per frame, each frame draws a fresh offset.
    Rig fast;
    // At gain 1 the clamp plays no part, so the bound of 0.04 checked below is the plain amplitude
    // of the position noise.
    fast.view.AmplitudeGain = 1.0f;
    fast.view.FrequencyGain = 100000.0f;
    for (int i = 0; i < 120; ++i) {
        fast.Frames(1);
        const Vector3 p = fast.view.NoisePositionOffset();
        EXPECT_LE(std::abs(p.x), 0.04f);
        // The first offset is compared with the zero that last starts from, so 120 frames can give
        // 120 changes.
        changed += p != last ? 1 : 0;
        last = p;
    }
    EXPECT_EQ(changed, 120);
    // A huge amplitude at the base speed is clamped too.
    Rig slow;
    slow.view.AmplitudeGain = 100000.0f;
    slow.Frames(60);
    EXPECT_LE(std::abs(slow.view.NoiseRotationOffset().x), VirtualCamera::kMaxNoiseAngle);
}

TEST(CameraNoise, AtLowGainsTheShakeIsSmoothAndRepeatsForASeed) {
    // Each run builds a new rig and sets the seed before the first frame, so two runs can differ
    // by nothing but the seed.
    auto run = [](std::uint32_t seed) {
        Rig rig;
        rig.view.SetNoiseSeed(seed);
        rig.view.AmplitudeGain = 1.0f;
        rig.view.FrequencyGain = 1.0f;
        std::vector<Vector3> path;
        for (int i = 0; i < 180; ++i) {
            rig.Frames(1);
            path.push_back(rig.view.NoiseRotationOffset());
        }
        return path;
    };
    const auto a = run(7);
    float largest = 0.0f;
    float biggestStep = 0.0f;
    for (std::size_t i = 1; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(a[i].x));
        // The largest jump between neighbouring frames tells smooth motion from jitter, which
        // could stay within the same amplitude.
        biggestStep = std::max(biggestStep, std::abs(a[i].x - a[i - 1].x));
    }
    EXPECT_GT(largest, 0.1f) << "it shakes";
    EXPECT_LE(largest, 0.8f + 1e-5f) << "within the profile's amplitude";
    // 1.5 Hz base with waves up to about 4× that: at most a few percent of the
    // amplitude per 60 Hz frame.
    EXPECT_LT(biggestStep, 0.8f * 0.5f);
    // Whole paths are compared without tolerance: the same seed must give the same floats, bit for
    // bit.
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

TEST(CameraTargets, FollowAndLookAtHoldAMovingTarget) {
    Rig rig;
    SceneObject& chest = rig.scene.CreateObject("Chest");
    SceneObject& fish = rig.scene.CreateObject("Fish");
    rig.view.Follow = &chest;
    // The chest is moved but not turned in this test, so the expected camera position is just its
    // position plus this offset.
    rig.view.FollowOffset = {0, 3, -5};
    rig.view.LookAt = &fish;
    // Both targets move before the frame runs, and the checks allow no lag: the real camera must
    // use this frame's positions, not those of the frame before.
    for (int i = 0; i < 90; ++i) {
        const float t = static_cast<float>(i) * kFrame;
        chest.GetTransform().SetPosition({std::sin(t) * 4.0f, 0.0f, t});
        fish.GetTransform().SetPosition({2.0f, std::cos(t * 3.0f), 6.0f + t});
        rig.Frames(1);
        EXPECT_NEAR(glm::distance(rig.Position(), chest.GetTransform().Position() + Vector3(0, 3, -5)), 0.0f,
                    1e-4f);
        const Vector3 toFish = glm::normalize(fish.GetTransform().Position() - rig.Position());
        // The dot product of two unit vectors is 1 when they agree. A tolerance of 1e-4 lets the
        // aim be off by about 0.8 degrees.
        EXPECT_NEAR(glm::dot(rig.realObject.GetTransform().Forward(), toFish), 1.0f, 1e-4f) << i;
    }
    // A look-at target at the camera's own spot, or straight below, leaves no NaN.
    fish.GetTransform().SetPosition(rig.view.GetTransform().Position());
    // The direction to the target has zero length here, so normalising it would divide by zero.
    rig.Frames(1);
    // Straight down is parallel to the usual up axis, where a look rotation built from a cross
    // product with up breaks down. The camera must still end up facing down.
    fish.GetTransform().SetPosition(rig.view.GetTransform().Position() - Vector3(0, 5, 0));
    rig.Frames(1);
    const Quaternion q = rig.Rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_NEAR(glm::dot(rig.realObject.GetTransform().Forward(), Vector3(0, -1, 0)), 1.0f, 1e-4f);
    // A destroyed target is let go.
    rig.scene.Destroy(chest);
    // The reference is checked after a frame has run without the target.
    rig.Frames(1);
    EXPECT_FALSE(rig.view.Follow);
}

// Writes the hooks it hears, with its camera's name.
class HookLog : public VirtualCameraReactToBlendInOut {
public:
    // Set only after AddComponent returns, so it is still null while the component is being added;
    // the hooks that use it come once frames run.
    std::vector<std::string>* log = nullptr;
    void OnVirtualCameraAnimateIn_Started(VirtualCamera& c) override { Write("in started", c); }
    void OnVirtualCameraAnimateIn_Finished(VirtualCamera& c) override { Write("in finished", c); }
    void OnVirtualCameraAnimateOut_Started(VirtualCamera& c) override { Write("out started", c); }

private:
    void Write(const char* what, VirtualCamera& c) { log->push_back(c.GetObject().Name() + " " + what); }
};

TEST(CameraBlendHooks, InStartedInFinishedAndOutStartedComeInOrder) {
    Rig rig;
    std::vector<std::string> log;
    rig.view.GetObject().AddComponent<HookLog>().log = &log;
    VirtualCamera& other = rig.AddCamera("Other", {5, 2, 5}, 0);
    other.GetObject().AddComponent<HookLog>().log = &log;
    rig.Frames(1);
    // The first live camera is cut to: it has finished blending at once.
    EXPECT_EQ(log, (std::vector<std::string>{"View in started", "View in finished"}));
    log.clear();
    // Set after the first cut. Half a second is 30 frames at this step.
    rig.brain.DefaultBlend = {CameraBlend::Style::Linear, 0.5f};
    // 2 beats the 1 of View, so the next frame starts the blend.
    other.Priority = 2;
    rig.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"View out started", "Other in started"}));
    // 26 frames of the blend have run after this, fewer than the 30 it needs; the 10 that follow
    // take it past the end.
    rig.Frames(25);
    EXPECT_EQ(log.size(), 2u) << "still blending";
    rig.Frames(10);
    EXPECT_EQ(log.back(), "Other in finished");
    // The finish is reported once, although frames go on after it.
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
} // namespace Tolvane::Engine
