#include "OffscreenSupport.h"
#include "engine/scene_render/ImageEffectPass.h"
#include "game/presentation/looks/PreviewScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/ext/matrix_transform.hpp>
#include <set>

namespace Tolvane::Engine::Render::Testing {
namespace {

namespace Looks = Scripts::Presentation::Looks;

glm::mat4 At(glm::vec3 p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

Mesh Cube() {
    Art::MeshBuilder b;
    b.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), Art::BoxUvs::All({}));
    return b.Build("cube");
}

Material Flat(glm::vec4 color, ShaderKind shader = ShaderKind::Unlit) {
    Material m(shader);
    m.SetColor(ShaderProperty::Color, color);
    return m;
}

// A camera at (0, 0, -6) looking along +Z, on black.
Camera Front(glm::ivec2 size) {
    Camera c;
    c.view = LookAtLH({0, 0, -6}, {0, 0, 0});
    c.projection =
        PerspectiveLH(45.0f, static_cast<float>(size.x) / static_cast<float>(size.y), 0.3f, 100.0f);
    c.clearColor = {0, 0, 0, 1};
    return c;
}

const std::uint8_t* PixelAt(const Image& img, const Camera& cam, glm::vec3 world) {
    const glm::vec3 s = WorldToScreenPoint(cam, {img.width, img.height}, world);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << "off screen: " << x << ", " << y;
    return img.AtScreen(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
}

// With TOLVANE_SCREENSHOT_DIR set, the tests also write what they drew
// there, for people to look at the art.
void SaveForReview(const char* name, const Image& image) {
    if (const char* dir = std::getenv("TOLVANE_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0') {
        WritePng(std::filesystem::path(dir) / (std::string(name) + ".png"), image);
    }
}

using GlesRendererTest = OffscreenTest;

TEST_F(GlesRendererTest, ALevelRendersAFullFrameAndTheSameFrameTwiceGivesTheSameBytes) {
    Looks::ArtLibrary art;
    DrawList list;
    Looks::BuildPreviewLevel(art, list);
    Material sky(ShaderKind::Skybox);
    sky.SetColor(ShaderProperty::Color, {0.3f, 0.5f, 0.9f, 1});
    sky.SetColor(ShaderProperty::Color2, {0.8f, 0.9f, 1.0f, 1});
    RenderSettings settings = Looks::PreviewSettings();
    settings.skybox = &sky;
    settings.shadows.enabled = true;
    settings.glow.enabled = true;
    settings.fog.enabled = true;
    const Camera cam = Looks::PreviewCamera(kSize);

    const Image first = Draw(cam, list, settings);
    SaveForReview("level", first);
    ASSERT_EQ(first.width, kSize.x);
    ASSERT_EQ(first.height, kSize.y);
    // Not blank: many colours, and most of the middle of the screen is level, not sky.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < first.pixels.size(); i += 3) {
        colours.insert(static_cast<std::uint32_t>(first.pixels[i]) << 16 |
                       static_cast<std::uint32_t>(first.pixels[i + 1]) << 8 | first.pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
    const std::uint8_t* centre = first.AtScreen(kSize.x / 2, kSize.y / 2);
    const std::uint8_t* skyPixel = first.AtScreen(kSize.x / 2, kSize.y - 2);
    EXPECT_GT(PixelDistance(centre, skyPixel), 30);
    EXPECT_GT(renderer->FrameStats().instances, 100u);
    EXPECT_LT(renderer->FrameStats().drawCalls, 100u);

    const Image second = Draw(cam, list, settings);
    EXPECT_EQ(first.pixels, second.pixels);
    // A fresh renderer uploads everything again and still draws the same.
    renderer = std::make_unique<GlesRenderer>();
    const Image third = Draw(cam, list, settings);
    EXPECT_EQ(first.pixels, third.pixels);
    // And the PNG of the capture is the capture.
    const auto png = EncodePng(first);
    EXPECT_EQ(png, EncodePng(third));
    EXPECT_EQ(DecodePng(png).pixels, first.pixels);
}

TEST_F(GlesRendererTest, EveryBlockKindShowsItsOwnColoursWhereItStands) {
    Looks::ArtLibrary art;
    DrawList list;
    Looks::BuildBlockGallery(art, list);
    Camera cam = Looks::PreviewCamera(kSize, 12.0f);
    cam.clearColor = {0, 0, 0, 1};
    cam.clear = ClearMode::SolidColor;
    const RenderSettings settings = Looks::PreviewSettings();
    const Image img = Draw(cam, list, settings);
    SaveForReview("blocks", img);
    // The light on a top face: sky ambient plus the sun at its angle.
    const glm::vec3 light = settings.ambient.sky + settings.sun.color * settings.sun.intensity *
                                                       -glm::normalize(settings.sun.direction).y;
    ASSERT_EQ(list.Size(), Looks::AllBlockArts().size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Looks::BlockArt kind = Looks::AllBlockArts()[i];
        const Looks::BlockFaces faces = Looks::PaintBlockFaces(kind);
        glm::vec3 texture(0.0f);
        for (const Rgba8 c : faces.top.Pixels()) {
            texture += glm::vec3(c.r, c.g, c.b) / 255.0f;
        }
        texture /= static_cast<float>(faces.top.Pixels().size());
        const Looks::BlockLook look = Looks::BlockLookOf(kind);
        const glm::vec3 expected =
            glm::min(texture * light + glm::vec3(look.emission), glm::vec3(1.0f)) * 255.0f;
        // Average a small patch in the middle of the top face.
        const glm::vec3 s =
            WorldToScreenPoint(cam, kSize, glm::vec3(list.Items()[i].world[3]) + glm::vec3(0, 0.5f, 0));
        glm::vec3 shown(0.0f);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const std::uint8_t* p = img.AtScreen(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
                shown += glm::vec3(p[0], p[1], p[2]) / 25.0f;
            }
        }
        EXPECT_LT(glm::distance(shown, expected), 32.0f) << Looks::BlockArtName(kind);
    }
}

TEST_F(GlesRendererTest, AnObjectLandsOnThePixelItsWorldPositionProjectsTo) {
    const Mesh cube = Cube();
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(cube, red, At({1.2f, 0.8f, 0.0f}, 0.5f));
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list);
    const std::uint8_t* hit = PixelAt(img, cam, {1.2f, 0.8f, 0.0f});
    EXPECT_EQ(hit[0], 255);
    EXPECT_EQ(hit[1], 0);
    // Mirror images of the spot stay black: +X is right and +Y is up on screen.
    for (const glm::vec3 p :
         {glm::vec3(-1.2f, 0.8f, 0), glm::vec3(1.2f, -0.8f, 0), glm::vec3(-1.2f, -0.8f, 0)}) {
        EXPECT_EQ(PixelAt(img, cam, p)[0], 0) << p.x << ", " << p.y;
    }
}

TEST_F(GlesRendererTest, FrontFacesAreDrawnAndBackFacesCulled) {
    // Two quads with the same corners order as seen from their front: one
    // faces the camera (-Z), the other faces away (+Z).
    Art::MeshBuilder toward, away;
    toward.AddQuad({-1, -0.5f, 0}, {-1, 0.5f, 0}, {-0.4f, 0.5f, 0}, {-0.4f, -0.5f, 0}, {});
    away.AddQuad({1, -0.5f, 0}, {1, 0.5f, 0}, {0.4f, 0.5f, 0}, {0.4f, -0.5f, 0}, {});
    const Mesh a = toward.Build("toward"), b = away.Build("away");
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(a, red, glm::mat4(1.0f));
    list.Add(b, red, glm::mat4(1.0f));
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list);
    EXPECT_EQ(PixelAt(img, cam, {-0.7f, 0, 0})[0], 255);
    EXPECT_EQ(PixelAt(img, cam, {0.7f, 0, 0})[0], 0);
    Material twoSided = red;
    twoSided.SetCull(CullMode::Off);
    list.Clear();
    list.Add(b, twoSided, glm::mat4(1.0f));
    EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0.7f, 0, 0})[0], 255);
}

