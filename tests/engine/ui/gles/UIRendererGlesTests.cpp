#include "engine/ui/art/UiSpriteArt.h"
#include "engine/ui/console/DebugConsole.h"
#include "engine/ui/gles/ImGuiRendererGles.h"
#include "engine/ui/gles/UIRendererGles.h"
#include "tests/engine/ui/UiFixture.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <imgui.h>
#include <vector>

namespace Tolvane::Engine::UI::Testing {
namespace {

// A hidden window with a GL ES 3 context on Mesa's software renderer, made
// once and kept to the end of the process: unloading the driver would turn
// its own bookkeeping into leak reports under the sanitizers.
class GlContext {
public:
    static bool Ready() {
        static const bool ready = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                return false;
            }
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_Window* window =
                SDL_CreateWindow("ui", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            return window != nullptr && SDL_GL_CreateContext(window) != nullptr;
        }();
        return ready;
    }
};

struct Pixel {
    int r, g, b;
};

class UIRendererTest : public UiFixture {
protected:
    UIRendererTest() : UiFixture({540, 960}) {}
    void SetUp() override {
        if (!GlContext::Ready()) {
            GTEST_SKIP() << "no GL ES 3 context (offscreen SDL)";
        }
        renderer = std::make_unique<Gles::UIRenderer>();
    }
    void Draw(Color clear = {0, 0, 0, 1}) {
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render(system->BuildDrawList(), {540, 960});
        pixels.assign(540 * 960 * 4, 0);
        glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Screen pixel, origin bottom-left (glReadPixels reads rows bottom first).
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Image& Box(Vector2 position, Vector2 size, Color color, SceneObject* parent = nullptr) {
        SceneObject& o = Element("box", parent);
        Build::Place(o, {0, 0}, {0, 0}, {0, 0}, position, size);
        return Build::AddImage(o, nullptr, color, Image::Type::Simple);
    }

    std::unique_ptr<Gles::UIRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UIRendererTest, BoxesBlendInOrderAndMasksClip) {
    Box({100, 100}, {200, 200}, {1, 0, 0, 1});    // 50..150 px
    Box({200, 200}, {200, 200}, {0, 0, 1, 0.5f}); // 100..200 px, half over the red
    SceneObject& viewport = Element("viewport");
    Build::Place(viewport, {0, 0}, {0, 0}, {0, 0}, {600, 600}, {100, 100}); // 300..350 px
    viewport.AddComponent<RectMask>();
    Box({0, 0}, {400, 400}, {0, 1, 0, 1}, &viewport);
    Draw();
    const Pixel red = At(60, 60);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.b, 0);
    const Pixel mixed = At(120, 120);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(At(325, 325).g, 255);
    EXPECT_EQ(At(360, 360).g, 0); // drawn there, but outside the mask
    EXPECT_EQ(renderer->LastDrawCalls(), 2u);
}

TEST_F(UIRendererTest, TextIsDrawnTexelForPixel) {
    SceneObject& label = Element("label");
    Build::Place(label, {0, 0}, {0, 0}, {0, 0}, {100.3f, 300.7f}, {400, 200});
    Build::AddText(label, "H", 96, TextAnchor::MiddleCenter);
    Draw();
    // Every screen pixel under the glyph's quad shows the glyph's own coverage:
    // white text over black makes red equal to the atlas alpha.
    const UIDrawList& list = system->DrawList();
    ASSERT_EQ(list.QuadCount(), 1u);
    const auto& v0 = list.Vertices()[0];
    const auto& v2 = list.Vertices()[2];
    const Render::Texture* page = system->Atlas().PageTexture(0);
    const int x0 = static_cast<int>(v0.position.x);
    const int y0 = static_cast<int>(v0.position.y);
    const int w = static_cast<int>(v2.position.x - v0.position.x);
    const int h = static_cast<int>(v2.position.y - v0.position.y);
    const int u0 = static_cast<int>(std::lround(v0.uv.x * static_cast<float>(page->Width())));
    const int t0 = static_cast<int>(std::lround(v0.uv.y * static_cast<float>(page->Height())));
    int inked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int coverage = page->GetPixel(u0 + x, t0 + y).a;
            EXPECT_NEAR(At(x0 + x, y0 + y).r, coverage, 1) << x << "," << y;
            inked += coverage > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
}

TEST_F(UIRendererTest, PixelArtSpritesStayBlocky) {
    SceneObject& o = Element("panel");
    Build::Place(o, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 600}); // 300 px
    Build::AddImage(o, Art::RoundedPanel({{200, 200, 200, 255}, {0, 0, 0, 255}}, "panel"), Color::White(),
                    Image::Type::Sliced);
    Draw({0, 0, 1, 1});
    // Art pixels are 6 units = 3 screen pixels: the outline is exactly 3 pixels deep, with hard edges.
    EXPECT_EQ(At(150, 0).r, 0);
    EXPECT_EQ(At(150, 2).r, 0);
    EXPECT_EQ(At(150, 3).r, 200);
    // The rounded corner leaves the very corner to the background.
    EXPECT_EQ(At(0, 0).b, 255);
}

TEST_F(UIRendererTest, CircleHoleShowsWhatIsBehind) {
    Image& cover = Box({0, 0}, {1080, 1920}, {0, 0, 0, 1});
    cover.SetMaterial(UIMaterial::CircleHole(0.1f)); // radius 96 px
    Draw({0, 1, 0, 1});
    EXPECT_EQ(At(270, 480).g, 255); // the centre: open
    EXPECT_EQ(At(270 + 80, 480).g, 255);
    EXPECT_EQ(At(270 + 110, 480).g, 0); // outside the radius: covered
    EXPECT_EQ(At(5, 5).g, 0);
    cover.MaterialInstance().SetFloat(UIMaterial::kCircleRadius, 0.0f);
    Draw({0, 1, 0, 1});
    EXPECT_EQ(At(270, 480).g, 0); // closed
}

TEST_F(UIRendererTest, TheConsoleDrawsThroughItsRenderer) {
    DebugConsole console;
    console.SetEnabled(true);
    console.SetOpen(true);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(console.Context());
    Gles::ImGuiRenderer imgui;
    DebugConsole::FrameInput input;
    input.screenSize = {540, 960};
    console.Frame(input);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    imgui.Render(console.DrawData());
    pixels.assign(540 * 960 * 4, 0);
    glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ImGui::SetCurrentContext(previous);
    // The console's window covers the upper half.
    const Pixel inside = At(270, 700);
    EXPECT_GT(inside.r + inside.g + inside.b, 0);
    const Pixel below = At(270, 200);
    EXPECT_EQ(below.r + below.g + below.b, 0);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
