// Camera-facing particle quads and the order particle emitters draw in.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleQuads.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

TEST(ParticleQuads, FaceTheCameraAtTheirSizeRotationAndStretch) {
    struct Case {
        glm::vec3 eye;
        float rotation;
        float stretch;
    };
    const Case cases[] = {
        {{0, 0, -5}, 0.0f, 1.0f},
        {{3, 4, -2}, 0.7f, 1.0f},
        {{-2, 6, 1}, 0.0f, 4.0f},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.view = LookAtLH(c.eye, {0, 0, 0});
        const glm::vec3 forward = CameraForward(camera);
        // The fields are position, size, stretch, rotation and colour. The particle sits off the
        // point the camera looks at, so a quad centred on the origin by mistake would not pass.
        std::vector<ParticleQuad> quads{{{0.5f, 0.25f, 0.0f}, 0.4f, c.stretch, c.rotation, {1, 0, 0, 1}}};
        Mesh mesh;
        BuildParticleQuads(quads, camera.view, mesh);
        ASSERT_EQ(mesh.VertexCount(), 4u);
        ASSERT_EQ(mesh.TriangleCount(), 2u);
        EXPECT_TRUE(mesh.Validate().empty()) << mesh.Validate();
        const auto& p = mesh.Positions();
        // Flat in the camera's plane, centred on the particle.
        for (const glm::vec3& v : p) {
            // The offset from the particle to a corner has no part along the view direction when
            // the quad lies parallel to the view plane.
            EXPECT_NEAR(glm::dot(v - quads[0].position, forward), 0.0f, 1e-5f);
        }
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the quad's centre.
        EXPECT_NEAR(glm::distance((p[0] + p[2]) * 0.5f, quads[0].position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(p[0], p[1]), 0.4f, 1e-5f);             // height
        // Stretch widens the quad and leaves its height alone: size 0.4 with stretch 4 is 0.4 high
        // and 1.6 wide.
        EXPECT_NEAR(glm::distance(p[1], p[2]), 0.4f * c.stretch, 1e-5f); // width
        EXPECT_NEAR(glm::dot(mesh.Normals()[0], forward), -1.0f, 1e-5f);
        EXPECT_EQ(mesh.Colors()[3], glm::vec4(1, 0, 0, 1));
        // Clockwise on screen: the front faces the camera.
        const glm::ivec2 screen{100, 100};
        // The projection is needed from here on, for the screen positions; building the quads took
        // just the view matrix.
        camera.projection = PerspectiveLH(60.0f, 1.0f, 0.1f, 50.0f);
        const glm::vec3 a = WorldToScreenPoint(camera, screen, p[0]);
        const glm::vec3 b = WorldToScreenPoint(camera, screen, p[1]);
        const glm::vec3 d = WorldToScreenPoint(camera, screen, p[2]);
        // Twice the signed area of the triangle made by corners 0, 1 and 2. For bottom-left (0,
        // 0), top-left (0, 1) and top-right (1, 1) it is 0 * 1 - 1 * 1 = -1.
        const float cross = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        EXPECT_LT(cross, 0.0f) << "screen y is up, so clockwise is a negative cross product";
        // The rotation turns the quad's up edge within the view plane.
        const glm::vec3 up = glm::normalize(p[1] - p[0]);
        // glm indexes the column first, so these three elements form row 1 of the view matrix,
        // which is the camera's up axis in world space.
        const glm::vec3 camUp{camera.view[0][1], camera.view[1][1], camera.view[2][1]};
        // The dot product of two unit vectors is the cosine of the angle between them: 1 for an
        // unrotated quad, about 0.765 for a rotation of 0.7 radians.
        EXPECT_NEAR(glm::dot(up, glm::normalize(camUp)), std::cos(c.rotation), 1e-4f);
    }
}

TEST(ParticleQuads, AnEmptyListGivesAnEmptyMesh) {
    Mesh mesh;
    // Fills the mesh first, so the empty call that follows has something to clear.
    BuildParticleQuads({{{0, 0, 0}, 1.0f}}, glm::mat4(1.0f), mesh);
    BuildParticleQuads({}, glm::mat4(1.0f), mesh);
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
}

TEST(ParticleQuads, EmittersDrawBySortingOrderThenFarToNearAndOnlyOnVisibleLayers) {
    // Emitters are handed over by the address of their quads, so this vector has to outlive the
    // use of the list.
    const std::vector<ParticleQuad> quads{{{0, 0, 0}, 1.0f}};
    DrawList list;
    list.AddParticles({&quads, nullptr, 0, 0, {0, 0, 1}});  // 0: near
    list.AddParticles({&quads, nullptr, 0, 0, {0, 0, 9}});  // 1: far
    list.AddParticles({&quads, nullptr, 3, 0, {0, 0, 20}}); // 2: hidden layer
    list.AddParticles({&quads, nullptr, 0, -1, {0, 0, 0}}); // 3: lower order, first
    list.AddParticles({&quads, nullptr, 0, 0, {0, 0, 9}});  // 4: ties keep their order
    const std::vector<ParticleQuad> none;
    list.AddParticles({&none, nullptr, 0, 0, {}}); // nothing to draw: ignored
    // The emitter without quads was dropped when it was added, so it takes up no index in the plan
    // below.
    ASSERT_EQ(list.Particles().size(), 5u);
    std::vector<std::uint32_t> order;
    PlanParticles(list, kAllLayers & ~LayerBit(3), {0, 0, -5}, order);
    // Emitter 3 leads through its sorting order of -1. Seen from z = -5 the rest are 14, 14 and 6
    // away, so 1 and 4 come before 0, and 1 stays ahead of 4 because it was added first.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 1, 4, 0}));
    list.Clear();
    EXPECT_TRUE(list.Particles().empty());
}

} // namespace
} // namespace Tolvane::Engine::Render