TEST_F(GlesRendererTest, TheCullingMaskDecidesWhichLayersACameraSees) {
    const Mesh cube = Cube();
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(cube, red, glm::mat4(1.0f), 4);
    struct Case {
        LayerMask mask;
        int red;
    };
    for (const Case c :
         {Case{kAllLayers, 255}, Case{LayerBit(4), 255}, Case{~LayerBit(4), 0}, Case{LayerBit(3), 0}}) {
        Camera cam = Front(kSize);
        cam.cullingMask = c.mask;
        EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0, 0, 0})[0], c.red) << "mask " << c.mask;
    }
}

TEST_F(GlesRendererTest, LightComesFromTheSunAndTheAmbientGradient) {
    const Mesh cube = Cube();
    const Material white = Flat({1, 1, 1, 1}, ShaderKind::Lit);
    DrawList list;
    list.Add(cube, white, glm::mat4(1.0f));
    Camera cam;
    cam.view = LookAtLH({0, 4, -4}, {0, 0, 0});
    cam.projection =
        PerspectiveLH(45.0f, static_cast<float>(kSize.x) / static_cast<float>(kSize.y), 0.3f, 100.0f);
    cam.clearColor = {0, 0, 0, 1};
    RenderSettings s;
    s.sun.direction = {0, -1, 0};
    s.sun.color = glm::vec3(1.0f);
    s.sun.intensity = 0.5f;
    s.ambient.sky = glm::vec3(0.4f);
    s.ambient.equator = glm::vec3(0.2f);
    s.ambient.ground = glm::vec3(0.0f);
    Image img = Draw(cam, list, s);
    const glm::vec3 top{0, 0.5f, 0}, front{0, 0, -0.5f};
    // Top: sky ambient plus the sun; front: only the equator ambient.
    EXPECT_NEAR(PixelAt(img, cam, top)[0], 230, 3);
    EXPECT_NEAR(PixelAt(img, cam, front)[0], 51, 3);
    s.sun.enabled = false;
    img = Draw(cam, list, s);
    EXPECT_NEAR(PixelAt(img, cam, top)[0], 102, 3);
}

