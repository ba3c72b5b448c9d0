/*
 * Checks what the UI system hands to the renderer: vertices, indices and the commands that group
 * them by drawing state. A test builds a small tree of images on a 540 × 960 screen, calls
 * BuildDrawList and reads back positions, colours, clip rectangles and shader values. The canvas
 * scale is 0.5, so sizes given in canvas units come out halved in pixels. Changes made after one
 * build are looked at through another call to BuildDrawList.
 */
#include "engine/ui/art/UiSpriteArt.h"
#include "tests/engine/ui/UiFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Tolvane::Engine::UI::Testing {
namespace {

class DrawListTest : public UiFixture {
protected:
    DrawListTest() : UiFixture({540, 960}) {}

    // Anchors and pivot are all at the lower-left corner, so the position is the distance from the
    // parent's lower-left corner. Without a sprite the image is one plain quad; a sprite with
    // borders is cut into nine.
    Image& Box(const std::string& name, Vector2 position, Vector2 size, SpritePtr sprite = nullptr,
               SceneObject* parent = nullptr) {
        SceneObject& o = Element(name, parent);
        Build::Place(o, {0, 0}, {0, 0}, {0, 0}, position, size);
        return Build::AddImage(o, std::move(sprite), Color::White(), Image::Type::Sliced);
    }
    // Screen bounds of the quads of one command.
    static Rect Bounds(const UIDrawList& list, const UIDrawCommand& command) {
        // The limits start inside out so that the first vertex replaces them. A command without
        // indices would return them unchanged, as a meaningless rectangle.
        Vector2 min(1e9f);
        Vector2 max(-1e9f);
        for (std::uint32_t i = 0; i < command.indexCount; ++i) {
            const Vector2 p = list.Vertices()[list.Indices()[command.firstIndex + i]].position;
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        return Rect::MinMax(min, max);
    }
};

TEST_F(DrawListTest, ElementsDrawInHierarchyOrderAndShareRunsWhenTheyCan) {
    const SpritePtr panel = Art::RoundedPanel({}, "panel");
    Box("a", {0, 0}, {100, 100});
    Box("b", {0, 0}, {100, 100});        // plain colour like a: same run
    Box("c", {0, 0}, {300, 300}, panel); // a texture: a new run
    Box("d", {0, 0}, {300, 300}, panel); // the same texture: same run
    // Plain colour after a textured run would need a third command, so the count of two shows that
    // the inactive image was left out.
    Image& hidden = Box("e", {0, 0}, {100, 100});
    hidden.GetObject().SetActive(false);
    const UIDrawList& list = system->BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].state.texture, nullptr);
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].state.texture, panel->Texture().get());
    // Two sliced images of nine quads, each quad being two triangles or six indices.
    EXPECT_EQ(list.Commands()[1].indexCount, 2u * 9u * 6u);
}

TEST_F(DrawListTest, SlicedCornersKeepTheirSizeWhileTheMiddleStretches) {
    const SpritePtr panel = Art::RoundedPanel({}, "panel"); // 10 × 10 art pixels, 4-pixel borders
    ASSERT_EQ(panel->Border(), Vector4(4, 4, 4, 4));
    Box("wide", {0, 0}, {600, 200}, panel);
    const UIDrawList& list = system->BuildDrawList();
    ASSERT_EQ(list.QuadCount(), 9u);
    // The lower-left corner quad: 4 art pixels × 6 units × 0.5 pixels per unit = 12 pixels.
    const auto& v = list.Vertices();
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 12.0f, 1e-3);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, 12.0f, 1e-3);
    // The border covers 4 of the sprite's 10 pixels, whatever size the corner has on screen.
    EXPECT_NEAR(v[2].uv.x, 0.4f, 1e-5);
    // A rectangle smaller than its two corners shrinks them to fit.
    Box("tiny", {0, 0}, {20, 200}, panel);
    const UIDrawList& again = system->BuildDrawList();
    // The box is 10 pixels wide while its two corners want 24, so they shrink and leave nothing
    // between them: three rows of two quads.
    ASSERT_EQ(again.QuadCount(), 9u + 6u); // the empty middle column is left out
    float minX = 1e9f;
    float maxX = -1e9f;
    // The first 36 vertices are the nine quads of "wide", so measuring starts with those of
    // "tiny".
    for (std::size_t i = 36; i < again.Vertices().size(); ++i) {
        minX = std::min(minX, again.Vertices()[i].position.x);
        maxX = std::max(maxX, again.Vertices()[i].position.x);
    }
    EXPECT_NEAR(maxX - minX, 10.0f, 1e-3);
}

