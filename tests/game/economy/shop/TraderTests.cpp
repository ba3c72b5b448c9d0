/*
 * Checks a shop figure in a booted UI scene, together with the atlas and meshes it is drawn from.
 * The fixture boots the scene, builds the figure and runs a frame; the tests then advance time in
 * steps of 0.02 s and read step counts, animator nodes, poses and camera output. The art test
 * needs no scene: it fetches the atlas and part meshes directly and compares their bounds and
 * texture coordinates with the paint. Durations such as the dash and the turn are bracketed by one
 * check before the end and one after it.
 */
#include "engine/anim/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/economy/shop/Trader.h"
#include "game/economy/shop/TraderArt.h"
#include "game/presentation/camera/CameraLayers.h"
#include "tests/game/ui/GameUiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

class TraderTest : public GameUiFixture {
protected:
    void SetUp() override {
        Boot();
        root = &container.Instantiate("Trader", &BuildTrader);
        trader = root->GetComponent<Trader>();
        // The dash test reads the animator's node before it steps time itself, so the entry into
        // Idle has to be reached by the end of this frame.
        Step(1, 0.02f);
    }
    Engine::SceneObject* root = nullptr;
    Trader* trader = nullptr;
};

TEST_F(TraderTest, RunningStepsTwiceACycleAndIdleIsQuiet) {
    ASSERT_NE(trader, nullptr);
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(trader->StepsHeard(), 0) << "standing still makes no steps";
    trader->PlayRunAnimation();
    StepSeconds(1.0f, 0.02f);
    // The bounds leave one step on either side of four, so a footfall right at the edge of the
    // second does not decide the result.
    EXPECT_GE(trader->StepsHeard(), 3);
    EXPECT_LE(trader->StepsHeard(), 5);
    Engine::SceneObject* leg = nullptr;
    for (Engine::SceneObject* part : trader->m_traderTransform->Children()) {
        if (part->Name() == "LegLeft") {
            leg = part;
        }
    }
    ASSERT_NE(leg, nullptr);
    trader->PlayIdleAnimation();
    // Half a second passes before the count is taken, so a last footfall while the run gives way
    // to idle is not charged to the silent second measured next.
    StepSeconds(0.5f, 0.02f);
    const int steps = trader->StepsHeard();
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(trader->StepsHeard(), steps) << "back to idle, no more steps";
}

TEST_F(TraderTest, ARunIsAShortDashThatEndsInIdleByItself) {
    auto* animator = root->GetComponent<Engine::Anim::Animator>();
    EXPECT_EQ(animator->CurrentNodeName(), "Idle");
    trader->PlayRunAnimation();
    StepSeconds(1.5f, 0.02f);
    EXPECT_EQ(animator->CurrentNodeName(), "Run");
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(animator->CurrentNodeName(), "Idle") << "four strides, then he stands";
    // Standing means standing: nothing of the run is left in the pose.
    auto part = [&](const char* path) -> Engine::Transform& {
        return Engine::Anim::ClipBinding::ResolvePath(*root, path)->GetTransform();
    };
    for (const char* path : {"Figure/LegLeft", "Figure/LegRight", "Figure/Body"}) {
        SCOPED_TRACE(path);
        const Engine::Vector3 angles = part(path).LocalEulerAngles();
        // A tilt just below zero may read as almost a full turn: 359.8 gives min(359.8, 0.2) =
        // 0.2, which passes, while a leg left at 20 degrees fails.
        EXPECT_NEAR(std::min(angles.x, 360.0f - angles.x), 0.0f, 0.5f);
    }
    EXPECT_NEAR(part("Figure").LocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(TraderTest, EveryPartIsPaintedAndOnlyHisOwnCameraSeesHim) {
    const char* const parts[] = {"Figure/LegLeft",      "Figure/LegRight",      "Figure/Body",
                                 "Figure/Body/Head",    "Figure/Body/Head/Hat", "Figure/Body/ArmLeft",
                                 "Figure/Body/ArmRight"};
    for (const char* path : parts) {
        SCOPED_TRACE(path);
        Engine::SceneObject* part = Engine::Anim::ClipBinding::ResolvePath(*root, path);
        // The assertions in this loop leave the test at once, because the lines after them
        // dereference what was just checked.
        ASSERT_NE(part, nullptr);
        auto* renderer = part->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->Mesh, nullptr);
        EXPECT_GT(renderer->Mesh->Indices().size(), 0u);
        ASSERT_NE(renderer->Material, nullptr);
        EXPECT_NE(renderer->Material->GetTexture(Engine::Render::ShaderProperty::MainTex), nullptr);
        EXPECT_EQ(part->Layer(), Camera::Layers::OffStage);
    }
    Engine::CameraComponent* camera = trader->Camera();
    ASSERT_NE(camera, nullptr);
    // Equality with the single layer bit, rather than a test that the bit is set, also proves that
    // the camera draws no other layer.
    EXPECT_EQ(camera->CullingMask, Camera::Layers::Bit(Camera::Layers::OffStage));
    ASSERT_NE(camera->TargetTexture, nullptr);
    ASSERT_NE(camera->DisplayTexture, nullptr);
    EXPECT_EQ(camera->DisplayTexture->Width(), camera->TargetTexture->Width());
    EXPECT_EQ(camera->DisplayTexture->Height(), camera->TargetTexture->Height());
}

TEST_F(TraderTest, HisCameraFramesHimWholeFromHatToBootsAndTheRaisedHand) {
    // Wherever the stage stands, the picture holds him whole and well sized.
    root->GetTransform().SetPosition({7, -3, 40});
    // A frame runs at the new place before the camera is asked to project anything.
    Step(1, 0.02f);
    Engine::CameraComponent* camera = trader->Camera();
    const Engine::Vector2 picture(static_cast<float>(camera->TargetTexture->Width()),
                                  static_cast<float>(camera->TargetTexture->Height()));
    const Engine::Vector3 base = root->GetTransform().Position();
    // The extremes start at the opposite ends of the picture, so the projected points pull them
    // apart. Taking both min and max makes the height independent of whether screen y runs up or
    // down.
    float top = 0.0f;
    float bottom = picture.y;
    // Offsets from the root: ground, hat top, a raised hand on either side, and the boots set
    // forward. With the root at (7, -3, 40) the hat point is (7, -1, 40).
    const Engine::Vector3 corners[] = {{0, 0, 0},       {0, 2.0f, 0},     {-0.6f, 1.9f, 0},
                                       {0.6f, 1.9f, 0}, {-0.4f, 0, 0.3f}, {0.4f, 0, 0.3f}};
    for (const Engine::Vector3& corner : corners) {
        const Engine::Vector3 p = camera->WorldToScreenPoint(base + corner, picture);
        // Depth is checked as well because a point behind a camera can still project to x and y
        // inside the picture.
        EXPECT_GT(p.z, 0.0f) << "in front of the camera";
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, picture.x);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, picture.y);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_GT(top - bottom, picture.y * 0.6f) << "he fills most of the picture's height";
}