TEST_F(GlesRendererTest, ShadowsDarkenWhatLiesUnderACaster) {
    const Mesh cube = Cube();
    const Material white = Flat({1, 1, 1, 1}, ShaderKind::Lit);
    DrawList list;
    list.Add(cube, white, glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.05f, 0}), {6, 0.1f, 6})); // floor
    list.Add(cube, white, At({0, 2, 0}, 0.8f)); // caster
    Camera cam;
    cam.view = LookAtLH({0, 6, -6}, {0, 0, 0});
    cam.projection =
        PerspectiveLH(45.0f, static_cast<float>(kSize.x) / static_cast<float>(kSize.y), 0.3f, 100.0f);
    RenderSettings s;
    s.sun.direction = {0, -1, 0};
    s.shadows.enabled = false;
    const Image lit = Draw(cam, list, s);
    s.shadows.enabled = true;
    s.shadows.strength = 1.0f;
    const Image shadowed = Draw(cam, list, s);
    EXPECT_EQ(renderer->FrameStats().shadowPasses, 1u);
    const glm::vec3 under{0, 0, 0}, aside{1.0f, 0, 0};
    EXPECT_LT(PixelAt(shadowed, cam, under)[0] + 40, PixelAt(lit, cam, under)[0]);
    // Away from the caster the floor is as lit as without shadows.
    EXPECT_NEAR(PixelAt(shadowed, cam, aside)[0], PixelAt(lit, cam, aside)[0], 2);
}

TEST_F(GlesRendererTest, GlowSpreadsLightAroundEmissiveItems) {
    const Mesh cube = Cube();
    Material glowing = Flat({0, 0, 0, 1});
    glowing.SetColor(ShaderProperty::EmissionColor, {1, 1, 1, 1});
    DrawList list;
    list.Add(cube, glowing, At({0, 0, 0}, 0.6f));
    const Camera cam = Front(kSize);
    RenderSettings s;
    const Image plain = Draw(cam, list, s);
    s.glow.enabled = true;
    const Image glowingImage = Draw(cam, list, s);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 1u);
    const glm::vec3 beside{0.42f, 0, -0.3f};
    EXPECT_EQ(PixelAt(plain, cam, beside)[0], 0);
    EXPECT_GT(PixelAt(glowingImage, cam, beside)[0], 20);
    // The item itself stays white.
    EXPECT_EQ(PixelAt(glowingImage, cam, {0, 0, -0.3f})[0], 255);
}

