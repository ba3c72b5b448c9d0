// What the renderer costs over hand-written GL.
//
// Frame: a level of N cubes (five block kinds) drawn by GlesRenderer from a
// draw list rebuilt every frame, as the game does, against a bare loop that
// issues the same GL calls (same shader, vertex layout, instance buffer and
// one instanced draw per kind) from arrays grouped in advance. Both finish
// the frame (glFinish) so the GPU's share is the same on both sides.
//
// Start-up: from nothing to the first frame of a level on screen, against a
// bare SDL window with a GL ES context that clears and presents once, and
// against the same first frame drawn by hand. Software GL compiles each
// shader at its first draw, which the bare window never pays.
//
// Runs under SDL_VIDEODRIVER=offscreen unless a driver is set.

#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/GlesShaders.h"
#include "game/presentation/looks/PreviewScene.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace {

using namespace Tolvane::Engine;
using namespace Tolvane::Engine::Render;
namespace Looks = Tolvane::Scripts::Presentation::Looks;

// Times the same cube level through GlesRenderer and through direct GL calls, once per frame and
// once from a cold start. Level supplies the cubes to both sides, and each cube's kind is an index
// into kKinds that also selects its material, texture and instance group. The per-frame cases
// build their window and resources before the timed loop, while the start-up cases build and
// destroy them inside it. These variables are set during static initialisation, before SDL or Mesa
// reads them; the last argument 0 keeps a value already in the environment. With Mesa's shader
// cache off, repeated start-ups cannot load shaders compiled earlier.
const bool kEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

// The order matters: Cell::kind, the materials, the textures and the instance groups all use the
// position in this array. Level takes its kinds modulo 5, so that number has to change along with
// the number of entries.
constexpr Looks::BlockArt kKinds[] = {Looks::BlockArt::Grass, Looks::BlockArt::Dirt, Looks::BlockArt::Stone,
                                      Looks::BlockArt::Sand, Looks::BlockArt::Gravel};

struct Cell {
    glm::mat4 world;
    // Index into kKinds, from 0 to 4.
    int kind;
};

// A square level, `count` cubes in layers of 8 × 8.
std::vector<Cell> Level(int count) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) {
        // Columns run fastest, then rows, then layers of 64. Cube 75 gets column 3, row 9 % 8 = 1
        // and layer 1.
        const int col = i % 8, row = (i / 8) % 8, layer = i / 64;
        // The 3.5 centres the eight columns and rows on the origin, and each layer sits one unit
        // below the last. Cube 75 lands at (-0.5, -1.5, -2.5).
        const glm::vec3 p{static_cast<float>(col) - 3.5f, -0.5f - static_cast<float>(layer),
                          static_cast<float>(row) - 3.5f};
        // Kinds are mixed rather than sorted: the first six cubes get 0, 3, 1, 4, 2, 0, so the
        // renderer has real grouping to do. For cube 75 the sum is 9 + 5 + 1 = 15, which gives
        // kind 0.
        cells.push_back({glm::translate(glm::mat4(1.0f), p), (col * 3 + row * 5 + layer) % 5});
    }
    return cells;
}

SdlPlatformOptions Window() {
    SdlPlatformOptions o;
    o.hidden = true;
    // Without this a presented frame could wait for the display's refresh, and that wait would be
    // timed.
    o.vsync = false;
    return o;
}

