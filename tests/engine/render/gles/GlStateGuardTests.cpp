// The overlay renderers (UI and debug console) hand the GL context back as
// they found it: whatever the 3D renderer left bound is still bound after them.

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlStateGuard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "engine/ui/console/DebugConsole.h"
#include "engine/ui/gles/ImGuiRendererGles.h"
#include "engine/ui/gles/UIRendererGles.h"
#include "tests/render/OffscreenSupport.h"

#include <functional>
#include <imgui.h>
#include <ostream>

namespace Tolvane::Engine::Render {

// Readable failures: every field by name.
void PrintTo(const GlState& s, std::ostream* out) {
    *out << "{program " << s.program << ", vao " << s.vertexArray << ", array " << s.arrayBuffer
         << ", element " << s.elementArrayBuffer << ", active unit " << (s.activeTexture - GL_TEXTURE0)
         << ", tex0 " << s.texture2dUnit0 << ", tex(active) " << s.texture2dActiveUnit << ", blend "
         << int(s.blend) << " func " << s.blendSrcRgb << "/" << s.blendDstRgb << "/" << s.blendSrcAlpha << "/"
         << s.blendDstAlpha << " eq " << s.blendEquationRgb << "/" << s.blendEquationAlpha << ", viewport "
         << s.viewport[0] << "," << s.viewport[1] << "," << s.viewport[2] << "," << s.viewport[3]
         << ", scissor " << int(s.scissorTest) << " " << s.scissorBox[0] << "," << s.scissorBox[1] << ","
         << s.scissorBox[2] << "," << s.scissorBox[3] << ", depth " << int(s.depthTest) << " mask "
         << int(s.depthMask) << ", cull " << int(s.cullFace) << ", unpack " << s.unpackAlignment << "}";
}

namespace Testing {
namespace {

// The program just has to link, so that there is a real, non-zero program to leave bound; the
// fixture itself draws nothing with it.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
const char* const kFragment = R"(#version 300 es
precision mediump float;
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// A context left the way no overlay would leave it: an own program, vertex
// array with its element buffer, a separate array buffer, textures on units 0
// and 2 with unit 2 active, subtractive blending, a small viewport and an
// enabled scissor box, depth testing without depth writes, culling, and a
// two-byte unpack alignment.
class GlStateGuardTest : public OffscreenTest {
protected:
    // The base set-up runs first because the GL calls after it need a current context.
    void SetUp() override {
        OffscreenTest::SetUp();
        m_program = LinkProgram(kVertex, kFragment, "guard-test");
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(2, m_buffers);
        glGenTextures(2, m_textures);
    }
    void TearDown() override {
        // Resetting the state comes before deleting, so the objects are no longer in use: GL
        // merely marks a program for deletion while it is still current. The base tear-down goes
        // last, since the deletes need the context.
        ApplyGlState(GlState{});
        glDeleteTextures(2, m_textures);
        glDeleteBuffers(2, m_buffers);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteProgram(m_program);
        OffscreenTest::TearDown();
    }

    // Sets the state with plain GL calls and returns the same state written out by hand. It does
    // not use CaptureGlState, so the result can check the capture itself. The two halves must stay
    // in step: a value changed in the GL calls has to be changed in the struct too.
    GlState LeaveOddState() {
        glUseProgram(m_program);
        // The vertex array must be bound before the element buffer, because GL stores the element
        // buffer binding in the vertex array. The array buffer binding is context state and is not
        // stored there.
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[0]);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_textures[0]);
        // glBindTexture acts on the active unit, so unit 0 gets its texture first and unit 2 stays
        // active at the end.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, m_textures[1]);
        glEnable(GL_BLEND);
        // Colour and alpha get different factors, and different equations below, so a restore that
        // used the non-separate calls would be noticed.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_DST_ALPHA);
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        glViewport(3, 4, 50, 60);
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 2, 30, 40);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);

        GlState s;
        s.program = static_cast<GLint>(m_program);
        s.vertexArray = static_cast<GLint>(m_vao);
        s.elementArrayBuffer = static_cast<GLint>(m_buffers[0]);
        s.arrayBuffer = static_cast<GLint>(m_buffers[1]);
        s.activeTexture = GL_TEXTURE2;
        s.texture2dUnit0 = static_cast<GLint>(m_textures[0]);
        // The active unit is 2, so this is the second texture, distinct from the one on unit 0;
        // mixing up the units shows as a mismatch.
        s.texture2dActiveUnit = static_cast<GLint>(m_textures[1]);
        s.blend = GL_TRUE;
        s.blendSrcRgb = GL_ONE;
        s.blendDstRgb = GL_ONE;
        s.blendSrcAlpha = GL_ZERO;
        s.blendDstAlpha = GL_DST_ALPHA;
        s.blendEquationRgb = GL_FUNC_REVERSE_SUBTRACT;
        s.blendEquationAlpha = GL_FUNC_ADD;
        s.viewport = {3, 4, 50, 60};
        s.scissorTest = GL_TRUE;
        s.scissorBox = {1, 2, 30, 40};
        s.depthTest = GL_TRUE;
        s.depthMask = GL_FALSE;
        s.cullFace = GL_TRUE;
        s.unpackAlignment = 2;
        return s;
    }

    // Zero is no object's name in GL, and the delete calls ignore it, so TearDown can run even
    // when SetUp stopped before making them.
    GLuint m_program = 0;
    GLuint m_vao = 0;
    GLuint m_buffers[2] = {};
    GLuint m_textures[2] = {};
};