// Glowing items at opposite corners and a plain one between them: the glow
// shows around each glowing item, fades out smoothly (no edge where the glow
// stops short), and everywhere else the picture is the plain one to the byte.
TEST_F(GlesRendererTest, GlowIsAddedAroundEachGlowingItemAndNowhereElse) {
    const Mesh cube = Cube();
    Material glowing = Flat({0, 0, 0, 1});
    glowing.SetColor(ShaderProperty::EmissionColor, {1, 0.8f, 0.2f, 1});
    const Material plainGrey = Flat({0.5f, 0.5f, 0.5f, 1});
    DrawList list;
    list.Add(cube, glowing, At({-0.8f, 1.4f, 0}, 0.3f));
    list.Add(cube, glowing, At({0.8f, -1.4f, 0}, 0.3f));
    list.Add(cube, plainGrey, At({0, 0, 0}, 0.8f));
    const Camera cam = Front(kSize);
    RenderSettings s;
    s.glow.threshold = 1.0f;
    const Image plain = Draw(cam, list, s);
    s.glow.enabled = true;
    const Image glowingImage = Draw(cam, list, s);
    SaveForReview("glow-corners", glowingImage);
    ASSERT_EQ(renderer->FrameStats().glowPasses, 1u);

    int brighter = 0;
    for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) {
            const std::uint8_t* a = plain.AtScreen(x, y);
            const std::uint8_t* b = glowingImage.AtScreen(x, y);
            for (int c = 0; c < 3; ++c) {
                ASSERT_GE(b[c], a[c]) << "glow darkened " << x << ", " << y;
            }
            brighter += b[0] > a[0] ? 1 : 0;
        }
    }
    EXPECT_GT(brighter, 200);
    for (const glm::vec3 item : {glm::vec3(-0.8f, 1.4f, -0.15f), glm::vec3(0.8f, -1.4f, -0.15f)}) {
        const glm::vec3 centre = WorldToScreenPoint(cam, kSize, item);
        const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
        // Outward from the item along its row, the added red falls off
        // without a step (never more than a few levels from one pixel to the
        // next) and fades out before it stops.
        for (const int direction : {-1, 1}) {
            int previous = -1;
            for (int x = cx + direction * 16; x >= 0 && x < kSize.x; x += direction) {
                const int added = glowingImage.AtScreen(x, cy)[0] - plain.AtScreen(x, cy)[0];
                if (previous >= 0) {
                    EXPECT_LE(previous - added, 12) << "step at " << x << ", " << cy;
                    if (added == 0) {
                        EXPECT_LE(previous, 4) << "cut off at " << x << ", " << cy;
                    }
                }
                previous = added;
            }
        }
        EXPECT_GT(glowingImage.AtScreen(cx + 16, cy)[0], plain.AtScreen(cx + 16, cy)[0] + 10)
            << cx << ", " << cy;
        EXPECT_GT(glowingImage.AtScreen(cx - 16, cy)[0], plain.AtScreen(cx - 16, cy)[0] + 10)
            << cx << ", " << cy;
    }
    // Far from both glowing items (the other corners, the middle of the grey
    // cube) nothing changes.
    for (const glm::ivec2 p : {glm::ivec2(2, 2), glm::ivec2(kSize.x - 3, kSize.y - 3), kSize / 2}) {
        EXPECT_EQ(PixelDistance(plain.AtScreen(p.x, p.y), glowingImage.AtScreen(p.x, p.y)), 0)
            << p.x << ", " << p.y;
    }
}

