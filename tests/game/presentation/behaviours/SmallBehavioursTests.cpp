// The small visual behaviours: facing a target, floating on waves, bobbing,
// spinning, random rotation and sprites, material switches, rectangle insets.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/behaviours/SmallBehaviours.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts::Visuals {
namespace {

using Engine::Vector3;
constexpr float kFrame = 1.0f / 60.0f;

// Looks at all four components, since normalising a zero-length direction divides by zero and can
// spread NaN through the whole quaternion.
bool Finite(const Engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A switched-off axis uses the object's own coordinate in place of the target's, which makes the
// direction zero on that axis. Both vectors in the dot products have unit length, so a result of 1
// means the same direction.
TEST(LookAt, FacesTheTargetOnTheChosenAxesAndNeverTurnsToNaN) {
    Engine::Scene scene;
    Engine::SceneObject& target = scene.CreateObject("Camera");
    target.GetTransform().SetPosition({4, 6, 4});
    Engine::SceneObject& sign = scene.CreateObject("Sign");
    auto& look = sign.AddComponent<LookAt>();
    // The sign stands at the origin, so without y the target (4, 6, 4) counts as (4, 0, 4).
    look.m_Y = false; // stays upright
    look.SetLookAtObject(&target);
    scene.RunFrame(kFrame);
    EXPECT_NEAR(glm::dot(sign.GetTransform().Forward(), glm::normalize(Vector3(4, 0, 4))), 1.0f, 1e-5f);

    look.m_Y = true;
    scene.RunFrame(kFrame);
    EXPECT_NEAR(glm::dot(sign.GetTransform().Forward(), glm::normalize(Vector3(4, 6, 4))), 1.0f, 1e-5f);

    // At its own position, or straight above, the rotation stays a rotation.
    const Engine::Quaternion before = sign.GetTransform().Rotation();
    // The direction has zero length here, and the last rotation has to be kept exactly.
    target.GetTransform().SetPosition({0, 0, 0});
    scene.RunFrame(kFrame);
    EXPECT_EQ(sign.GetTransform().Rotation(), before);
    // Looking straight up makes the forward direction parallel to the usual up vector, whose cross
    // product is zero. Another up vector is needed to get a valid rotation.
    target.GetTransform().SetPosition({0, 5, 0});
    scene.RunFrame(kFrame);
    EXPECT_TRUE(Finite(sign.GetTransform().Rotation()));
    EXPECT_NEAR(sign.GetTransform().Forward().y, 1.0f, 1e-4f);
    // Only the x axis: the target's x with the own y and z is the own spot here.
    look.m_Y = false;
    look.m_Z = false;
    target.GetTransform().SetPosition({0, 3, 9});
    scene.RunFrame(kFrame);
    EXPECT_TRUE(Finite(sign.GetTransform().Rotation()));
}

// A step is 90°, so an enabled axis ends at 90, 180, 270 or 360°. Two hundred objects give each of
// the four results ample chance to appear.
TEST(RandomRotation, EachEnabledAxisTakesOneToFourSteps) {
    Engine::Scene scene;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Engine::SceneObject& o = scene.CreateObject("Block");
        // The tilt about z must survive, because that axis is switched off below. It reads back as
        // 330° once wrapped into the range from 0 to 360.
        o.GetTransform().SetLocalEulerAngles({0, 0, -30});
        auto& r = o.AddComponent<RandomRotation>();
        r.m_rotateX = false;
        r.m_rotateZ = false;
        scene.RunFrame(kFrame);
        const float y = Engine::EulerFromQuat(o.GetTransform().LocalRotation()).y;
        const int steps = static_cast<int>(std::lround(Engine::Repeat360(y) / 90.0f));
        // A full turn can read as just above 0° or just below 360°. The first rounds to 0 steps
        // and the second to 4, and both have to count as 4.
        seen.insert(steps == 0 ? 4 : steps); // 360° reads back as 0°
        EXPECT_NEAR(Engine::Repeat360(Engine::EulerFromQuat(o.GetTransform().LocalRotation()).z), 330.0f,
                    1e-2f);
        scene.Destroy(o);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// The same vector is applied once in the parent's space and once in world space. 45 steps of 2°
// make 90°, far enough for the two results to differ clearly.
TEST(RotatableObject, TurnsByItsVectorEveryPhysicsStepInItsSpace) {
    for (const bool global : {false, true}) {
        Engine::Scene scene;
        Engine::SceneObject& parent = scene.CreateObject("Turntable");
        // Tips the parent so that its up axis no longer matches the world's. With an upright
        // parent both modes would end in the same pose.
        parent.GetTransform().SetEulerAngles({90, 0, 0});
        Engine::SceneObject& o = scene.CreateObject("Windmill", &parent);
        auto& r = o.AddComponent<RotatableObject>();
        r.SetRotationVector({0, 2, 0});
        r.m_globalRotation = global;
        // A frame of zero length starts the component without a physics step, so the loop below
        // accounts for all the turning.
        scene.RunFrame(0.0f); // starts the component
        for (int i = 0; i < 45; ++i) {
            scene.RunFrame(0.02f); // one fixed step each
        }
        // 45 steps of 2° about y: a quarter turn, about the world's y or the own.
        const Vector3 axis = global ? Vector3(0, 1, 0) : parent.GetTransform().Up();
        // The turn is multiplied on the left because the axis is given in world coordinates. The
        // child has no rotation of its own at first, so it starts with its parent's.
        const Engine::Quaternion expected =
            glm::angleAxis(glm::radians(90.0f), axis) * parent.GetTransform().Rotation();
        // A quaternion and its negative describe the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(o.GetTransform().Rotation(), expected)), 1.0f, 1e-4f) << global;
    }
}

// The start height is the lower end of the movement, not its middle: with a value of 0.5 the
// height runs from 2.0 to 2.5.
TEST(PingPongObject, BobsAroundItsStartHeight) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("Buoy");
    o.GetTransform().SetLocalPosition({1, 2, 3});
    auto& p = o.AddComponent<PingPongObject>();
    p.m_pingPongValue = 0.5f;
    p.m_pingPongSpeed = 1.0f;
    // Both start outside the range of the movement, so the first frame replaces them.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 120; ++i) {
        scene.RunFrame(kFrame);
        low = std::min(low, o.GetTransform().LocalPosition().y);
        high = std::max(high, o.GetTransform().LocalPosition().y);
        EXPECT_EQ(o.GetTransform().LocalPosition().x, 1.0f);
    }
    // The height is sampled once per frame and may turn around between two samples, so the
    // extremes are met only to within 0.02.
    EXPECT_NEAR(low, 2.0f, 0.02f);
    EXPECT_NEAR(high, 2.5f, 0.02f);
}

// Reports a fixed wave height, which keeps the tilt predictable: the test moves the vertices
// itself.
struct StillWave : IMeshWave {
    float height = 0.1f;
    float WaveHeight() const override { return height; }
};

// On a tie the lower index wins. The float then takes on the world position of that vertex, and
// its height sets the tilt.
TEST(FloatingObject, FollowsTheFirstOfTheNearestVerticesAndTiltsWithIt) {
    Engine::Scene scene;
    Engine::SceneObject& water = scene.CreateObject("Water");
    water.GetTransform().SetPosition({0, -1, 0});
    auto mesh = std::make_shared<Engine::Render::Mesh>();
    // Vertices 1 and 2 are equally near the float at (1, 0, 0).
    mesh->SetPositions({{-3, 0, 0}, {0, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    auto& renderer = water.AddComponent<Engine::MeshRenderer>();
    renderer.Mesh = mesh;
    StillWave wave;
    Engine::SceneObject& floatObject = scene.CreateObject("Float");
    floatObject.GetTransform().SetPosition({1, 0, 0});
    auto& f = floatObject.AddComponent<FloatingObject>();
    f.m_meshFilter = &renderer;
    f.m_meshWaves = &wave;
    // Without easing the float jumps to its goal within one frame, so exact positions can be
    // checked.
    f.m_lerp = false;
    f.m_rotateAxis = RotationAxis::Z;
    scene.RunFrame(kFrame);
    EXPECT_EQ(f.ClosestVertexIndex(), 1);
    // Vertex 1 lies at the mesh's origin and the water at y = −1, so the float leaves x = 1 and
    // lands on (0, −1, 0).
    EXPECT_NEAR(glm::distance(floatObject.GetTransform().Position(), Vector3(0, -1, 0)), 0.0f, 1e-5f);

    // The wave lifts the vertex: the float rises and tilts by y × height × 300°.
    mesh->SetPositions({{-3, 0, 0}, {0, 0.2f, 0}, {2, 0, 0}, {5, 0, 0}});
    scene.RunFrame(kFrame);
    // The water's −1 plus the vertex's 0.2 gives −0.8, and the tilt is 0.2 × 0.1 × 300 = 6°.
    EXPECT_NEAR(floatObject.GetTransform().Position().y, -0.8f, 1e-5f);
    EXPECT_NEAR(floatObject.GetTransform().LocalEulerAngles().z, 6.0f, 1e-3f);

    // Easing in: a fraction of the way per frame.
    f.m_lerp = true;
    mesh->SetPositions({{-3, 0, 0}, {0, 1.2f, 0}, {2, 0, 0}, {5, 0, 0}});
    scene.RunFrame(kFrame);
    // The goal is now −1 + 1.2 = 0.2, a distance of 1.0 from −0.8. One frame covers 1/60 × 3 =
    // 0.05 of it, which gives −0.75.
    EXPECT_NEAR(floatObject.GetTransform().Position().y, -0.8f + 1.0f * kFrame * 3.0f, 1e-4f);
}

// Two renderers use one material. Switching on the chest must give its renderer a copy of its own,
// or the other object would change its look as well.
TEST(MaterialConditionApplier, SwitchesTexturesAndKeywordsOnItsOwnCopy) {
    Engine::Scene scene;
    auto shared = std::make_shared<Engine::Render::Material>(Engine::Render::ShaderKind::Lit, "Chest");
    auto gold = std::make_shared<Engine::Render::Texture>(2, 2);
    Engine::SceneObject& other = scene.CreateObject("Other");
    other.AddComponent<Engine::MeshRenderer>().Material = shared;
    // Created dormant so that the renderer and the conditions are in place before Spawn brings the
    // components to life.
    Engine::SceneObject& o = scene.CreateDormant("Chest");
    auto& renderer = o.AddComponent<Engine::MeshRenderer>();
    renderer.Material = shared;
    auto& applier = o.AddComponent<MaterialConditionApplier>();
    applier.m_meshRenderer = &renderer;
    // One condition for each kind of change: set a texture, switch a keyword on, switch a keyword
    // off. The two bools before the keyword say whether to touch it and which state to give it.
    applier.m_conditionsList = {{true, "_DetailTex", gold, false, false, ""},
                                {false, "", nullptr, true, true, "GLOW_ON"},
                                {false, "", nullptr, true, false, "DUST_ON"}};
    // Switched on beforehand, since otherwise a condition that does nothing would pass for one
    // that switches the keyword off.
    shared->EnableKeyword("DUST_ON");
    scene.Spawn(o);
    applier.ApplyConditions();
    EXPECT_EQ(renderer.Material->GetTexture("_DetailTex"), gold);
    EXPECT_TRUE(renderer.Material->IsKeywordEnabled("GLOW_ON"));
    EXPECT_FALSE(renderer.Material->IsKeywordEnabled("DUST_ON"));
    EXPECT_FALSE(shared->IsKeywordEnabled("GLOW_ON")) << "the shared material is left alone";
    EXPECT_TRUE(shared->IsKeywordEnabled("DUST_ON"));

    // With a custom material it changes that one.
    auto custom = std::make_shared<Engine::Render::Material>();
    Engine::SceneObject& c = scene.CreateDormant("Custom");
    auto& customApplier = c.AddComponent<MaterialConditionApplier>();
    // Without a renderer the applier works directly on the material it was given, so the change
    // shows on custom itself and no copy is made.
    customApplier.m_useMeshRenderer = false;
    customApplier.m_customMaterial = custom;
    customApplier.m_conditionsList = {{false, "", nullptr, true, true, "SHINE"}};
    scene.Spawn(c);
    customApplier.ApplyConditions();
    EXPECT_TRUE(custom->IsKeywordEnabled("SHINE"));
}

// Sprite and colour come from the same list entry and have to stay together. Colours are stored as
// bytes and handed on in the range 0 to 1, so 128 becomes 128 / 255, about 0.502.
TEST(SpriteRandomizer, PicksOneSpriteWithItsColour) {
    Engine::Scene scene;
    auto leaf = std::make_shared<Engine::Render::Texture>(1, 1);
    auto stone = std::make_shared<Engine::Render::Texture>(1, 1);
    std::set<const Engine::Render::Texture*> picked;
    for (int i = 0; i < 40; ++i) {
        Engine::SceneObject& o = scene.CreateObject("Decal");
        auto& sprite = o.AddComponent<Engine::SpriteRenderer>();
        auto& r = o.AddComponent<SpriteRandomizer>();
        r.m_sprite = &sprite;
        r.m_spritesList = {{leaf, {0, 255, 0, 255}}, {stone, {128, 128, 128, 255}}};
        scene.RunFrame(kFrame);
        picked.insert(sprite.Sprite.get());
        if (sprite.Sprite == leaf) {
            EXPECT_EQ(sprite.Color, Engine::Vector4(0, 1, 0, 1));
        } else {
            EXPECT_NEAR(sprite.Color.r, 128.0f / 255.0f, 1e-6f);
        }
    }
    EXPECT_EQ(picked.size(), 2u);
}

TEST(RectOffsetSetter, InsetsTheRectangleFromItsAnchors) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("Panel");
    auto& rect = o.AddComponent<Engine::UI::RectTransform>();
    auto& setter = o.AddComponent<RectOffsetSetter>();
    setter.m_rectTransform = &rect;
    // The order is left, right, top, bottom. The lower corner moves by (left, bottom) = (10, 40),
    // and the upper corner moves inwards, so its values are negated to (−20, −30).
    setter.SetRectOffset(10, 20, 30, 40);
    EXPECT_EQ(rect.OffsetMin(), Engine::Vector2(10, 40));
    EXPECT_EQ(rect.OffsetMax(), Engine::Vector2(-20, -30));
}

} // namespace
} // namespace Tolvane::Scripts::Visuals
