/*
 * Rasterizes small draw lists on the CPU and compares single pixels with values worked out by
 * hand. The helpers fix the geometry: FrontCamera maps the square from -1 to 1 onto the whole
 * image, Rect makes a rectangle facing it or turned away, and Unlit gives a colour that lighting
 * does not touch. A test adds these to a DrawList, calls RasterizeDrawList with a Size, and reads
 * the result through At. Image row 0 is the top, while texture rows and world y run upwards. Lists
 * are given meshes and materials that live in the test body until rasterizing is done.
 */
#include "engine/render/Texture.h"
#include "engine/render/art/SoftwareRaster.h"

#include <gtest/gtest.h>

namespace Tolvane::Engine::Render::Art {
namespace {

// A camera at z = -5 looking down +Z at the square [-1, 1]² of the z = 0
// plane, which fills the image exactly: world x is image x, world y is up.
Camera FrontCamera(glm::vec4 clear = {0.0f, 0.0f, 0.0f, 0.0f}) {
    Camera camera;
    camera.view = LookAtLH({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    // The view is two world units across, so in a 4-pixel-wide image each pixel covers 0.5 units.
    // With the camera at z = -5, the planes z = -1 and z = 1 used below are 4 and 6 units away,
    // well inside the depth range of 0.1 to 20.
    camera.projection = OrthographicLH(1.0f, 1.0f, 0.1f, 20.0f);
    camera.clearColor = clear;
    return camera;
}

// A rectangle in the plane z, its vertices clockwise as the front camera sees
// them (so its front faces the camera) unless `facing` is false. UVs run
// 0..1 left to right and bottom to top.
Mesh Rect(glm::vec2 min, glm::vec2 max, float z = 0.0f, bool facing = true) {
    Mesh mesh;
    // The order is bottom-left, top-left, top-right, bottom-right; the UVs below follow the same
    // order.
    mesh.SetPositions({{min.x, min.y, z}, {min.x, max.y, z}, {max.x, max.y, z}, {max.x, min.y, z}});
    const glm::vec3 normal{0.0f, 0.0f, facing ? -1.0f : 1.0f};
    mesh.SetNormals({normal, normal, normal, normal});
    mesh.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    if (facing) {
        mesh.SetIndices({0, 1, 2, 0, 2, 3});
    } else {
        // Swapping the last two indices of each triangle reverses its winding, and the normal
        // above flips with it, so the two stay in agreement.
        mesh.SetIndices({0, 2, 1, 0, 3, 2});
    }
    return mesh;
}

Material Unlit(glm::vec4 color) {
    Material m(ShaderKind::Unlit);
    m.SetColor(ShaderProperty::Color, color);
    return m;
}

// Holds the channels as int so that a failed comparison prints numbers; a std::uint8_t would be
// streamed as a character.
struct Pixel {
    int r, g, b, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Pixel& p) {
        return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }
};

// Reads four bytes, so the image must have four channels and x and y must lie inside it.
Pixel At(const Image& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

RasterOptions Size(int w, int h, int supersample = 1) {
    RasterOptions o;
    o.size = {w, h};
    o.supersample = supersample;
    return o;
}

TEST(SoftwareRasterTest, EmptyListKeepsTheClearColourAndItsAlpha) {
    const DrawList list;
    const Image clear = RasterizeDrawList(list, FrontCamera({0, 0, 0, 0}), {}, Size(3, 2));
    ASSERT_EQ(clear.width, 3);
    ASSERT_EQ(clear.height, 2);
    ASSERT_EQ(clear.channels, 4);
    EXPECT_EQ(At(clear, 2, 1), (Pixel{0, 0, 0, 0}));
    const Image solid = RasterizeDrawList(list, FrontCamera({0, 0, 1, 1}), {}, Size(3, 2));
    EXPECT_EQ(At(solid, 0, 0), (Pixel{0, 0, 255, 255}));
}

TEST(SoftwareRasterTest, RejectsSizesAndSupersamplingOutOfRange) {
    const DrawList list;
    // One bad value at a time: a zero width, a negative height, a side that is too long, and
    // supersampling just below and somewhere above what is accepted. The other tests use 1 and 4.
    for (const RasterOptions& bad : {Size(0, 4), Size(4, -1), Size(20000, 4), Size(4, 4, 0), Size(4, 4, 9)}) {
        EXPECT_THROW(RasterizeDrawList(list, FrontCamera(), {}, bad), std::invalid_argument)
            << bad.size.x << "x" << bad.size.y << " at " << bad.supersample;
    }
}

TEST(SoftwareRasterTest, PlacesGeometryAndTextureTheWayUpTheyAreOnScreen) {
    // The texture's bottom row is red, its top row green (rows run bottom to
    // top); its left column is dimmer than its right.
    auto texture = std::make_shared<Texture>(
        2, 2, std::vector<Rgba8>{{128, 0, 0, 255}, {255, 0, 0, 255}, {0, 128, 0, 255}, {0, 255, 0, 255}});
    Material m(ShaderKind::Unlit);
    m.SetMainTexture(texture);
    const Mesh quad = Rect({-1, -1}, {1, 1});
    DrawList list;
    list.Add(quad, m, glm::mat4(1.0f));
    const Image image = RasterizeDrawList(list, FrontCamera(), {}, Size(4, 4));
    // Image row 0 shows the texture's last row, since v grows upwards and y downwards. The corner
    // pixel centres fall at u and v of 0.125 or 0.875, each inside a different texel.
    EXPECT_EQ(At(image, 0, 0), (Pixel{0, 128, 0, 255})) << "top left";
    EXPECT_EQ(At(image, 3, 0), (Pixel{0, 255, 0, 255})) << "top right";
    EXPECT_EQ(At(image, 0, 3), (Pixel{128, 0, 0, 255})) << "bottom left";
    EXPECT_EQ(At(image, 3, 3), (Pixel{255, 0, 0, 255})) << "bottom right";

    // A rectangle over the right half only, moved by its world matrix.
    const Mesh half = Rect({0, -1}, {1, 1});
    const Material white = Unlit(glm::vec4(1.0f));
    DrawList moved;
    // The rectangle from x = 0 to 1 moves to -0.5 to 0.5. The four pixel centres lie at -0.75,
    // -0.25, 0.25 and 0.75, so just columns 1 and 2 are covered.
    moved.Add(half, white, glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.0f, 0.0f)));
    const Image shifted = RasterizeDrawList(moved, FrontCamera(), {}, Size(4, 4));
    EXPECT_EQ(At(shifted, 0, 1).a, 0);
    EXPECT_EQ(At(shifted, 1, 1), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(shifted, 2, 1), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(shifted, 3, 1).a, 0);
}

TEST(SoftwareRasterTest, TheNearerSurfaceWinsWhicheverIsDrawnFirst) {
    const Mesh nearQuad = Rect({-1, -1}, {1, 1}, -1.0f);
    const Mesh farQuad = Rect({-1, -1}, {1, 1}, 1.0f);
    const Material red = Unlit({1, 0, 0, 1});
    const Material blue = Unlit({0, 0, 1, 1});
    // Trying both orders shows that depth decides: red at distance 4 must hide blue at distance 6
    // even when blue is added last.
    for (const bool nearFirst : {true, false}) {
        DrawList list;
        if (nearFirst) {
            list.Add(nearQuad, red, glm::mat4(1.0f));
            list.Add(farQuad, blue, glm::mat4(1.0f));
        } else {
            list.Add(farQuad, blue, glm::mat4(1.0f));
            list.Add(nearQuad, red, glm::mat4(1.0f));
        }
        const Image image = RasterizeDrawList(list, FrontCamera(), {}, Size(2, 2));
        EXPECT_EQ(At(image, 1, 1), (Pixel{255, 0, 0, 255})) << "near first: " << nearFirst;
    }
}

TEST(SoftwareRasterTest, CullModesDropTheFacesTheyName) {
    const Mesh front = Rect({-1, -1}, {1, 1}, 0.0f, true);
    const Mesh back = Rect({-1, -1}, {1, 1}, 0.0f, false);
    struct Case {
        CullMode cull;
        bool frontShows;
        bool backShows;
    };
    for (const Case& c : {Case{CullMode::Back, true, false}, Case{CullMode::Front, false, true},
                          Case{CullMode::Off, true, true}}) {
        Material m = Unlit({1, 1, 1, 1});
        m.SetCull(c.cull);
        for (const bool useFront : {true, false}) {
            DrawList list;
            list.Add(useFront ? front : back, m, glm::mat4(1.0f));
            const Image image = RasterizeDrawList(list, FrontCamera(), {}, Size(2, 2));
            // The default clear colour has alpha 0 and the material is opaque, so alpha alone
            // tells whether the face was drawn.
            const bool shows = At(image, 0, 0).a == 255;
            EXPECT_EQ(shows, useFront ? c.frontShows : c.backShows)
                << "cull " << static_cast<int>(c.cull) << ", front face " << useFront;
        }
    }
}

TEST(SoftwareRasterTest, CutoutDropsTexelsBelowTheCutoffAndTransparentBlendsOver) {
    // Left texel see-through, right texel solid.
    auto texture =
        std::make_shared<Texture>(2, 1, std::vector<Rgba8>{{255, 255, 255, 40}, {255, 255, 255, 255}});
    Material cutout(ShaderKind::Unlit);
    cutout.SetMainTexture(texture);
    // The cutoff is left at its default of 0.5. The left texel's alpha is 40 / 255, about 0.16, so
    // it is dropped and the blue clear colour stays; the right one's is 1 and is kept.
    cutout.SetBlend(BlendMode::Cutout);
    const Mesh quad = Rect({-1, -1}, {1, 1});
    DrawList list;
    list.Add(quad, cutout, glm::mat4(1.0f));
    const Image cut = RasterizeDrawList(list, FrontCamera({0, 0, 1, 1}), {}, Size(2, 1));
    EXPECT_EQ(At(cut, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(At(cut, 1, 0), (Pixel{255, 255, 255, 255}));

    // Half-transparent white in front of opaque black, listed before it: the
    // transparent item still blends over what is behind.
    Material glass = Unlit({1, 1, 1, 0.5f});
    glass.SetBlend(BlendMode::Transparent);
    const Material black = Unlit({0, 0, 0, 1});
    const Mesh nearQuad = Rect({-1, -1}, {1, 1}, -1.0f);
    const Mesh farQuad = Rect({-1, -1}, {1, 1}, 1.0f);
    DrawList blended;
    // Blending in list order would mix the glass with the empty background, before the black
    // surface is there.
    blended.Add(nearQuad, glass, glm::mat4(1.0f));
    blended.Add(farQuad, black, glm::mat4(1.0f));
    const Image over = RasterizeDrawList(blended, FrontCamera(), {}, Size(1, 1));
    // Half white over black gives 0.5 * 255 = 127.5, rounded to 128. Alpha stays full because the
    // surface behind is opaque: 0.5 + 1 * 0.5 = 1.
    EXPECT_EQ(At(over, 0, 0), (Pixel{128, 128, 128, 255}));
}

TEST(SoftwareRasterTest, LitSurfacesTakeTheSunByTheirFacingAndTheAmbient) {
    RenderSettings settings;
    // With all three ambient colours equal, the direction a surface faces cannot change its
    // ambient light, so differences between the cases come from the sun alone.
    settings.ambient.sky = settings.ambient.equator = settings.ambient.ground = glm::vec3(0.25f);
    settings.sun.color = glm::vec3(0.5f);
    settings.sun.intensity = 1.0f;
    const Mesh quad = Rect({-1, -1}, {1, 1});
    const Material grey{ShaderKind::Lit};
    struct Case {
        glm::vec3 sunTravels;
        bool sunOn;
        int expected;
    };
    // The quad faces -Z: a sun travelling +Z lights it fully, one travelling
    // -Z (from behind) leaves only the ambient, as does a disabled sun.
    for (const Case& c :
         {Case{{0, 0, 1}, true, 191}, Case{{0, 0, -1}, true, 64}, Case{{0, 0, 1}, false, 64}}) {
        settings.sun.direction = c.sunTravels;
        settings.sun.enabled = c.sunOn;
        DrawList list;
        list.Add(quad, grey, glm::mat4(1.0f));
        const Image image = RasterizeDrawList(list, FrontCamera(), settings, Size(1, 1));
        EXPECT_EQ(At(image, 0, 0), (Pixel{c.expected, c.expected, c.expected, 255}))
            << "sun " << c.sunTravels.z << (c.sunOn ? " on" : " off");
    }

    // Emission adds on top of the light.
    Material glowing{ShaderKind::Lit};
    glowing.SetColor(ShaderProperty::EmissionColor, {0.5f, 0.0f, 0.0f, 1.0f});
    // With the sun off, red is 0.25 ambient plus 0.5 emission, giving 191, while green and blue
    // keep the ambient 64.
    settings.sun.enabled = false;
    DrawList list;
    list.Add(quad, glowing, glm::mat4(1.0f));
    EXPECT_EQ(At(RasterizeDrawList(list, FrontCamera(), settings, Size(1, 1)), 0, 0),
              (Pixel{191, 64, 64, 255}));
}

TEST(SoftwareRasterTest, SupersamplingSmoothsEdgesWithoutDarkeningThem) {
    // A red rectangle whose edge runs through the middle of pixel column 1.
    const Mesh quad = Rect({-1, -1}, {-0.25f, 1});
    const Material red = Unlit({1, 0, 0, 1});
    DrawList list;
    list.Add(quad, red, glm::mat4(1.0f));
    const Image image = RasterizeDrawList(list, FrontCamera(), {}, Size(4, 4, 4));
    EXPECT_EQ(At(image, 0, 2), (Pixel{255, 0, 0, 255}));
    // Half the samples hit, so alpha is 0.5 * 255, rounded to 128. Colour has to be averaged by
    // coverage: a plain average with the transparent black background would halve the red too and
    // leave a dark fringe once the image is blended over something.
    EXPECT_EQ(At(image, 1, 2), (Pixel{255, 0, 0, 128})) << "half covered: half alpha, full colour";
    EXPECT_EQ(At(image, 2, 2).a, 0);
}

TEST(SoftwareRasterTest, SkipsItemsOutsideTheCullingMask) {
    const Mesh quad = Rect({-1, -1}, {1, 1});
    const Material white = Unlit({1, 1, 1, 1});
    DrawList list;
    // The last argument is the layer, 5 here. The first mask holds layer 0 alone and hides the
    // item; the second adds bit 5 and shows it.
    list.Add(quad, white, glm::mat4(1.0f), 5);
    Camera camera = FrontCamera();
    camera.cullingMask = LayerBit(0);
    EXPECT_EQ(At(RasterizeDrawList(list, camera, {}, Size(1, 1)), 0, 0).a, 0);
    camera.cullingMask = LayerBit(0) | LayerBit(5);
    EXPECT_EQ(At(RasterizeDrawList(list, camera, {}, Size(1, 1)), 0, 0).a, 255);
}

} // namespace
} // namespace Tolvane::Engine::Render::Art