// On a multisampled screen the glow takes another way to the screen (a copy
// program instead of a framebuffer copy): the picture is the same but for the
// items' smoothed edges.
TEST_F(GlesRendererTest, AGlowingFrameIsTheSameOnAMultisampledScreen) {
    const Mesh cube = Cube();
    Material glowing = Flat({0.2f, 0.1f, 0, 1});
    glowing.SetColor(ShaderProperty::EmissionColor, {1, 0.6f, 0.2f, 1});
    const Material lit = Flat({0.9f, 0.9f, 0.95f, 1}, ShaderKind::Lit);
    DrawList list;
    list.Add(cube, lit, At({0, -1, 0}, 2.0f));
    list.Add(cube, glowing, At({0.5f, 0.6f, -0.5f}, 0.4f));
    const Camera cam = Front(kSize);
    RenderSettings s;
    s.glow.enabled = true;
    s.glow.threshold = 0.8f;
    s.shadows.enabled = true;
    const Image single = Draw(cam, list, s);
    ASSERT_EQ(renderer->FrameStats().glowPasses, 1u);

    Reopen(kSize, 4);
    if (platform->Multisamples() == 0) {
        GTEST_SKIP() << "no multisampled context here";
    }
    const Image multi = Draw(cam, list, s);
    ASSERT_EQ(renderer->FrameStats().glowPasses, 1u);
    // The scene is drawn with the screen's samples and resolved, so only the
    // edges of the items may differ from the single-sampled frame.
    ASSERT_EQ(single.pixels.size(), multi.pixels.size());
    int differing = 0;
    for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) {
            differing += PixelDistance(single.AtScreen(x, y), multi.AtScreen(x, y)) > 2 ? 1 : 0;
        }
    }
    EXPECT_LT(differing, kSize.x * kSize.y / 20) << "more than the edges changed";
    // The glow itself is there: above the glowing item it lights the black.
    const std::uint8_t* above = PixelAt(multi, cam, {0.5f, 0.95f, -0.7f});
    EXPECT_GT(above[0], 10);
}

// A frame that draws only its clear colour needs no program at all, and its
// glow is the colour plus its part above the threshold, as the glow passes
// give it where a frame does draw something.
TEST_F(GlesRendererTest, AFrameOfOnlyItsClearColourBuildsNoProgramAndGlowsLikeTheGlowPasses) {
    RenderSettings s;
    s.glow.enabled = true;
    s.glow.threshold = 0.6f;
    s.glow.intensity = 1.5f;
    Camera cam = Front(kSize);
    cam.clearColor = {0.8f, 0.5f, 0.7f, 1};
    const Image empty = Draw(cam, DrawList{}, s);
    EXPECT_EQ(renderer->ProgramCount(), 0);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 0u);
    // 0.8 + 1.5 * 0.2 clips at 1; 0.5 stays; 0.7 + 1.5 * 0.1 = 0.85.
    const std::uint8_t* colour = empty.AtScreen(kSize.x / 2, kSize.y / 2);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 128);
    EXPECT_NEAR(colour[2], 217, 1);

    // One small item in a corner: the rest of the screen goes through the
    // passes and comes out the same colour.
    const Mesh cube = Cube();
    const Material black = Flat({0, 0, 0, 1});
    DrawList corner;
    corner.Add(cube, black, At({-1.3f, -2.3f, 0}, 0.1f));
    const Image drawn = Draw(cam, corner, s);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 1u);
    EXPECT_LE(PixelDistance(drawn.AtScreen(kSize.x / 2, kSize.y / 2), colour), 2);
    EXPECT_LE(PixelDistance(drawn.AtScreen(kSize.x - 4, 4), colour), 2);
}

// Prepare builds what frames of the given settings draw with, once; the
// frames then build nothing more, and a feature the settings do not use is
// left for the frame that uses it.
TEST_F(GlesRendererTest, PrepareBuildsTheProgramsOfTheSettingsSoTheirFramesBuildNone) {
    RenderSettings s;
    s.shadows.enabled = true;
    s.glow.enabled = true;
    renderer->Prepare(s);
    const int prepared = renderer->ProgramCount();
    // The main shader with shadows, the shadow map's, and the glow's three.
    EXPECT_EQ(prepared, 5);
    renderer->Prepare(s);
    EXPECT_EQ(renderer->ProgramCount(), prepared);

    const Mesh cube = Cube();
    const Material white = Flat({1, 1, 1, 1}, ShaderKind::Lit);
    DrawList list;
    list.Add(cube, white, At({0, -1, 0}, 2.0f));
    list.Add(cube, white, At({0, 0.5f, 0}, 0.5f));
    (void)Draw(Front(kSize), list, s);
    EXPECT_EQ(renderer->FrameStats().shadowPasses, 1u);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 1u);
    EXPECT_EQ(renderer->ProgramCount(), prepared);

    s.fog.enabled = true;
    (void)Draw(Front(kSize), list, s);
    EXPECT_EQ(renderer->ProgramCount(), prepared + 1);
}

