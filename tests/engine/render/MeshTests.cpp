/*
 * Builds small meshes by hand or through MeshBuilder and checks validation, normals, appending and
 * identity. The common rule is that a triangle whose vertices run clockwise as seen by the viewer
 * is a front face, and its normal points at the viewer. Several tests store the given normals,
 * call RecalculateNormals, which derives them from positions and indices, and compare the two to
 * prove that winding and normals agree.
 */
#include "engine/render/Mesh.h"
#include "engine/render/art/MeshBuilder.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Tolvane::Engine::Render {
namespace {

TEST(MeshTest, ValidateNamesWhatDisagrees) {
    struct Case {
        const char* what;
        std::size_t normals, colors, uvs;
        std::vector<std::uint32_t> indices;
        const char* expect; // substring, or empty for valid
    };
    const Case cases[] = {
        {"valid", 3, 3, 3, {0, 1, 2}, ""},
        {"arrays may be left empty", 0, 0, 0, {0, 1, 2}, ""},
        {"normals", 2, 0, 0, {0, 1, 2}, "2 normals for 3 vertices"},
        {"colours", 0, 4, 0, {0, 1, 2}, "4 colours"},
        {"uvs", 0, 0, 1, {0, 1, 2}, "1 uvs"},
        {"not triangles", 0, 0, 0, {0, 1}, "not a triangle list"},
        {"index range", 0, 0, 0, {0, 1, 3}, "index 3 out of range"},
    };
    for (const Case& c : cases) {
        Mesh m("m");
        m.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        // These arrays hold zeros, because validation is checked here for counts alone: each bad
        // row differs from a valid mesh in one array or in its indices.
        m.SetNormals(std::vector<glm::vec3>(c.normals));
        m.SetColors(std::vector<glm::vec4>(c.colors));
        m.SetUvs(std::vector<glm::vec2>(c.uvs));
        m.SetIndices(c.indices);
        const std::string problem = m.Validate();
        // The valid rows need their own branch: searching for an empty string succeeds in any
        // message, so find would accept a mesh that reported a problem.
        if (std::string(c.expect).empty()) {
            EXPECT_TRUE(problem.empty()) << c.what << ": " << problem;
        } else {
            EXPECT_NE(problem.find(c.expect), std::string::npos) << c.what << ": " << problem;
        }
    }
}

TEST(MeshTest, RecalculatedNormalsPointOutOfClockwiseFrontFaces) {
    // The water surface's quad as the game builds it: seen from -Z
    // (looking along +Z), corners 0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left; triangles (0, 1, 3) and (1, 2, 3) run clockwise.
    Mesh m;
    m.SetPositions({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    m.SetIndices({0, 1, 3, 1, 2, 3});
    m.RecalculateNormals();
    for (const auto& n : m.Normals()) {
        // For triangle (0, 1, 3) the edges from corner 0 are (2, 0, 0) and (0, -2, 0). Their cross
        // product is (0, 0, -4), which normalizes to -Z, towards the viewer.
        EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    }
}

TEST(MeshTest, BoxFacesHaveOutwardNormalsThatAgreeWithTheirWinding) {
    Art::MeshBuilder b;
    b.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), Art::BoxUvs::All({}));
    Mesh box = b.Build("box");
    // Six faces with four vertices each. The eight corners are not shared between faces, since a
    // vertex carries one normal and each face needs its own.
    ASSERT_EQ(box.VertexCount(), 24u);
    const auto given = box.Normals();
    for (std::size_t v = 0; v < given.size(); ++v) {
        // Outward: the normal points the same way as the vertex from the centre.
        EXPECT_GT(glm::dot(given[v], box.Positions()[v]), 0.0f) << v;
    }
    Mesh recomputed = box;
    recomputed.RecalculateNormals();
    for (std::size_t v = 0; v < given.size(); ++v) {
        EXPECT_NEAR(glm::dot(recomputed.Normals()[v], given[v]), 1.0f, 1e-5f) << v;
    }
}

TEST(MeshTest, AppendTransformsAndKeepsFrontFacesUnderAMirror) {
    Art::MeshBuilder b;
    b.AddQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {});
    const Mesh quad = b.Build("quad");
    Mesh merged;
    merged.Append(quad, glm::translate(glm::mat4(1.0f), {0, 0, 5}));
    // Scaling x by -1 reverses the turning direction of the triangles, so Append has to reverse
    // their index order as well, or the mirrored quad would show its back.
    merged.Append(quad, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    ASSERT_EQ(merged.VertexCount(), 8u);
    EXPECT_EQ(merged.Positions()[0], glm::vec3(0, 0, 5));
    // The first copy covers x 0 to 1 at z = 5, the mirrored one x -1 to 0 at z = 0; the bounds
    // must enclose both.
    EXPECT_EQ(merged.LocalBounds().min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(merged.LocalBounds().max, glm::vec3(1, 1, 5));
    // Winding recomputed from positions must agree with the carried normals.
    const auto carried = merged.Normals();
    merged.RecalculateNormals();
    for (std::size_t v = 0; v < carried.size(); ++v) {
        EXPECT_NEAR(glm::dot(merged.Normals()[v], carried[v]), 1.0f, 1e-5f) << v;
    }
}

TEST(MeshTest, CopiesGetTheirOwnIdAndChangesBumpTheVersion) {
    Mesh a("a");
    a.SetPositions({{0, 0, 0}});
    const Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.Positions(), a.Positions());
    const auto v = a.Version();
    // Setting an empty index list still counts as a change.
    a.SetIndices({});
    EXPECT_GT(a.Version(), v);
}

} // namespace
} // namespace Tolvane::Engine::Render
