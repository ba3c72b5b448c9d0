// What the scene renderer hands to the draw list for scene lines.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene_render/LineRendererComponent.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/scene_render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

// One scene and one draw list serve four rounds. Between rounds the component changes and the
// scene is collected again, so the later checks hold only if Collect replaces the list's earlier
// entries instead of adding to them.
TEST(SceneLines, ALineIsDrawnWithItsWidthColourPointsAndLayerInItsSpace) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("Rod");
    holder.GetTransform().SetPosition({0, 1, 0});
    SceneObject& object = scene.CreateObject("Line", &holder);
    object.SetLayer(4);
    // The parent sits at (0, 1, 0) without rotation or scale, so this local offset puts the object
    // at (2, 1, 0) in the world.
    object.GetTransform().SetLocalPosition({2, 0, 0});
    auto& line = object.AddComponent<LineRendererComponent>();
    line.SetPositions({{0, 0, 0}, {0, 2, 0}});
    line.SetWidth(0.2f, 0.1f);
    line.SetColor({1, 0, 0, 1}, {0, 0, 1, 1});
    line.SetUseWorldSpace(false);

    Render::DrawList list;
    SceneRenderer::Collect(scene, list);
    ASSERT_EQ(list.Lines().size(), 1u);
    EXPECT_EQ(list.Lines()[0].layer, 4);
    // The component was given no material, and the list passes that on as null.
    EXPECT_EQ(list.Lines()[0].material, nullptr);

    // Local points follow the object's world pose: the ribbon starts at (2, 1, 0).
    Render::Mesh ribbon;
    Render::BuildLineRibbon(*list.Lines()[0].line, {2, 2, -5}, ribbon);
    // Each of the two points becomes a pair of vertices, one on either edge: 0 and 1 at the start,
    // 2 and 3 at the end. The middle of a pair is the point itself, whichever way the ribbon is
    // turned.
    ASSERT_EQ(ribbon.VertexCount(), 4u);
    const glm::vec3 start = (ribbon.Positions()[0] + ribbon.Positions()[1]) * 0.5f;
    const glm::vec3 end = (ribbon.Positions()[2] + ribbon.Positions()[3]) * 0.5f;
    EXPECT_NEAR(glm::distance(start, glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(end, glm::vec3(2, 3, 0)), 0.0f, 1e-5f);
    // The distance across a pair is the full width at that end, not half of it.
    EXPECT_NEAR(glm::distance(ribbon.Positions()[0], ribbon.Positions()[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(ribbon.Positions()[2], ribbon.Positions()[3]), 0.1f, 1e-5f);
    EXPECT_EQ(ribbon.Colors()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ribbon.Colors()[3], glm::vec4(0, 0, 1, 1));

    // World-space points ignore the pose; fewer than two points draw nothing.
    line.SetUseWorldSpace(true);
    SceneRenderer::Collect(scene, list);
    Render::BuildLineRibbon(*list.Lines()[0].line, {0, 1, -5}, ribbon);
    // The first point is (0, 0, 0) as before, but now it stays at the origin instead of moving to
    // (2, 1, 0).
    EXPECT_NEAR(glm::distance((ribbon.Positions()[0] + ribbon.Positions()[1]) * 0.5f, glm::vec3(0)), 0.0f,
                1e-5f);
    line.SetPositions({{0, 0, 0}});
    SceneRenderer::Collect(scene, list);
    EXPECT_TRUE(list.Lines().empty());
    // With two points again, only the disabled component can explain the empty list.
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.SetEnabled(false);
    SceneRenderer::Collect(scene, list);
    EXPECT_TRUE(list.Lines().empty());
}

TEST(SceneSprites, ASpriteIsABlendedQuadOfItsSizeAndUvRectTintedByItsColour) {
    Scene scene;
    SceneObject& object = scene.CreateObject("Leaf");
    object.SetLayer(3);
    object.GetTransform().SetPosition({1, 2, 3});
    auto& sprite = object.AddComponent<SpriteRenderer>();
    Render::DrawList list;
    SceneRenderer::Collect(scene, list);
    EXPECT_EQ(list.Size(), 0u) << "no sprite, nothing drawn";

    auto texture = std::make_shared<Render::Texture>(4, 4);
    sprite.Sprite = texture;
    // The rect is x, y, width, height. It spans 0.5 to 0.5 + 0.5 = 1.0 across and 0 to 0.25 along
    // the other axis, which gives the opposite corners Uvs()[0] and Uvs()[2] below.
    sprite.SpriteRect = {0.5f, 0.0f, 0.5f, 0.25f};
    sprite.Size = {2.0f, 1.0f};
    sprite.Color = {0, 1, 0, 0.5f};
    SceneRenderer::Collect(scene, list);
    ASSERT_EQ(list.Size(), 1u);
    const Render::DrawItem& item = list.Items()[0];
    EXPECT_EQ(item.layer, 3);
    EXPECT_EQ(item.tint, glm::vec4(0, 1, 0, 0.5f));
    // glm matrices are stored by column, so column 3 is the translation.
    EXPECT_EQ(item.world[3], glm::vec4(1, 2, 3, 1));
    EXPECT_TRUE(item.material->IsTransparent());
    EXPECT_EQ(item.material->GetTexture(Render::ShaderProperty::MainTex), texture);
    EXPECT_TRUE(item.mesh->Validate().empty());
    // The quad is centred on the object: a size of 2 by 1 reaches 1 and 0.5 to either side, flat
    // at z = 0.
    EXPECT_EQ(item.mesh->LocalBounds().min, glm::vec3(-1, -0.5f, 0));
    EXPECT_EQ(item.mesh->LocalBounds().max, glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(item.mesh->Uvs()[0], glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(item.mesh->Uvs()[2], glm::vec2(1.0f, 0.25f));

    // A new sprite takes the same material with the new texture.
    auto other = std::make_shared<Render::Texture>(2, 2);
    sprite.Sprite = other;
    SceneRenderer::Collect(scene, list);
    EXPECT_EQ(list.Items()[0].material->GetTexture(Render::ShaderProperty::MainTex), other);
}

} // namespace
} // namespace Tolvane::Engine