// In a multisampled window a slanted edge comes out smooth with the glow on:
// the glowing scene is drawn with the window's samples and resolved before the
// glow passes read it. (Without the glow the window's own samples smooth it;
// some software contexts report samples for the window but do not use them,
// which this test does not rely on.)
TEST_F(GlesRendererTest, TheGlowKeepsTheWindowsSmoothEdges) {
    Reopen(kSize, 4);
    if (platform->Multisamples() == 0) {
        GTEST_SKIP() << "the GL context offers no multisampling here";
    }
    const Mesh cube = Cube();
    const Material white = Flat({1, 1, 1, 1});
    DrawList list;
    list.Add(cube, white, glm::rotate(At({0, 0, 0}, 1.2f), glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    const Camera cam = Front(kSize);
    // Pixels part covered by the cube: neither the black ground nor full white.
    const auto blended = [](const Image& image) {
        int count = 0;
        for (int i = 0; i < image.width * image.height; ++i) {
            const std::uint8_t v = image.pixels[static_cast<size_t>(i * image.channels)];
            count += (v > 30 && v < 225) ? 1 : 0;
        }
        return count;
    };
    RenderSettings s;
    const Image plain = Draw(cam, list, s);
    s.glow.enabled = true;
    const Image glowing = Draw(cam, list, s);
    SaveForReview("smooth-edge-glow", glowing);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 1u);
    EXPECT_GT(blended(glowing), 100) << "the glowing frame's edge is stair-stepped";
    EXPECT_GE(blended(glowing), blended(plain) / 2) << "the glow pass lost the smooth edge";
}

// A frame drawn through an image effect (the biomes' colour grades) is drawn
// into a picture first: it keeps the screen's glow and smooth edges there.
TEST_F(GlesRendererTest, AFrameThroughAnImageEffectGlowsAndStaysSmoothAsOnTheScreen) {
    Reopen(kSize, 4);
    const Mesh cube = Cube();
    Material glowing = Flat({0, 0, 0, 1});
    glowing.SetColor(ShaderProperty::EmissionColor, {1, 1, 1, 1});
    const Material white = Flat({1, 1, 1, 1});
    DrawList list;
    list.Add(cube, glowing, At({0, 0, 0}, 0.6f));
    list.Add(cube, white,
             glm::rotate(At({0, 1.2f, 0}, 0.8f), glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    const Camera cam = Front(kSize);
    RenderSettings s;
    s.glow.enabled = true;
    // An effect that leaves the picture as it is: white times the picture, nothing added.
    const Material identity = Flat({1, 1, 1, 1});
    ImageEffectPass pass;
    auto throughEffect = [&] {
        renderer->BeginFrame(platform->DrawableSize());
        pass.Render(*renderer, cam, list, s, &identity, platform->DrawableSize());
        renderer->EndFrame();
        return renderer->CaptureScreen();
    };
    const Image direct = Draw(cam, list, s);
    const Image effected = throughEffect();
    SaveForReview("image-effect-glow", effected);
    EXPECT_EQ(renderer->FrameStats().glowPasses, 1u) << "the picture was drawn without its glow";
    const glm::vec3 beside{0.42f, 0, -0.3f};
    EXPECT_GT(PixelAt(effected, cam, beside)[0], 20);
    int differing = 0;
    for (int i = 0; i < effected.width * effected.height; ++i) {
        differing += PixelDistance(&effected.pixels[static_cast<std::size_t>(i * effected.channels)],
                                   &direct.pixels[static_cast<std::size_t>(i * direct.channels)]) > 2
                         ? 1
                         : 0;
    }
    EXPECT_EQ(differing, 0) << "the effect's picture differs from the screen's frame";
    if (platform->Multisamples() > 0) {
        s.glow.enabled = false;
        const Image plain = throughEffect();
        int blended = 0;
        for (int i = 0; i < plain.width * plain.height; ++i) {
            const std::uint8_t v = plain.pixels[static_cast<std::size_t>(i * plain.channels)];
            blended += (v > 30 && v < 225) ? 1 : 0;
        }
        EXPECT_GT(blended, 100) << "the picture's edges are stair-stepped";
    }
}

TEST_F(GlesRendererTest, FogFadesDistantItemsToTheFogColour) {
    const Mesh cube = Cube();
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(cube, red, At({0, 0, 0}));
    RenderSettings s;
    s.fog.enabled = true;
    s.fog.mode = FogMode::Linear;
    s.fog.color = {0, 0, 1};
    s.fog.start = 0.0f;
    s.fog.end = 11.0f; // the cube's front face is 5.5 away: half fogged
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list, s);
    const std::uint8_t* p = PixelAt(img, cam, {0, 0, 0});
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_NEAR(p[2], 128, 3);
}

TEST_F(GlesRendererTest, TheSkyIsAGradientFromHorizonToTop) {
    Material sky(ShaderKind::Skybox);
    sky.SetColor(ShaderProperty::Color, {0, 0, 1, 1});
    sky.SetColor(ShaderProperty::Color2, {1, 1, 1, 1});
    sky.SetColor(ShaderProperty::Color3, {0, 1, 0, 1});
    RenderSettings s;
    s.skybox = &sky;
    Camera cam = Front(kSize);
    cam.clear = ClearMode::Skybox;
    const Image img = Draw(cam, DrawList{}, s);
    const std::uint8_t* middle = img.AtScreen(kSize.x / 2, kSize.y / 2);
    const std::uint8_t* top = img.AtScreen(kSize.x / 2, kSize.y - 1);
    const std::uint8_t* bottom = img.AtScreen(kSize.x / 2, 0);
    EXPECT_GT(middle[0], 250); // horizon white
    EXPECT_LT(top[0], middle[0]);
    EXPECT_GT(top[2], 250); // toward blue
    EXPECT_LT(bottom[0], middle[0]);
    EXPECT_GT(bottom[1], 250); // toward green
    // Without a sky material the camera clears to its colour.
    s.skybox = nullptr;
    cam.clearColor = {1, 0, 0, 1};
    EXPECT_EQ(Draw(cam, DrawList{}, s).AtScreen(5, 5)[0], 255);
}

TEST_F(GlesRendererTest, ACameraDrawsIntoARenderTextureThatMaterialsThenShow) {
    const Mesh cube = Cube();
    const Material red = Flat({1, 0, 0, 1});
    RenderTexture target(64, 64, 16);
    DrawList scene;
    scene.Add(cube, red, glm::mat4(1.0f), 7);
    Camera rtCam = Front({64, 64});
    rtCam.target = &target;
    rtCam.cullingMask = LayerBit(7);
    rtCam.clearColor = {0, 0, 1, 1};

    // The screen shows a quad with the render texture on it.
    Art::MeshBuilder b;
    b.AddQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {});
    const Mesh quad = b.Build("screen quad");
    Material shown(ShaderKind::Unlit);
    shown.SetMainTexture(std::shared_ptr<const Texture>(&target, [](const Texture*) {}));
    DrawList screen;
    screen.Add(quad, shown, glm::mat4(1.0f));
    Camera screenCam = Front(kSize);
    screenCam.cullingMask = LayerBit(0);

    renderer->BeginFrame(platform->DrawableSize());
    renderer->Render(rtCam, scene, RenderSettings{});
    renderer->Render(screenCam, screen, RenderSettings{});
    renderer->EndFrame();
    const Image inTexture = renderer->ReadPixels(target);
    ASSERT_EQ(inTexture.channels, 4);
    EXPECT_EQ(inTexture.At(32, 32)[0], 255);
    EXPECT_EQ(inTexture.At(1, 1)[2], 255);
    const Image onScreen = renderer->CaptureScreen();
    const std::uint8_t* centre = PixelAt(onScreen, screenCam, {0, 0, 0});
    const std::uint8_t* edge = PixelAt(onScreen, screenCam, {0.95f, 0.95f, 0});
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(edge[2], 200);
    EXPECT_EQ(renderer->FrameStats().cameras, 2u);
}

TEST_F(GlesRendererTest, TransparentItemsBlendOverWhatIsBehind) {
    const Mesh cube = Cube();
    Material glass = Flat({1, 1, 1, 0.5f});
    glass.SetBlend(BlendMode::Transparent);
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(cube, glass, At({0, 0, -1}, 0.5f));
    list.Add(cube, red, At({0, 0, 1}));
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list);
    const std::uint8_t* p = PixelAt(img, cam, {0, 0, -1});
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[1], 128, 2);
}

