/*
 * Turns a list of points into a camera-facing ribbon mesh and checks its shape. Each test fills a
 * LineRenderer, hands it to BuildLineRibbon with an eye position and a Mesh to fill, then reads
 * the vertices back. Point i owns the vertex pair 2i and 2i + 1, and the distance within a pair is
 * the line's width there.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

TEST(LineRendererTest, RibbonHasTwoVerticesPerPointAndWidthBlendsByLength) {
    LineRenderer line;
    line.positions = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    Mesh ribbon;
    BuildLineRibbon(line, {1.5f, 0, -10}, ribbon);
    ASSERT_EQ(ribbon.VertexCount(), 6u);
    EXPECT_EQ(ribbon.TriangleCount(), 4u);
    EXPECT_TRUE(ribbon.Validate().empty());
    auto width = [&](int i) {
        return glm::distance(ribbon.Positions()[2 * i], ribbon.Positions()[2 * i + 1]);
    };
    EXPECT_NEAR(width(0), 0.2f, 1e-5f);
    // The middle point is a third of the way along the line's length.
    EXPECT_NEAR(width(1), 0.2f + 0.4f / 3.0f, 1e-5f);
    EXPECT_NEAR(width(2), 0.6f, 1e-5f);
    // Vertex 2 is the first of the middle point's pair. Colour uses the same length fraction as
    // width: red falls from 1 to 0, so 1 - 1/3 = 2/3.
    EXPECT_NEAR(ribbon.Colors()[2].r, 2.0f / 3.0f, 1e-5f);
    // The ribbon spreads across the view, not toward the camera.
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 across = ribbon.Positions()[2 * i + 1] - ribbon.Positions()[2 * i];
        EXPECT_NEAR(across.z, 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(across.y), width(static_cast<int>(i)), 1e-5f);
    }
}

TEST(LineRendererTest, LocalPointsFollowTheTransformAndShortLinesAreEmpty) {
    LineRenderer line;
    line.useWorldSpace = false;
    // Column 3 of a glm matrix holds the translation, so local points move up by 5.
    line.transform[3] = glm::vec4(0, 5, 0, 1);
    line.positions = {{0, 0, 0}, {0, 0, 1}};
    Mesh ribbon;
    BuildLineRibbon(line, {0, 10, 0}, ribbon);
    ASSERT_EQ(ribbon.VertexCount(), 4u);
    EXPECT_NEAR(ribbon.Positions()[0].y, 5.0f, 1e-5f);
    // A single point has no direction to spread across. Reusing the filled mesh also shows that
    // the four earlier vertices are cleared.
    line.positions.resize(1);
    BuildLineRibbon(line, {0, 10, 0}, ribbon);
    EXPECT_EQ(ribbon.VertexCount(), 0u);
}

} // namespace
} // namespace Tolvane::Engine::Render