void BM_RendererFrame(benchmark::State& state) {
    // The window comes first because the renderer needs its GL context; being declared first, it
    // is also destroyed last.
    SdlPlatform platform(Window());
    GlesRenderer renderer;
    Looks::ArtLibrary art;
    const std::vector<Cell> cells = Level(static_cast<int>(state.range(0)));
    const Camera camera = Looks::PreviewCamera(platform.DrawableSize(), 14.0f);
    const RenderSettings settings = Looks::PreviewSettings();
    std::vector<std::shared_ptr<const Material>> materials;
    for (const auto kind : kKinds) {
        materials.push_back(art.BlockMaterial(kind));
    }
    const Mesh& cube = *art.BlockCube();
    DrawList list;
    for (auto _ : state) {
        // Refilling the list is part of the timed work, as it is for a level drawn from scratch
        // each frame.
        list.Clear();
        for (const Cell& c : cells) {
            list.Add(cube, *materials[static_cast<std::size_t>(c.kind)], c.world);
        }
        renderer.BeginFrame(platform.DrawableSize());
        renderer.Render(camera, list, settings);
        renderer.EndFrame();
        // Waits for the GPU, so each iteration carries the cost of its own frame instead of
        // leaving it queued for a later one.
        renderer.Finish();
    }
    state.counters["draws"] = renderer.FrameStats().drawCalls;
}
BENCHMARK(BM_RendererFrame)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// The renderer's own CPU work per frame without GL: rebuilding the draw
// list from the level and planning its batches.
void BM_DrawListAndPlan(benchmark::State& state) {
    // No window or GL context is created in this case, so the time is CPU work alone.
    Looks::ArtLibrary art;
    const std::vector<Cell> cells = Level(static_cast<int>(state.range(0)));
    std::vector<std::shared_ptr<const Material>> materials;
    for (const auto kind : kKinds) {
        materials.push_back(art.BlockMaterial(kind));
    }
    DrawList list;
    BatchPlan plan;
    for (auto _ : state) {
        list.Clear();
        for (const Cell& c : cells) {
            list.Add(*art.BlockCube(), *materials[static_cast<std::size_t>(c.kind)], c.world);
        }
        PlanBatches(list, kAllLayers, {0, 5, -10}, PlanPass::Color, plan);
        // Keeps the compiler from dropping the plan, which nothing else reads.
        benchmark::DoNotOptimize(plan.batches.data());
    }
}
BENCHMARK(BM_DrawListAndPlan)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// The same frame by hand: everything the renderer does for this scene,
// with the grouping done in advance instead of planned per frame.
struct BareLoop {
    // Does all the one-time work: program, cube buffers, textures and uniform locations. A GL
    // context must be current here and must still be the current one whenever Frame runs. The GL
    // objects are released together with that context.
    explicit BareLoop(Looks::ArtLibrary& art, const std::vector<Cell>& level, glm::ivec2 drawable)
        : cells(level), size(drawable) {
        using namespace Tolvane::Engine::Render::Gles;
        const Camera camera = Looks::PreviewCamera(size, 14.0f);
        s = Looks::PreviewSettings();
        viewProj = camera.projection * camera.view;
        cameraPos = CameraPosition(camera);
        clear = camera.clearColor;
        auto compile = [](GLenum type, const char* src) {
            const GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            return sh;
        };
        program = glCreateProgram();
        // The sources are held in named strings because c_str() must stay valid until
        // glShaderSource has copied the text.
        const std::string vs = MainVertexSource(0), fs = MainFragmentSource(0);
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs.c_str()));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs.c_str()));
        glLinkProgram(program);
        auto u = [this](const char* n) { return glGetUniformLocation(program, n); };

        // The cube, uploaded once.
        const Mesh& cube = *art.BlockCube();
        // Packs the mesh's separate arrays into one interleaved vertex: position at byte 0, normal
        // at 12, colour at 24 and texture coordinates at 28. The attribute pointers below repeat
        // these offsets by hand, so a change to GpuVertex has to be made in both places.
        std::vector<GpuVertex> vertices(cube.VertexCount());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            std::memcpy(vertices[i].position, &cube.Positions()[i], 12);
            std::memcpy(vertices[i].normal, &cube.Normals()[i], 12);
            // Four bytes of 255 become 1.0 per channel, because the colour attribute is declared
            // normalised.
            std::memset(vertices[i].color, 255, 4);
            std::memcpy(vertices[i].uv, &cube.Uvs()[i], 8);
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glGenBuffers(1, &instanceVbo);
        // From here the vertex array object records the attribute set-up and the index buffer, so
        // Frame gets both back with a single bind.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), nullptr);
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                              reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(28));
        // Five slots are enabled: four matrix columns, and a fifth that has to be kTint, since no
        // other line enables that attribute. A divisor of 1 advances them once per cube instead of
        // once per vertex. Their pointers are left to Frame because the start offset differs for
        // each kind.
        for (unsigned i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(kModel0 + i);
            glVertexAttribDivisor(kModel0 + i, 1);
        }
        // The index buffer binding is stored in the vertex array object, so this must happen while
        // vao is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        // Four bytes per index, matching GL_UNSIGNED_INT in the draw call.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.Indices().size() * 4),
                     cube.Indices().data(), GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(cube.Indices().size());

        // One texture per kind, and the instance data grouped by kind in advance.
        byKind.resize(std::size(kKinds));
        for (const auto kind : kKinds) {
            const auto tex = art.BlockTexture(kind);
            GLuint t;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, tex->Pixels().data());
            // Only mip level 0 is uploaded. GL's default minifying filter expects mipmaps and
            // would leave the texture incomplete, so a filter without them has to be set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            textures.push_back(t);
        }
        // Stands in for a shadow map: one texel holding the greatest depth. With comparison on and
        // GL's default less-or-equal test, any reference depth up to 1 passes, so nothing is
        // shadowed while the shader can still sample a valid texture.
        glGenTextures(1, &shadowDummy);
        glBindTexture(GL_TEXTURE_2D, shadowDummy);
        const GLuint one = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     &one);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        // Uniform locations, looked up once.
        loc_viewProj = u("u_viewProj");
        loc_cameraPos = u("u_cameraPos");
        loc_lightDir = u("u_lightDir");
        loc_lightColor = u("u_lightColor");
        loc_ambientSky = u("u_ambientSky");
        loc_ambientEquator = u("u_ambientEquator");
        loc_ambientGround = u("u_ambientGround");
        loc_mainTex = u("u_mainTex");
        loc_shadowMap = u("u_shadowMap");
        loc_color = u("u_color");
        loc_emission = u("u_emission");
        loc_mainTexST = u("u_mainTexST");
        loc_cutoff = u("u_cutoff");
        loc_lighting = u("u_lighting");
        loc_receiveShadows = u("u_receiveShadows");
        loc_alphaMode = u("u_alphaMode");
    }

    // Draws one complete frame in three steps: collect the instances by kind, upload them as one
    // buffer, then issue one instanced draw per kind from its slice of that buffer.
    void Frame() {
        using namespace Tolvane::Engine::Render::Gles;
        // Per frame: gather the instances from the level, as the renderer must.
        for (auto& v : byKind) {
            // Clearing keeps each vector's capacity, so later frames of the same level need no new
            // allocations here.
            v.clear();
        }
        for (const Cell& c : cells) {
            GpuInstance inst;
            // 64 bytes are the 16 floats of the matrix in glm's column order, which is how the
            // four column attributes read them back.
            std::memcpy(inst.world, glm::value_ptr(c.world), 64);
            inst.tint[0] = inst.tint[1] = inst.tint[2] = inst.tint[3] = 1.0f;
            byKind[static_cast<std::size_t>(c.kind)].push_back(inst);
        }
        instances.clear();
        for (const auto& v : byKind) {
            // Joins the groups in kind order; the running offset in the draw loop depends on
            // exactly this order.
            instances.insert(instances.end(), v.begin(), v.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting
        // for draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance)),
                     instances.data(), GL_STREAM_DRAW);

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Clockwise triangles count as front faces here, against GL's counter-clockwise default,
        // and culling removes the others. With the default left in place the opposite faces would
        // be drawn.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Must come before the uniform calls, which act on the program in use.
        glUseProgram(program);
        glUniformMatrix4fv(loc_viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(loc_cameraPos, 1, glm::value_ptr(cameraPos));
        // The settings hold the direction the light travels, while the uniform takes the way back
        // to it: (0, -1, 0) becomes (0, 1, 0). The direction must not be zero, as it could not be
        // normalised.
        const glm::vec3 toLight = -glm::normalize(s.sun.direction);
        const glm::vec3 sun = s.sun.color * s.sun.intensity;
        glUniform3fv(loc_lightDir, 1, glm::value_ptr(toLight));
        glUniform3fv(loc_lightColor, 1, glm::value_ptr(sun));
        glUniform3fv(loc_ambientSky, 1, glm::value_ptr(s.ambient.sky));
        glUniform3fv(loc_ambientEquator, 1, glm::value_ptr(s.ambient.equator));
        glUniform3fv(loc_ambientGround, 1, glm::value_ptr(s.ambient.ground));
        // Sampler uniforms take texture unit numbers, so the block texture is read from unit 0 and
        // the shadow texture from unit 1.
        glUniform1i(loc_mainTex, 0);
        glUniform1i(loc_shadowMap, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDummy);
        // Leaves unit 0 active for the loop below; otherwise each block texture would be bound
        // over the shadow texture.
        glActiveTexture(GL_TEXTURE0);
        // Counts the instances already drawn, which is where the next kind's slice begins. With
        // 100 cubes the kinds hold 21, 25, 17, 20 and 17, so the slices start at 0, 21, 46, 63 and
        // 83.
        std::size_t first = 0;
        for (std::size_t k = 0; k < byKind.size(); ++k) {
            // These values are the same for every kind; setting them inside the loop puts the
            // per-material state calls into the measured cost.
            glUniform4f(loc_color, 1, 1, 1, 1);
            glUniform3f(loc_emission, 0, 0, 0);
            glUniform4f(loc_mainTexST, 1, 1, 0, 0);
            glUniform1f(loc_cutoff, -1.0f);
            glUniform1i(loc_lighting, 1);
            glUniform1i(loc_receiveShadows, 1);
            glUniform1i(loc_alphaMode, 0);
            glBindTexture(GL_TEXTURE_2D, textures[k]);
            glBindVertexArray(vao);
            // glVertexAttribPointer records whichever array buffer is bound at the time, so the
            // instance buffer has to be bound before the pointers are set.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const std::size_t base = first * sizeof(GpuInstance);
            for (unsigned i = 0; i < 4; ++i) {
                // Moving the pointers selects the slice, since OpenGL ES 3.0's instanced draw has
                // no first-instance argument. Column i lies 16 * i bytes into the instance, and
                // the tint follows the matrix at byte 64.
                glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                      reinterpret_cast<void*>(base + 16 * i));
            }
            glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<void*>(base + 64));
            // The null pointer means offset 0 in the index buffer held by vao. A kind without
            // cubes passes a count of 0 and draws nothing.
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(byKind[k].size()));
            first += byKind[k].size();
        }
        glFlush();
        // Matches the renderer's Finish, so both loops include the GPU's share.
        glFinish();
    }

    // A copy, because the benchmarks pass in a temporary that is gone once the constructor
    // returns.
    std::vector<Cell> cells;
    glm::ivec2 size;
    RenderSettings s;
    glm::mat4 viewProj;
    glm::vec3 cameraPos;
    glm::vec4 clear;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, instanceVbo = 0, shadowDummy = 0;
    GLsizei indexCount = 0;
    GLint loc_viewProj = -1, loc_cameraPos = -1, loc_lightDir = -1, loc_lightColor = -1, loc_ambientSky = -1,
          loc_ambientEquator = -1, loc_ambientGround = -1, loc_mainTex = -1, loc_shadowMap = -1,
          loc_color = -1, loc_emission = -1, loc_mainTexST = -1, loc_cutoff = -1, loc_lighting = -1,
          loc_receiveShadows = -1, loc_alphaMode = -1;
    // One texture per entry of kKinds, in the same order as byKind, so the draw loop can use one
    // index for both.
    std::vector<GLuint> textures;
    std::vector<std::vector<Gles::GpuInstance>> byKind;
    std::vector<Gles::GpuInstance> instances;
};