TEST_F(GlesRendererTest, TintColoursOneItemAndItStillBatchesWithTheOthers) {
    const Mesh cube = Cube();
    const Material white = Flat({1, 1, 1, 1});
    DrawList list;
    list.Add(cube, white, At({-1, 0, 0}, 0.8f));
    list.Add(cube, white, At({1, 0, 0}, 0.8f)).tint = {0, 1, 0, 1};
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list);
    EXPECT_EQ(renderer->FrameStats().drawCalls, 1u);
    EXPECT_EQ(PixelAt(img, cam, {-1, 0, 0})[0], 255);
    EXPECT_EQ(PixelAt(img, cam, {1, 0, 0})[0], 0);
    EXPECT_EQ(PixelAt(img, cam, {1, 0, 0})[1], 255);
}

TEST_F(GlesRendererTest, LineRendererDrawsARibbonAlongItsPoints) {
    LineRenderer line;
    line.positions = {{-2, 0, 0}, {0, 0, 0}, {2, 0.5f, 0}};
    line.startWidth = line.endWidth = 0.2f;
    line.startColor = line.endColor = {1, 1, 0, 1};
    DrawList list;
    list.AddLine(line);
    const Camera cam = Front(kSize);
    const Image img = Draw(cam, list);
    EXPECT_EQ(PixelAt(img, cam, {-1, 0, 0})[0], 255);
    EXPECT_EQ(PixelAt(img, cam, {1, 0.25f, 0})[1], 255);
    EXPECT_EQ(PixelAt(img, cam, {0, 1, 0})[0], 0);
}