// A UI with everything the renderer sets up state for: a textured sprite, a
// plain box and a masked child (scissor).
struct UiScene {
    UiScene() {
        system = &UI::UISystem::Install(scene, {540, 960});
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<UI::Canvas>();
        SceneObject& panel = UI::Build::Child(canvasObject, "panel");
        UI::Build::Place(panel, {0, 0}, {0, 0}, {0, 0}, {40, 40}, {300, 200});
        UI::Build::AddImage(panel, UI::Art::RoundedPanel({{90, 160, 60, 255}, {20, 30, 20, 255}}, "panel"));
        SceneObject& mask = UI::Build::Child(canvasObject, "mask");
        UI::Build::Place(mask, {0, 0}, {0, 0}, {0, 0}, {100, 400}, {100, 100});
        mask.AddComponent<UI::RectMask>();
        SceneObject& inside = UI::Build::Child(mask, "inside");
        // The child is given 300 by 300 inside a mask of 100 by 100, so the mask has something to
        // cut off.
        UI::Build::Place(inside, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
        UI::Build::AddImage(inside, nullptr, {1, 0, 0, 1}, UI::Image::Type::Simple);
        // The screen size has to be set before the layout is computed from it. At 180 by 320 it is
        // exactly a third of the 540 by 960 passed to Install.
        system->SetScreenSize({180, 320});
        system->UpdateLayout();
    }
    // The system pointer below is obtained by installing into this scene, so the scene has to stay
    // alive while it is used.
    Scene scene;
    UI::UISystem* system = nullptr;
};

TEST_F(GlStateGuardTest, TheGuardReadsTheStateAndPutsItBack) {
    const GlState odd = LeaveOddState();
    EXPECT_EQ(CaptureGlState(), odd) << "the capture reads what was set";
    {
        const GlStateGuard guard;
        // Overwrites the odd state inside the guard's scope; the guard's destructor at the closing
        // brace then has real work to do.
        ApplyGlState(GlState{});
        // Without this check the last comparison would also succeed if ApplyGlState had changed
        // nothing.
        ASSERT_NE(CaptureGlState(), odd);
    }
    EXPECT_EQ(CaptureGlState(), odd);
}

TEST_F(GlStateGuardTest, EveryOverlayDrawLeavesTheStateAsItFoundIt) {
    UiScene ui;
    UI::DebugConsole console;
    console.SetEnabled(true);
    console.SetOpen(true);
    // Both start empty and are made inside the cases, because constructing a renderer also touches
    // GL state and is checked like a draw.
    std::unique_ptr<UI::Gles::UIRenderer> uiRenderer;
    std::unique_ptr<UI::Gles::ImGuiRenderer> consoleRenderer;
    // ImGui keeps its current context in a global. The console's context is made current for the
    // cases, and the previous one is remembered so it can be put back.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(console.Context());

    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"making the UI renderer", [&] { uiRenderer = std::make_unique<UI::Gles::UIRenderer>(); }},
        {"a UI draw",
         [&] {
             uiRenderer->Render(ui.system->BuildDrawList(), {180, 320});
             // Guards against a draw that leaves the state alone simply because it did nothing.
             EXPECT_GE(uiRenderer->LastDrawCalls(), 2u) << "the UI did draw";
         }},
        {"an empty UI draw",
         [&] {
             // With nothing to draw, the renderer still has to hand back the state unchanged.
             uiRenderer->Render(UI::UIDrawList{}, {180, 320});
         }},
        {"making the console renderer",
         [&] { consoleRenderer = std::make_unique<UI::Gles::ImGuiRenderer>(); }},
        {"a console draw",
         [&] {
             UI::DebugConsole::FrameInput input;
             input.screenSize = {180, 320};
             // The frame has to run before DrawData is read, as it produces the lists that are
             // drawn.
             console.Frame(input);
             // Inside a lambda a failed ASSERT returns from the lambda alone, which skips the
             // render below; the loop still goes on to its comparisons.
             ASSERT_NE(console.DrawData(), nullptr);
             EXPECT_GT(console.DrawData()->CmdListsCount, 0) << "the console did draw";
             consoleRenderer->Render(console.DrawData());
         }},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so state leaked by one draw is reported under its own name and
        // does not carry over into the next.
        const GlState before = LeaveOddState();
        c.draw();
        // Reading the error also clears it, so an error raised in one case is not blamed on the
        // following one.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        EXPECT_EQ(CaptureGlState(), before) << c.name;
    }
    // The console renderer is destroyed while the console's ImGui context is still current, before
    // the previous one returns. The UI renderer goes at the end of the test body, which is still
    // ahead of TearDown and so within the life of the GL context.
    consoleRenderer.reset();
    ImGui::SetCurrentContext(previous);
}

} // namespace
} // namespace Testing
} // namespace Tolvane::Engine::Render