TEST_F(DrawListTest, ColourTintGroupAlphaAndShadowReachTheVertices) {
    Image& image = Box("box", {0, 0}, {100, 100});
    image.SetColor({1, 0.5f, 0, 1});
    image.SetTint({1, 1, 1, 0.5f});
    auto& group = image.GetObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    auto& shadow = image.GetObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({4, -4});
    shadow.SetEffectColor({0, 0, 0, 1});
    const UIDrawList& list = system->BuildDrawList();
    ASSERT_EQ(list.QuadCount(), 2u);
    // The shadow's quad comes first so that the image is drawn over it.
    const auto& shadowVertex = list.Vertices()[0];
    const auto& vertex = list.Vertices()[4];
    // Colour, tint and group alpha multiply. Green is 0.5 × 255, rounded up to 128, and alpha is
    // 0.5 × 0.5 × 255 = 63.75, rounded to 64. The shadow keeps its own black but takes the same
    // alpha.
    EXPECT_EQ(vertex.color, (Render::Rgba8{255, 128, 0, 64}));
    EXPECT_EQ(shadowVertex.color, (Render::Rgba8{0, 0, 0, 64}));
    EXPECT_NEAR(shadowVertex.position.x - vertex.position.x, 2.0f, 1e-3); // 4 units at half scale
    // A fully transparent group drops its quads, the shadow's included, instead of drawing them
    // invisibly.
    group.SetAlpha(0.0f);
    EXPECT_EQ(system->BuildDrawList().QuadCount(), 0u);
}

TEST_F(DrawListTest, MasksClipTheirDescendants) {
    SceneObject& viewport = Element("viewport");
    Build::Place(viewport, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    viewport.AddComponent<RectMask>();
    Box("inside", {0, 0}, {800, 800}, nullptr, &viewport);
    Box("outside", {0, 0}, {50, 50});
    const UIDrawList& list = system->BuildDrawList();
    // Both boxes are plain colour and could share a run, but one is clipped and the other isn't,
    // so the state differs.
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_TRUE(list.Commands()[0].state.clip);
    // The viewport's 100 and 200 units in pixels. The larger box inside doesn't widen it.
    EXPECT_EQ(list.Commands()[0].state.clipRect, Rect(50, 50, 100, 100));
    EXPECT_FALSE(list.Commands()[1].state.clip);
}

TEST_F(DrawListTest, CircleHoleTravelsAsScreenPixels) {
    Image& cover = Box("cover", {0, 0}, {1080, 1920});
    cover.SetMaterial(UIMaterial::CircleHole(0.25f));
    cover.MaterialInstance().SetVector(UIMaterial::kCircleOffset, {0.1f, -0.2f, 0, 0});
    const UIDrawList& list = system->BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 1u);
    // The shader gets pixels rather than fractions: x and y of params hold the centre, here (324,
    // 288), and z the radius, here 240.
    const UIDrawState& state = list.Commands()[0].state;
    EXPECT_EQ(state.shader, UIShader::CircleHole);
    // Centre: the screen's centre moved by a tenth of the width and a fifth of the height.
    EXPECT_NEAR(state.params.x, 270 + 54, 1e-2);
    EXPECT_NEAR(state.params.y, 480 - 192, 1e-2);
    EXPECT_NEAR(state.params.z, 0.25f * 960, 1e-2); // a quarter of the screen height
}

TEST_F(DrawListTest, FilledImagesCutTheirQuad) {
    Image& bar = Box("bar", {0, 0}, {200, 20});
    bar.SetType(Image::Type::Filled);
    bar.SetFillAmount(0.25f);
    const UIDrawList& list = system->BuildDrawList();
    const Rect r = Bounds(list, list.Commands()[0]);
    EXPECT_NEAR(r.width, 25.0f, 1e-3); // a quarter of 100 pixels
    bar.SetFillMethod(Image::FillMethod::Radial360);
    bar.SetFillAmount(0.5f);
    // Half a turn can't be cut from the rectangle as a single quad, so it takes more than six
    // indices.
    EXPECT_GT(system->BuildDrawList().Indices().size(), 6u);
    bar.SetFillAmount(0.0f);
    // An empty fill emits no geometry at all, not a quad of zero width.
    EXPECT_EQ(system->BuildDrawList().Indices().size(), 0u);
}

TEST_F(DrawListTest, NestedCanvasSwitchesItsSubtreeOff) {
    SceneObject& preview = Element("preview");
    Build::Fill(preview);
    Canvas& nested = preview.AddComponent<Canvas>();
    Box("picture", {0, 0}, {100, 100}, nullptr, &preview);
    EXPECT_EQ(system->BuildDrawList().QuadCount(), 1u);
    // Disabling the Canvas component is enough to hide the picture below it, although the objects
    // themselves stay active.
    nested.SetEnabled(false);
    EXPECT_EQ(system->BuildDrawList().QuadCount(), 0u);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
