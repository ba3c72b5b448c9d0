// What the scene renderer hands to the draw list for scene lines.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene_render/LineRendererComponent.h"
#include "engine/scene_render/SceneRenderer.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine {
namespace {

TEST(SceneLines, ALineIsDrawnWithItsWidthColourPointsAndLayerInItsSpace) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("Rod");
    holder.GetTransform().SetPosition({0, 1, 0});
    SceneObject& object = scene.CreateObject("Line", &holder);
    object.SetLayer(4);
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
    EXPECT_EQ(list.Lines()[0].material, nullptr);

    // Local points follow the object's world pose: the ribbon starts at (2, 1, 0).
    Render::Mesh ribbon;
    Render::BuildLineRibbon(*list.Lines()[0].line, {2, 2, -5}, ribbon);
    ASSERT_EQ(ribbon.VertexCount(), 4u);
    const glm::vec3 start = (ribbon.Positions()[0] + ribbon.Positions()[1]) * 0.5f;
    const glm::vec3 end = (ribbon.Positions()[2] + ribbon.Positions()[3]) * 0.5f;
    EXPECT_NEAR(glm::distance(start, glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(end, glm::vec3(2, 3, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(ribbon.Positions()[0], ribbon.Positions()[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(ribbon.Positions()[2], ribbon.Positions()[3]), 0.1f, 1e-5f);
    EXPECT_EQ(ribbon.Colors()[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ribbon.Colors()[3], glm::vec4(0, 0, 1, 1));

    // World-space points ignore the pose; fewer than two points draw nothing.
    line.SetUseWorldSpace(true);
    SceneRenderer::Collect(scene, list);
    Render::BuildLineRibbon(*list.Lines()[0].line, {0, 1, -5}, ribbon);
    EXPECT_NEAR(glm::distance((ribbon.Positions()[0] + ribbon.Positions()[1]) * 0.5f, glm::vec3(0)), 0.0f,
                1e-5f);
    line.SetPositions({{0, 0, 0}});
    SceneRenderer::Collect(scene, list);
    EXPECT_TRUE(list.Lines().empty());
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.SetEnabled(false);
    SceneRenderer::Collect(scene, list);
    EXPECT_TRUE(list.Lines().empty());
}

} // namespace
} // namespace Tolvane::Engine