// Every face of every part samples painted texels only (no packing slip shows
// the atlas's empty corners), and each part hangs from its joint.
TEST(TraderArt, EveryFaceSamplesPaintAndEachPartHangsFromItsJoint) {
    using M = TraderMeasures;
    // The expected lowest and highest y of a part in its own space, where y = 0 is the joint.
    // Head, hat and body rise from it; arm and leg reach down from it, so rotating them swings
    // them from the top.
    struct Case {
        TraderPart part;
        float bottom;
        float top;
    };
    const Case cases[] = {
        {TraderPart::Head, 0.0f, M::kHeadSize},   {TraderPart::Hat, 0.0f, 4 * M::kPixel},
        {TraderPart::Body, 0.0f, M::kBodyHeight}, {TraderPart::Arm, -M::kArmLength, 0.0f},
        {TraderPart::Leg, -M::kLegLength, 0.0f},
    };
    const auto atlas = TraderAtlas();
    ASSERT_NE(atlas, nullptr);
    const int w = atlas->Width();
    const int h = atlas->Height();
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32.
    EXPECT_EQ(w & (w - 1), 0) << "power-of-two width";
    EXPECT_EQ(h & (h - 1), 0) << "power-of-two height";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        const auto mesh = TraderMesh(c.part);
        ASSERT_NE(mesh, nullptr);
        float low = 1e9f;
        float high = -1e9f;
        for (const glm::vec3& p : mesh->Positions()) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        EXPECT_NEAR(low, c.bottom, 1e-4f);
        EXPECT_NEAR(high, c.top, 1e-4f);
        const auto& uvs = mesh->Uvs();
        ASSERT_EQ(uvs.size() % 4, 0u);
        for (std::size_t face = 0; face < uvs.size(); face += 4) {
            // Starting from the far ends still exposes bad coordinates: if all four u are 1.2, lo
            // stays at 1.0 but hi becomes 1.2 and fails the upper check.
            glm::vec2 lo(1.0f);
            glm::vec2 hi(0.0f);
            for (std::size_t i = face; i < face + 4; ++i) {
                lo = glm::min(lo, uvs[i]);
                hi = glm::max(hi, uvs[i]);
            }
            ASSERT_GE(lo.x, 0.0f);
            ASSERT_GE(lo.y, 0.0f);
            ASSERT_LE(hi.x, 1.0f);
            ASSERT_LE(hi.y, 1.0f);
            // A face with no area could make the loops below visit no texels and pass without
            // having tested anything.
            ASSERT_GT(hi.x - lo.x, 0.0f);
            ASSERT_GT(hi.y - lo.y, 0.0f);
            int blank = 0;
            // The end is exclusive and rounded. In an atlas 64 wide, u from 0.125 to 0.25 covers x
            // = 8 to 15, and an upper edge of 15.999 still ends at 16.
            for (int y = static_cast<int>(lo.y * h); y < static_cast<int>(hi.y * h + 0.5f); ++y) {
                for (int x = static_cast<int>(lo.x * w); x < static_cast<int>(hi.x * w + 0.5f); ++x) {
                    blank += atlas->GetPixel(x, y).a < 255 ? 1 : 0;
                }
            }
            EXPECT_EQ(blank, 0) << "face " << face / 4;
        }
    }
}

TEST_F(TraderTest, TurningTakesAThirdOfASecondThenCallsBack) {
    bool done = false;
    trader->SetRotation({0, 90, 0}, [&] { done = true; });
    // The turn is unfinished after 0.2 s and finished after 0.4 s, which brackets the third of a
    // second.
    StepSeconds(0.2f, 0.02f);
    EXPECT_FALSE(done);
    StepSeconds(0.2f, 0.02f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(trader->m_traderTransform->GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
}

TEST_F(TraderTest, TheLookRotationPointsFromTheTargetToTheLooker) {
    Engine::SceneObject& a = scene.CreateObject("A");
    Engine::SceneObject& b = scene.CreateObject("B");
    a.GetTransform().SetPosition({3, 1, 0});
    b.GetTransform().SetPosition({1, 1, 2});
    // The result is the plain difference of the positions, first minus second and not normalised:
    // (3, 1, 0) - (1, 1, 2) = (2, 0, -2).
    EXPECT_EQ(Trader::GetLookRotation(a.GetTransform(), b.GetTransform()), Engine::Vector3(2, 0, -2));
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