void BM_BareLoopFrame(benchmark::State& state) {
    SdlPlatform platform(Window());
    Looks::ArtLibrary art;
    // Built before the loop, so compiling and uploading stay out of the frame time; the drawable
    // size is taken from the same window set-up as in the renderer's case.
    BareLoop bare(art, Level(static_cast<int>(state.range(0))), platform.DrawableSize());
    for (auto _ : state) {
        bare.Frame();
    }
}
BENCHMARK(BM_BareLoopFrame)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame on screen: window, context, renderer,
// art, and one frame of the benchmark level (300 cubes) or of the preview
// level with one of every mechanism.
void BM_StartupToFirstFrame(benchmark::State& state) {
    const bool fullLevel = state.range(0) != 0;
    for (auto _ : state) {
        // Everything is created inside the loop, so each iteration is a full start. The
        // destructors run at the end of the loop body and are timed too.
        SdlPlatform platform(Window());
        GlesRenderer renderer;
        Looks::ArtLibrary art;
        DrawList list;
        if (fullLevel) {
            Looks::BuildPreviewLevel(art, list);
        } else {
            for (const Cell& c : Level(300)) {
                list.Add(*art.BlockCube(), *art.BlockMaterial(kKinds[static_cast<std::size_t>(c.kind)]),
                         c.world);
            }
        }
        renderer.BeginFrame(platform.DrawableSize());
        renderer.Render(Looks::PreviewCamera(platform.DrawableSize(), 14.0f), list, Looks::PreviewSettings());
        renderer.EndFrame();
        platform.Present();
        // Presenting can return before the drawing is done, so this wait makes the iteration end
        // with a finished frame.
        renderer.Finish();
    }
}
// The iteration count is fixed at ten instead of being calibrated. Real time also counts waiting
// and work done on other threads, which the main thread's CPU time would miss.
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("full_level")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// The same first frame of 300 cubes by hand: SDL window, context, the same
// shader and meshes, one frame.
void BM_StartupBareFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        // The context attributes must be set before the window is created, because SDL uses them
        // to choose its pixel format.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                              960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        {
            // The inner block destroys the art and the loop's data while the context still exists.
            Looks::ArtLibrary art;
            // The size has to be kept equal to the window's above, since it sets the viewport and
            // the camera.
            BareLoop bare(art, Level(300), {540, 960});
            bare.Frame();
            SDL_GL_SwapWindow(window);
            glFinish();
        }
        // Undone in reverse order of creation; shutting the video subsystem down makes the next
        // iteration initialise it again.
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(BM_StartupBareFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A bare SDL window with a GL ES context that clears and presents once.
void BM_StartupBareWindow(benchmark::State& state) {
    // Uses the same window and context settings as the hand-drawn case but no shaders or meshes,
    // so the difference between the two is the cost of preparing and drawing the level.
    for (auto _ : state) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                              960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = SDL_GL_CreateContext(window);
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