TEST_F(GlesRendererTest, ViewportsSplitTheScreenBetweenCameras) {
    Camera left = Front(kSize), right = Front(kSize);
    left.viewport = {0, 0, 0.5f, 1};
    left.clearColor = {1, 0, 0, 1};
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.clearColor = {0, 1, 0, 1};
    renderer->BeginFrame(platform->DrawableSize());
    renderer->Render(left, DrawList{}, RenderSettings{});
    renderer->Render(right, DrawList{}, RenderSettings{});
    renderer->EndFrame();
    const Image img = renderer->CaptureScreen();
    EXPECT_EQ(img.AtScreen(10, 10)[0], 255);
    EXPECT_EQ(img.AtScreen(kSize.x - 10, 10)[1], 255);
    EXPECT_EQ(img.AtScreen(kSize.x - 10, 10)[0], 0);
}

TEST_F(GlesRendererTest, ChangedMeshesAndTexturesAreUploadedAgain) {
    Mesh cube = Cube();
    auto texture = std::make_shared<Texture>(1, 1, Rgba8{255, 0, 0, 255});
    Material m(ShaderKind::Unlit);
    m.SetMainTexture(texture);
    DrawList list;
    list.Add(cube, m, glm::mat4(1.0f));
    const Camera cam = Front(kSize);
    EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0, 0, 0})[0], 255);
    texture->SetPixel(0, 0, {0, 0, 255, 255});
    EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0, 0, 0})[2], 255);
    cube.SetColors(std::vector<glm::vec4>(cube.VertexCount(), glm::vec4(0, 0, 0.5f, 1)));
    EXPECT_NEAR(PixelAt(Draw(cam, list), cam, {0, 0, 0})[2], 128, 1);
}

TEST_F(GlesRendererTest, ResourcesDrawnByAnEarlierRendererWorkWithTheNextOne) {
    const Mesh cube = Cube();
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(cube, red, glm::mat4(1.0f));
    const Camera cam = Front(kSize);
    EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0, 0, 0})[0], 255);
    renderer.reset();
    renderer = std::make_unique<GlesRenderer>();
    EXPECT_EQ(PixelAt(Draw(cam, list), cam, {0, 0, 0})[0], 255);
}

TEST_F(GlesRendererTest, AnInvalidMeshIsRefusedWithItsProblem) {
    Mesh broken("broken");
    broken.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    broken.SetIndices({0, 1, 5});
    const Material red = Flat({1, 0, 0, 1});
    DrawList list;
    list.Add(broken, red, glm::mat4(1.0f));
    renderer->BeginFrame(platform->DrawableSize());
    try {
        renderer->Render(Front(kSize), list, RenderSettings{});
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos);
    }
}

} // namespace
} // namespace Tolvane::Engine::Render::Testing
