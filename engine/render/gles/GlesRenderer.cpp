/*
 * Draws a camera's draw list with GL ES 3: batches are planned, the instance transforms go into
 * one buffer, the sun's shadow map is drawn, then sky, batches, line ribbons and particles go into
 * a frame that is resolved and given its glow where needed. GPU copies of meshes and textures are
 * made on first use, kept on the resource itself and renewed when its version changes. Shader
 * programs and offscreen targets are likewise built when needed and kept in Impl. The context must
 * be current for construction, destruction and drawing, and BeginFrame sets the screen size that
 * later Render calls use.
 */
#include "engine/render/gles/GlesRenderer.h"

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlTextureUpload.h"
#include "engine/render/gles/GlesShaders.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Engine::Render {

namespace {

using namespace Gles;

// ----------------------------------------------------------------------------
// GPU copies of resources. Each holds a weak reference to its renderer's life
// token: when the renderer (and with it, normally, the context) is gone, the
// handle forgets its GL names instead of deleting them in a dead context.

struct GlMesh final : GpuResource {
    std::weak_ptr<int> alive;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    // Runs when the GPU copy is dropped or replaced, so the context has to be current at that
    // moment if the renderer still lives.
    ~GlMesh() override {
        if (!alive.expired()) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};

struct GlTexture final : GpuResource {
    std::weak_ptr<int> alive;
    GLuint texture = 0;
    ~GlTexture() override {
        if (!alive.expired()) {
            glDeleteTextures(1, &texture);
        }
    }
};

struct GlRenderTarget final : GpuResource {
    std::weak_ptr<int> alive;
    GLuint texture = 0;
    GLuint depth = 0;
    GLuint fbo = 0;
    ~GlRenderTarget() override {
        if (!alive.expired()) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &depth);
            glDeleteTextures(1, &texture);
        }
    }
};

// A colour texture with an optional depth buffer and its framebuffer, owned
// by the renderer (glow buffers, shadow map).
struct OwnedTarget {
    GLuint texture = 0;
    GLuint color = 0; // a multisampled colour renderbuffer instead of the texture
    GLuint depth = 0;
    GLuint fbo = 0;
    glm::ivec2 size{0};
    int samples = 0;
    // Deletes whatever is there and resets every field, so it may be called on an empty target;
    // the zeroed fbo makes the next Ensure call build it anew.
    void Destroy() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteRenderbuffers(1, &color);
        glDeleteTextures(1, &texture);
        *this = {};
    }
};

// One compiled variant of the main shader with its uniform locations, which have no value until
// Load has run. A variant that lacks a uniform gets location -1 for it, and GL silently ignores
// writes to -1, so the setters need not check the features.
struct MainProgram {
    GLuint id = 0;
    GLint viewProj, lightViewProj, mainTexST, mainTex, shadowMap, color, emission, cutoff, lighting,
        receiveShadows, alphaMode, cameraPos, lightDir, lightColor, ambientSky, ambientEquator, ambientGround,
        pointCount, pointPosRange, pointColor, fogMode, fogColor, fogParams, shadowParams;
    void Load(unsigned features) {
        const std::string vs = MainVertexSource(features), fs = MainFragmentSource(features);
        id = LinkProgram(vs.c_str(), fs.c_str(), "main");
        auto u = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("u_viewProj");
        lightViewProj = u("u_lightViewProj");
        mainTexST = u("u_mainTexST");
        mainTex = u("u_mainTex");
        shadowMap = u("u_shadowMap");
        color = u("u_color");
        emission = u("u_emission");
        cutoff = u("u_cutoff");
        lighting = u("u_lighting");
        receiveShadows = u("u_receiveShadows");
        alphaMode = u("u_alphaMode");
        cameraPos = u("u_cameraPos");
        lightDir = u("u_lightDir");
        lightColor = u("u_lightColor");
        ambientSky = u("u_ambientSky");
        ambientEquator = u("u_ambientEquator");
        ambientGround = u("u_ambientGround");
        pointCount = u("u_pointCount");
        pointPosRange = u("u_pointPosRange");
        pointColor = u("u_pointColor");
        fogMode = u("u_fogMode");
        fogColor = u("u_fogColor");
        fogParams = u("u_fogParams");
        shadowParams = u("u_shadowParams");
        // Sampler units are part of the program's state, so setting them once is enough: the
        // material texture is read from unit 0, the shadow map from unit 1. glUniform1i writes to
        // the program in use, hence the glUseProgram here; callers select their own program
        // afterwards.
        glUseProgram(id);
        glUniform1i(mainTex, 0);
        glUniform1i(shadowMap, 1);
    }
};

struct DepthProgram {
    GLuint id = 0;
    GLint lightViewProj = -1;
    void Load() {
        id = LinkProgram(kDepthVertexShader, kDepthFragmentShader, "depth");
        lightViewProj = glGetUniformLocation(id, "u_lightViewProj");
    }
};

struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj, cameraPos, top, horizon, bottom, exponent, alpha;
    void Load() {
        id = LinkProgram(kFullscreenVertexShader, kSkyFragmentShader, "sky");
        invViewProj = glGetUniformLocation(id, "u_invViewProj");
        cameraPos = glGetUniformLocation(id, "u_cameraPos");
        top = glGetUniformLocation(id, "u_top");
        horizon = glGetUniformLocation(id, "u_horizon");
        bottom = glGetUniformLocation(id, "u_bottom");
        exponent = glGetUniformLocation(id, "u_exponent");
        alpha = glGetUniformLocation(id, "u_alpha");
    }
};

struct GlowPrograms {
    GLuint bright = 0, blur = 0, add = 0, copy = 0;
    GLint brightSource, brightUvRect, brightTexel, brightThreshold;
    GLint blurSource, blurStep, blurCenter, blurOffsets, blurWeights;
    GLint copyScene = -1;
    GLint addBloom, addIntensity;
    // The scene reaches a multisampled screen through a copy program, any
    // other screen through a framebuffer copy.
    void Load(bool multisampledScreen) {
        bright = LinkProgram(kFullscreenVertexShader, kBrightFragmentShader, "glow bright");
        blur = LinkProgram(kFullscreenVertexShader, kBlurFragmentShader, "glow blur");
        add = LinkProgram(kFullscreenVertexShader, kGlowAddFragmentShader, "glow add");
        addBloom = glGetUniformLocation(add, "u_bloom");
        addIntensity = glGetUniformLocation(add, "u_intensity");
        if (multisampledScreen) {
            copy = LinkProgram(kFullscreenVertexShader, kSceneCopyFragmentShader, "scene copy");
            copyScene = glGetUniformLocation(copy, "u_scene");
        }
        brightSource = glGetUniformLocation(bright, "u_source");
        brightUvRect = glGetUniformLocation(bright, "u_uvRect");
        brightTexel = glGetUniformLocation(bright, "u_texel");
        brightThreshold = glGetUniformLocation(bright, "u_threshold");
        blurSource = glGetUniformLocation(blur, "u_source");
        blurStep = glGetUniformLocation(blur, "u_step");
        blurCenter = glGetUniformLocation(blur, "u_center");
        blurOffsets = glGetUniformLocation(blur, "u_offsets");
        blurWeights = glGetUniformLocation(blur, "u_weights");
    }
};

// Clamps before rounding to nearest, so values out of range end at 0 or 255 instead of wrapping:
// 0.5 becomes 127.5 and then 128, 1.3 becomes 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Acts on the texture bound to the active unit. The minifying filter has no mipmap mode because
// only level 0 is uploaded; with GL's default filter such a texture would be incomplete.
void SetTextureParams(FilterMode filter, WrapMode wrap) {
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// Fragment alpha written by the main shader.
enum AlphaMode : GLint { kAlphaOne = 0, kAlphaGlowMask = 1, kAlphaBlend = 2 };

} // namespace

// Holds the GL work behind the public class. Render is the main path and calls the other parts in
// a fixed order; the plans, the instance buffer and main hold the state of the camera being drawn
// and are overwritten for the next one.
struct GlesRenderer::Impl {
    // The int's value is never used: the token exists so that GPU copies can see through their
    // weak references whether this renderer is still there.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    glm::ivec2 screenSize{1, 1};
    RenderStats stats;

    // Variants of the main shader by feature set, made when first needed.
    std::map<unsigned, MainProgram> mainPrograms;
    // The variant the current camera draws with, set in Render before the uniform setters use it.
    // It may point into the map because inserting into a std::map does not move the other entries.
    MainProgram* main = nullptr;
    DepthProgram depth;
    SkyProgram sky;
    GlowPrograms glow;
    bool depthLoaded = false, skyLoaded = false, glowLoaded = false;

    GLuint whiteTexture = 0;
    GLuint emptyVao = 0;
    // Holds one camera's instances in three runs: the colour plan's, the shadow plan's, then a
    // single identity entry for lines and particles.
    GLuint instanceVbo = 0;
    std::vector<GpuInstance> instances;

    GLuint shadowTexture = 0;
    GLuint shadowFbo = 0;
    GLuint dummyShadowTexture = 0;
    int shadowSize = 0;

    OwnedTarget glowScene;
    // With a multisampled window the glowing scene is drawn here with the
    // window's samples and resolved into glowScene, so the glow keeps the
    // window's smooth edges.
    OwnedTarget glowSceneMultisampled;
    int windowSamples = -1; // asked of the default framebuffer once
    OwnedTarget glowA;
    OwnedTarget glowB;
    // Samples of the screen's framebuffer, asked once (-1 until then).
    int screenSamples = -1;
    // The blurred glow read back, and where on the viewport it reaches.
    std::vector<std::uint8_t> glowPixels;
    std::vector<glm::ivec2> glowRows;
    std::vector<glm::ivec4> glowBands;

    BatchPlan plan;
    BatchPlan shadowPlan;
    // One mesh per visible line, reused across cameras and frames; the list grows and does not
    // shrink until the renderer is destroyed.
    std::vector<Mesh> lineMeshes;
    // Particle emitters' camera-facing quads, rebuilt per camera.
    std::vector<std::uint32_t> particleOrder;
    std::vector<Mesh> particleMeshes;
    Material lineMaterial{ShaderKind::Unlit, "Line"};

    Impl() {
        // No shader program is built here: each is built when a frame first
        // needs it, so the first frame pays only for what it draws with.

        // 1×1 white for materials without a main texture.
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        SetTextureParams(FilterMode::Point, WrapMode::Repeat);

        // The shadow sampler must always see a depth texture, even with shadows off.
        glGenTextures(1, &dummyShadowTexture);
        glBindTexture(GL_TEXTURE_2D, dummyShadowTexture);
        // The largest value is depth 1, the far end, so the less-or-equal comparison passes for
        // every reference depth and everything reads as lit.
        const GLuint one = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     &one);
        SetShadowSamplerParams();

        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);
        lineMaterial.SetCull(CullMode::Off);
        lineMaterial.SetBlend(BlendMode::Transparent);
    }

    // Compiles and links on the first request for a feature set, which is slow, and returns the
    // kept program afterwards. Loading leaves the new program in use.
    MainProgram& ProgramFor(unsigned features) {
        auto it = mainPrograms.find(features);
        if (it == mainPrograms.end()) {
            it = mainPrograms.emplace(features, MainProgram{}).first;
            it->second.Load(features);
        }
        return it->second;
    }

    // The context has to be current. Programs never built have id 0, which GL's delete calls
    // ignore, as they do for the other objects never made. Meshes and textures that outlive the
    // renderer keep their copies, but those no longer delete anything once the token is gone.
    ~Impl() {
        for (auto& [features, program] : mainPrograms) {
            glDeleteProgram(program.id);
        }
        glDeleteProgram(depth.id);
        glDeleteProgram(sky.id);
        glDeleteProgram(glow.bright);
        glDeleteProgram(glow.blur);
        glDeleteProgram(glow.copy);
        glDeleteProgram(glow.add);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &dummyShadowTexture);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteBuffers(1, &instanceVbo);
        glowScene.Destroy();
        glowSceneMultisampled.Destroy();
        glowA.Destroy();
        glowB.Destroy();
        // The line meshes' GPU copies go while the context still lives.
        lineMeshes.clear();
        particleMeshes.clear();
        // Comes last, because a copy destroyed after this forgets its names: with the token gone
        // first, clearing the meshes above would leave their buffers behind in the context.
        alive.reset();
    }

    // Comparison mode makes a sample return the result of comparing depths, and linear filtering
    // then blends neighbouring results into a soft edge. In GL ES a 24-bit depth texture may be
    // filtered linearly only in this mode. The dummy and the real map share these settings, since
    // both go to the same sampler.
    static void SetShadowSamplerParams() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    // ------------------------------------------------------------------------
    // Uploads

    void SetupInstanceAttributes(std::size_t byteOffset) {
        // Points the bound vertex array's instance attributes at a byte offset into the instance
        // buffer. Draw calls in GL ES 3 take no base instance, so moving the pointers is how a
        // batch starts at its first instance. glVertexAttribPointer records the buffer bound to
        // GL_ARRAY_BUFFER at the time of the call, hence the bind.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // A mat4 attribute takes four vec4 slots, one per column of 16 bytes; the offsets rely on
        // world being the first member of GpuInstance.
        for (unsigned i = 0; i < 4; ++i) {
            glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<const void*>(byteOffset + 16u * i));
        }
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(byteOffset + offsetof(GpuInstance, tint)));
    }

    // Whether a resource's GPU copy was made by this renderer. The address alone
    // is not enough: a renderer made after another was destroyed may sit at the
    // same address, and the old copy's names mean nothing in the new context;
    // the old renderer's life token has expired by then.
    template <class GpuCopy> bool MadeHere(const GpuCopy* gpu) const {
        return gpu != nullptr && gpu->owner == this && !gpu->alive.expired();
    }

    // Returns the mesh's GPU copy, made or refreshed as needed. The vertex array and its buffers
    // are created once for this renderer, and a new version only refills the buffers. A mesh that
    // needs an upload and fails validation throws before any GL call is made.
    const GlMesh& EnsureMesh(const Mesh& mesh) {
        auto* gpu = dynamic_cast<GlMesh*>(mesh.Gpu());
        if (MadeHere(gpu) && gpu->version == mesh.Version()) {
            return *gpu;
        }
        if (const std::string problem = mesh.Validate(); !problem.empty()) {
            throw std::invalid_argument(problem);
        }
        if (!MadeHere(gpu)) {
            auto fresh = std::make_unique<GlMesh>();
            fresh->owner = this;
            fresh->alive = alive;
            glGenVertexArrays(1, &fresh->vao);
            glGenBuffers(1, &fresh->vbo);
            glGenBuffers(1, &fresh->ibo);
            glBindVertexArray(fresh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
            glEnableVertexAttribArray(kPosition);
            glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                                  reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
            glEnableVertexAttribArray(kNormal);
            glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                                  reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
            glEnableVertexAttribArray(kColor);
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                                  reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
            glEnableVertexAttribArray(kUv);
            glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                                  reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
            // Five slots advance once per instance: the four matrix columns and the tint, which
            // has to sit at kModel0 + 4 for this loop to reach it.
            for (unsigned i = 0; i < 5; ++i) {
                glEnableVertexAttribArray(kModel0 + i);
                glVertexAttribDivisor(kModel0 + i, 1);
            }
            SetupInstanceAttributes(0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
            // Taken before the move empties fresh; from then on the mesh owns the copy.
            gpu = fresh.get();
            mesh.SetGpu(std::move(fresh));
        }

        const auto& pos = mesh.Positions();
        const auto& nor = mesh.Normals();
        const auto& col = mesh.Colors();
        const auto& uvs = mesh.Uvs();
        // Normals, colours and uvs may be empty and then get defaults: up, white and zero. When
        // present they must be as long as the positions, because all are read with the same index.
        std::vector<GpuVertex> vertices(pos.size());
        for (std::size_t i = 0; i < pos.size(); ++i) {
            GpuVertex& v = vertices[i];
            std::memcpy(v.position, &pos[i], sizeof v.position);
            const glm::vec3 n = nor.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : nor[i];
            std::memcpy(v.normal, &n, sizeof v.normal);
            const glm::vec4 c = col.empty() ? glm::vec4(1.0f) : col[i];
            v.color[0] = ToByte(c.r);
            v.color[1] = ToByte(c.g);
            v.color[2] = ToByte(c.b);
            v.color[3] = ToByte(c.a);
            const glm::vec2 uv = uvs.empty() ? glm::vec2(0.0f) : uvs[i];
            std::memcpy(v.uv, &uv, sizeof v.uv);
        }
        // Needed for both cases: an existing copy has nothing bound yet, and for a new one the
        // instance attributes have left instanceVbo as the array buffer.
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        // Unbound so that a later element buffer bind cannot change this mesh's vertex array.
        glBindVertexArray(0);
        gpu->indexCount = static_cast<GLsizei>(mesh.Indices().size());
        gpu->version = mesh.Version();
        return *gpu;
    }

    // Storage, size and depth format are fixed when the target is first made; a later version only
    // brings new filter and wrap settings to the texture. The returned reference is good as long
    // as the render texture keeps this copy.
    const GlRenderTarget& EnsureRenderTarget(const RenderTexture& rt) {
        auto* gpu = dynamic_cast<GlRenderTarget*>(rt.Gpu());
        if (MadeHere(gpu)) {
            if (gpu->version != rt.Version()) {
                glBindTexture(GL_TEXTURE_2D, gpu->texture);
                SetTextureParams(rt.Filter(), rt.Wrap());
                gpu->version = rt.Version();
            }
            return *gpu;
        }
        // Made on first use, possibly in the middle of a pass: put the bound
        // framebuffer back afterwards.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        auto fresh = std::make_unique<GlRenderTarget>();
        fresh->owner = this;
        fresh->alive = alive;
        fresh->version = rt.Version();
        glGenTextures(1, &fresh->texture);
        glBindTexture(GL_TEXTURE_2D, fresh->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        SetTextureParams(rt.Filter(), rt.Wrap());
        glGenFramebuffers(1, &fresh->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->texture, 0);
        // A request for 16 bits is taken as it is, any other positive number becomes 24. Without a
        // depth buffer, depth tests on this target pass for everything.
        if (rt.DepthBits() > 0) {
            glGenRenderbuffers(1, &fresh->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  rt.DepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                  rt.Width(), rt.Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fresh->depth);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Put back before the check below can throw; fresh then deletes its GL objects on the way
        // out, as the renderer is still alive.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("render texture '" + rt.Name() + "' framebuffer incomplete");
        }
        const GlRenderTarget& result = *fresh;
        rt.SetGpu(std::move(fresh));
        return result;
    }

    // Gives the GL name to bind for a material's texture, the white texel when there is none.
    // Making or refreshing a copy binds it to the active unit as a side effect, so callers choose
    // the unit first and bind the returned name themselves.
    GLuint EnsureTexture(const Texture* texture) {
        if (texture == nullptr) {
            return whiteTexture;
        }
        if (texture->IsRenderTexture()) {
            return EnsureRenderTarget(static_cast<const RenderTexture&>(*texture)).texture;
        }
        auto* gpu = dynamic_cast<GlTexture*>(texture->Gpu());
        if (MadeHere(gpu) && gpu->version == texture->Version()) {
            return gpu->texture;
        }
        if (!MadeHere(gpu)) {
            auto fresh = std::make_unique<GlTexture>();
            fresh->owner = this;
            fresh->alive = alive;
            glGenTextures(1, &fresh->texture);
            gpu = fresh.get();
            texture->SetGpu(std::move(fresh));
        }
        glBindTexture(GL_TEXTURE_2D, gpu->texture);
        UploadTexturePixels(*texture);
        SetTextureParams(texture->Filter(), texture->Wrap());
        gpu->version = texture->Version();
        return gpu->texture;
    }

    // Keeps a target whose size and depth match, else destroys and rebuilds it. A rebuild leaves
    // the new framebuffer bound while the early return changes no binding, so callers bind the
    // framebuffer they want afterwards.
    void EnsureOwnedTarget(OwnedTarget& t, glm::ivec2 size, bool withDepth) {
        if (t.fbo != 0 && t.size == size && (t.depth != 0) == withDepth) {
            return;
        }
        t.Destroy();
        t.size = size;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetTextureParams(FilterMode::Bilinear, WrapMode::Clamp);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("glow framebuffer incomplete");
        }
    }

    // The counterpart for renderbuffers with samples. Colour is RGBA8 because a resolving blit in
    // GL ES needs the same format on both sides, and glowScene and the render textures use that
    // one.
    void EnsureMultisampledTarget(OwnedTarget& t, glm::ivec2 size, int samples) {
        if (t.fbo != 0 && t.size == size && t.samples == samples) {
            return;
        }
        t.Destroy();
        t.size = size;
        t.samples = samples;
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("multisampled glow framebuffer incomplete");
        }
    }

    // The first call leaves the default framebuffer bound, so it has to come before Render binds
    // the frame it draws into.
    int WindowSamples() {
        if (windowSamples < 0) {
            GLint samples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glGetIntegerv(GL_SAMPLES, &samples);
            windowSamples = std::max(0, static_cast<int>(samples));
        }
        return windowSamples;
    }

    // Keeps one square map and rebuilds it when another size is asked for. shadowSize also gives
    // SetFrameUniforms the texel size, so it has to change together with the texture.
    void EnsureShadowMap(int size) {
        if (shadowFbo != 0 && shadowSize == size) {
            return;
        }
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        shadowSize = size;
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        SetShadowSamplerParams();
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // There is no colour attachment, so drawing and reading colour are switched off. Both
        // settings are stored in the framebuffer object, so setting them once is enough.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("shadow framebuffer incomplete");
        }
    }

    // Writes the instances of all passes at once, so it has to run after both plans are made and
    // before the shadow pass draws. The passes count on this order: colour items from 0, shadow
    // items from plan.order.size(), the identity entry after both. With 10 colour and 6 shadow
    // items, shadow batches start at 10 and the identity has index 16. An item in both plans is
    // written twice.
    void UploadInstances(const DrawList& list, std::size_t lineCount) {
        const auto& items = list.Items();
        instances.clear();
        instances.reserve(plan.order.size() + shadowPlan.order.size() + 1);
        auto push = [this](const glm::mat4& world, const glm::vec4& tint) {
            GpuInstance inst;
            std::memcpy(inst.world, glm::value_ptr(world), sizeof inst.world);
            std::memcpy(inst.tint, glm::value_ptr(tint), sizeof inst.tint);
            instances.push_back(inst);
        };
        for (const std::uint32_t i : plan.order) {
            push(items[i].world, items[i].tint);
        }
        for (const std::uint32_t i : shadowPlan.order) {
            push(items[i].world, items[i].tint);
        }
        // Lines and particles are built as finished vertices, so one identity matrix with a white
        // tint serves them all; lineCount covers both.
        if (lineCount > 0) {
            push(glm::mat4(1.0f), glm::vec4(1.0f));
        }
        // A new store every time: a frame still being drawn keeps the old one.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance)),
                     instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
    }

    // ------------------------------------------------------------------------
    // State

    void ApplyMaterialState(const Material& m, bool toGlowBuffer) {
        // Cull, blend and depth-write state are set in full for each item, so none depends on the
        // item before. Which winding counts as front is set by glFrontFace in Render.
        switch (m.Cull()) {
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Off:
            glDisable(GL_CULL_FACE);
            break;
        }
        // The glow buffer's alpha is the glow mask, which blended items leave alone.
        const GLenum srcAlpha = toGlowBuffer ? GL_ZERO : GL_ONE;
        switch (m.Blend()) {
        case BlendMode::Opaque:
        case BlendMode::Cutout:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        // Blended items are tested against depth but do not write it, so one does not hide another
        // drawn later behind it. A channel of 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5.
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, srcAlpha,
                                toGlowBuffer ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        // The destination keeps its full weight: 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.4 = 0.6.
        // The target's alpha is left alone in either buffer.
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        }
    }

    // Writes to main, which has to be the program in use, so SetFrameUniforms must have run for
    // this camera.
    void SetMaterialUniforms(const Material& m, bool receive, bool toGlowBuffer) {
        const glm::vec4 color = m.GetColor(ShaderProperty::Color);
        const glm::vec4 emission = m.GetColor(ShaderProperty::EmissionColor);
        const glm::vec4 st = m.GetVector(ShaderProperty::MainTexST);
        glUniform4fv(main->color, 1, glm::value_ptr(color));
        glUniform3f(main->emission, emission.r, emission.g, emission.b);
        glUniform4fv(main->mainTexST, 1, glm::value_ptr(st));
        // Other blend modes get -1, which lies below any alpha from 0 to 1.
        glUniform1f(main->cutoff,
                    m.Blend() == BlendMode::Cutout ? m.GetFloat(ShaderProperty::Cutoff) : -1.0f);
        glUniform1i(main->lighting, m.Shader() == ShaderKind::Lit ? 1 : 0);
        glUniform1i(main->receiveShadows, receive ? 1 : 0);
        // Transparent materials write their own alpha even into the glow buffer, because the blend
        // factors need it; there the blend function keeps the mask from changing.
        glUniform1i(main->alphaMode,
                    m.IsTransparent() ? kAlphaBlend : (toGlowBuffer ? kAlphaGlowMask : kAlphaOne));
        // Unit 0 is selected first because EnsureTexture may bind while uploading; on unit 1 that
        // would displace the shadow map.
        glActiveTexture(GL_TEXTURE0);
        const auto texture = m.GetTexture(ShaderProperty::MainTex);
        glBindTexture(GL_TEXTURE_2D, EnsureTexture(texture.get()));
    }

    // Sets what stays the same for all items of a camera. It has to follow RenderShadowMap, which
    // uses another program and settles the map size read here.
    void SetFrameUniforms(const glm::mat4& viewProj, const glm::vec3& cameraPos, const RenderSettings& s,
                          const glm::mat4& lightViewProj, bool shadows) {
        glUseProgram(main->id);
        glUniformMatrix4fv(main->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(main->lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3fv(main->cameraPos, 1, glm::value_ptr(cameraPos));
        // The setting holds the direction in which the light travels; the shader gets the reverse,
        // towards the light.
        const glm::vec3 toLight = -glm::normalize(s.sun.direction);
        glUniform3fv(main->lightDir, 1, glm::value_ptr(toLight));
        const glm::vec3 sun = s.sun.enabled ? s.sun.color * s.sun.intensity : glm::vec3(0.0f);
        glUniform3fv(main->lightColor, 1, glm::value_ptr(sun));
        const glm::vec3 skyAmb = s.ambient.sky * s.ambient.intensity;
        const glm::vec3 eqAmb = s.ambient.equator * s.ambient.intensity;
        const glm::vec3 groundAmb = s.ambient.ground * s.ambient.intensity;
        glUniform3fv(main->ambientSky, 1, glm::value_ptr(skyAmb));
        glUniform3fv(main->ambientEquator, 1, glm::value_ptr(eqAmb));
        glUniform3fv(main->ambientGround, 1, glm::value_ptr(groundAmb));
        // At most four lights reach the shader, the first four in the list: with six, the last two
        // are left out. The arrays below have room for no more.
        const int points = static_cast<int>(std::min<std::size_t>(s.pointLights.size(), 4));
        glUniform1i(main->pointCount, points);
        if (points > 0) {
            glm::vec4 posRange[4];
            glm::vec3 colors[4];
            for (int i = 0; i < points; ++i) {
                const PointLight& p = s.pointLights[static_cast<std::size_t>(i)];
                posRange[i] = glm::vec4(p.position, std::max(p.range, 1e-3f));
                colors[i] = p.color * p.intensity;
            }
            glUniform4fv(main->pointPosRange, points, glm::value_ptr(posRange[0]));
            glUniform3fv(main->pointColor, points, glm::value_ptr(colors[0]));
        }
        // 0 is no fog, 1 linear, 2 exponential and 3 any other mode; the shader has to use the
        // same numbers.
        int fogMode = 0;
        if (s.fog.enabled) {
            fogMode = s.fog.mode == FogMode::Linear ? 1 : (s.fog.mode == FogMode::Exponential ? 2 : 3);
        }
        glUniform1i(main->fogMode, fogMode);
        glUniform3fv(main->fogColor, 1, glm::value_ptr(s.fog.color));
        glUniform3f(main->fogParams, s.fog.start, s.fog.end, s.fog.density);
        // The second value is the size of one map texel, 1/2048 for a map of 2048; the test avoids
        // a division by zero before any map has been made.
        glUniform4f(main->shadowParams, std::clamp(s.shadows.strength, 0.0f, 1.0f),
                    shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f, s.shadows.depthBias, 0.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : dummyShadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }

    // ------------------------------------------------------------------------
    // Passes

    void DrawBatch(const Batch& b, std::size_t instanceBase) {
        // instanceBase is the start of the pass's run in the instance buffer and b.first counts
        // within it: base 10 and first 3 start at instance 13. EnsureMesh comes before the bind
        // because an upload ends by unbinding the vertex array.
        const GlMesh& gm = EnsureMesh(*b.mesh);
        glBindVertexArray(gm.vao);
        SetupInstanceAttributes((instanceBase + b.first) * sizeof(GpuInstance));
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.instances += b.count;
        stats.triangles += static_cast<std::uint64_t>(gm.indexCount / 3) * b.count;
    }

    // The light's box is fitted around the level, which fills most of the
    // view, so a map with a texel or more per screen pixel across the larger
    // side of the viewport looks the same as any larger one: the next power of
    // two of that side, never above the settings' resolution.
    static int ShadowMapSize(int resolution, glm::ivec2 viewportSize) {
        // The setting is first held between 256 and 4096. With 1500 set and a viewport 1280 wide,
        // the loop goes 256, 512, 1024, 2048 and the result is cut to 1500; with 4096 set it stays
        // 2048, the first power of two that covers 1280.
        const int cap = std::clamp(resolution, 256, 4096);
        const int needed = std::max(viewportSize.x, viewportSize.y);
        int size = 256;
        while (size < needed && size < cap) {
            size *= 2;
        }
        return std::min(size, cap);
    }

    // Draws the shadow plan's batches into the depth map and returns the matrix that takes world
    // positions into it, which the main shader is given for its lookups. The caller has made sure
    // that there are casters and that their instances are uploaded. Its framebuffer, viewport and
    // depth function stay set, so Render sets its own afterwards.
    glm::mat4 RenderShadowMap(const DrawList& list, const RenderSettings& s, glm::ivec2 viewportSize) {
        EnsureDepthProgram();
        // Fit the light's box around the casters: a level is small, so one
        // map covers all of it at full resolution.
        Bounds casters;
        const auto& items = list.Items();
        for (const std::uint32_t i : shadowPlan.order) {
            casters.Encapsulate(items[i].mesh->LocalBounds().Transformed(items[i].world));
        }
        const glm::vec3 dir = glm::normalize(s.sun.direction);
        const glm::vec3 center = casters.Center();
        // The floor of 0.5 keeps the light's box from collapsing for a tiny caster: the padding
        // below is then still 0.025 on each side.
        const float radius = std::max(glm::length(casters.Extents()), 0.5f);
        // lookAt needs an up vector that is not parallel to the view direction. For a sun almost
        // straight above, the y axis will not do, so z takes over.
        const glm::vec3 up =
            std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        // The eye stands two radii back against the light's direction, 10 units for a radius of 5.
        // The distance does not affect the fit, as the near and far planes come from the casters'
        // box in light space.
        const glm::mat4 lightView = glm::lookAtLH(center - dir * (radius * 2.0f), center, up);
        const Bounds lightBox = casters.Transformed(lightView);
        const float pad = 0.05f * radius;
        // The glm variant is left-handed like the view above and maps depth to -1 to 1, GL's clip
        // range. The padding keeps casters at the edge from being cut; a radius of 5 adds 0.25 on
        // each side.
        const glm::mat4 lightProj =
            glm::orthoLH_NO(lightBox.min.x - pad, lightBox.max.x + pad, lightBox.min.y - pad,
                            lightBox.max.y + pad, lightBox.min.z - pad, lightBox.max.z + pad);
        const glm::mat4 lightViewProj = lightProj * lightView;

        const int size = ShadowMapSize(s.shadows.resolution, viewportSize);
        EnsureShadowMap(size);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, size, size);
        // glClear obeys the scissor and the depth mask, so both are set before it; otherwise part
        // or all of the old map would remain.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Thin parts (plates, flags) cast from both sides; the offset keeps
        // lit faces from shadowing themselves.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (const Batch& b : shadowPlan.batches) {
            DrawBatch(b, plan.order.size());
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.shadowPasses;
        return lightViewProj;
    }

    // Drawn straight after the clear, without depth test or depth writes, so whatever is drawn
    // later covers it. Render passes alpha 0 for a frame that is to glow, where alpha is the mask,
    // and 1 otherwise.
    void DrawSky(const Camera& camera, const Material& skyMaterial, const glm::vec3& cameraPos, float alpha) {
        EnsureSkyProgram();
        glUseProgram(sky.id);
        const glm::mat4 inv = glm::inverse(camera.projection * camera.view);
        glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(sky.cameraPos, 1, glm::value_ptr(cameraPos));
        const glm::vec4 top = skyMaterial.GetColor(ShaderProperty::Color);
        const glm::vec4 horizon = skyMaterial.GetColor(ShaderProperty::Color2);
        const glm::vec4 bottom = skyMaterial.GetColor(ShaderProperty::Color3);
        glUniform3f(sky.top, top.r, top.g, top.b);
        glUniform3f(sky.horizon, horizon.r, horizon.g, horizon.b);
        glUniform3f(sky.bottom, bottom.r, bottom.g, bottom.b);
        glUniform1f(sky.exponent, std::max(skyMaterial.GetFloat(ShaderProperty::Exponent), 0.01f));
        glUniform1f(sky.alpha, alpha);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    // The caller sets program, texture, framebuffer and viewport; the bound vertex array has no
    // attributes, so nothing is read from a vertex buffer.
    void DrawFullscreen() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // One axis of a Gaussian blur of variance `variance` (in texels²), as the
    // blur shader takes it: the centre weight and four bilinear taps a side,
    // tap i standing for texels 2i + 1 and 2i + 2.
    struct BlurKernel {
        float center = 1.0f;
        glm::vec4 offsets{0.0f};
        glm::vec4 weights{0.0f};
    };
    // Samples a Gaussian at 0 to 8 texels and divides by the sum over both sides, so the centre
    // plus twice the four weights adds up to 1 and the blur keeps the overall brightness. The
    // variance has to be above zero.
    static BlurKernel MakeBlurKernel(float variance) {
        float g[9];
        float total = 0.0f;
        for (int k = 0; k <= 8; ++k) {
            g[k] = std::exp(-static_cast<float>(k * k) / (2.0f * variance));
            total += k == 0 ? g[k] : 2.0f * g[k];
        }
        BlurKernel kernel;
        kernel.center = g[0] / total;
        for (int i = 0; i < 4; ++i) {
            // One bilinear fetch reads two neighbouring texels, placed at their weighted mean. For
            // variance 3, texels 1 and 2 weigh 0.846 and 0.513, so the tap sits at (0.846 + 2 *
            // 0.513) / 1.359 = 1.38.
            const float a = g[2 * i + 1];
            const float b = g[2 * i + 2];
            kernel.weights[i] = (a + b) / total;
            kernel.offsets[i] =
                (static_cast<float>(2 * i + 1) * a + static_cast<float>(2 * i + 2) * b) / (a + b);
        }
        return kernel;
    }

    // Puts back the framebuffer that was bound, so it can be asked at any point. The answer is
    // kept, so the programs loaded by EnsureGlowPrograms and the branch taken in RunGlow agree.
    bool ScreenIsMultisampled() {
        if (screenSamples < 0) {
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            GLint samples = 0;
            glGetIntegerv(GL_SAMPLES, &samples);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            screenSamples = samples;
        }
        return screenSamples > 0;
    }

    void EnsureGlowPrograms() {
        if (!glowLoaded) {
            glow.Load(ScreenIsMultisampled());
            glowLoaded = true;
        }
    }

    void EnsureDepthProgram() {
        if (!depthLoaded) {
            depth.Load();
            depthLoaded = true;
        }
    }

    void EnsureSkyProgram() {
        if (!skyLoaded) {
            sky.Load();
            skyLoaded = true;
        }
    }

    // Collects the flags that pick a variant: three of them, so at most eight programs. shadows is
    // passed in because Render also switches it off when nothing casts.
    static unsigned MainFeatures(const RenderSettings& s, bool shadows) {
        unsigned features = 0;
        if (shadows) {
            features |= kFeatureShadows;
        }
        if (!s.pointLights.empty()) {
            features |= kFeaturePointLights;
        }
        if (s.fog.enabled) {
            features |= kFeatureFog;
        }
        return features;
    }

    // Builds what a frame of these settings draws with and is not built yet:
    // the main shader with their features, the shadow and sky programs when
    // they are on, the glow's.
    void Prepare(const RenderSettings& s) {
        // Shadows come from the sun alone, so a disabled sun rules them out.
        const bool shadows = s.shadows.enabled && s.sun.enabled;
        ProgramFor(MainFeatures(s, shadows));
        if (shadows) {
            EnsureDepthProgram();
        }
        if (s.skybox != nullptr) {
            EnsureSkyProgram();
        }
        if (s.glow.enabled) {
            EnsureGlowPrograms();
        }
    }

    // The glow's programs are counted by id, because copy can stay unbuilt after the others are
    // loaded.
    int ProgramCount() const {
        return static_cast<int>(mainPrograms.size()) + (depthLoaded ? 1 : 0) + (skyLoaded ? 1 : 0) +
               (glow.bright != 0 ? 1 : 0) + (glow.blur != 0 ? 1 : 0) + (glow.add != 0 ? 1 : 0) +
               (glow.copy != 0 ? 1 : 0);
    }

    // The parts of the viewport the blurred glow (in glowA, `small` texels)
    // reaches, as scissor boxes relative to the viewport: one box per band of
    // texel rows, spanning the columns that glow in or next to it. A texel
    // that rounds to black adds nothing; a screen pixel reads the two nearest
    // texels each way, so each box reaches one texel past the glowing ones.
    // Empty when nothing glows.
    void FindGlowBands(glm::ivec2 small, glm::ivec2 viewportSize, float intensity) {
        // Cleared before the early return, so that boxes of an earlier frame are not drawn again;
        // no intensity means no boxes and no read-back.
        glowBands.clear();
        if (intensity <= 0.0f) {
            return;
        }
        const std::size_t texels = static_cast<std::size_t>(small.x) * static_cast<std::size_t>(small.y);
        glowPixels.resize(texels * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, glowA.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading into memory waits until the GPU has finished the blur. At an eighth of the size
        // there is little to fetch: a viewport of 1280 by 720 has 160 by 90 texels, 57,600 bytes.
        glReadPixels(0, 0, small.x, small.y, GL_RGBA, GL_UNSIGNED_BYTE, glowPixels.data());
        // Columns of each texel row that glow: first and one past the last.
        glowRows.assign(static_cast<std::size_t>(small.y), glm::ivec2(small.x, 0));
        for (int y = 0; y < small.y; ++y) {
            const std::uint8_t* row = glowPixels.data() + static_cast<std::size_t>(y) * small.x * 4;
            glm::ivec2& span = glowRows[static_cast<std::size_t>(y)];
            for (int x = 0; x < small.x; ++x) {
                // Alpha is left out of the test: a texel counts as glowing when one of its colour
                // bytes is not zero.
                if ((row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2]) != 0) {
                    span.x = std::min(span.x, x);
                    span.y = x + 1;
                }
            }
        }
        // Not always 8: a viewport 1283 wide still gives 160 texels, and the scale is then about
        // 8.02.
        const float scaleX = static_cast<float>(viewportSize.x) / static_cast<float>(small.x);
        const float scaleY = static_cast<float>(viewportSize.y) / static_cast<float>(small.y);
        constexpr int kBandRows = 4;
        for (int y0 = 0; y0 < small.y; y0 += kBandRows) {
            const int y1 = std::min(y0 + kBandRows, small.y);
            glm::ivec2 span(small.x, 0);
            // Looks one row further on either side, because a screen row near the band's edge
            // blends in texels of the next band. The band of rows 4 to 7 takes in rows 3 to 8.
            for (int y = std::max(0, y0 - 1); y < std::min(small.y, y1 + 1); ++y) {
                const glm::ivec2 row = glowRows[static_cast<std::size_t>(y)];
                if (row.y > row.x) {
                    span.x = std::min(span.x, row.x);
                    span.y = std::max(span.y, row.y);
                }
            }
            if (span.y <= span.x) {
                continue;
            }
            // The span is widened by a texel on each side and rounded outwards. With a scale of 8,
            // glowing columns 10 to 12 are the span 10 to 13 and give left 72 and right 112.
            const int left =
                std::max(0, static_cast<int>(std::floor(static_cast<float>(span.x - 1) * scaleX)));
            const int right = std::min(viewportSize.x,
                                       static_cast<int>(std::ceil(static_cast<float>(span.y + 1) * scaleX)));
            // Both edges round the same way, so the top of one band is the bottom of the next: the
            // boxes meet without overlapping, and no pixel gets the glow twice. The last band ends
            // at the viewport's height so that rounding leaves no row out.
            const int bottom = static_cast<int>(std::floor(static_cast<float>(y0) * scaleY));
            const int top = y1 == small.y ? viewportSize.y
                                          : static_cast<int>(std::floor(static_cast<float>(y1) * scaleY));
            glowBands.emplace_back(left, bottom, right - left, top - bottom);
        }
    }

    // The glow: what glows is averaged down to an eighth of the viewport,
    // blurred there along each axis, and added over the scene. The blur's
    // width follows the settings: each of their iterations adds the variance
    // of one nine-texel Gaussian pass at quarter size (3 quarter texels², 48
    // screen pixels²), which at eighth size is 0.75 texels². One horizontal and
    // one vertical pass carry up to 3 texels² (the kernel reaches 8 texels);
    // wider settings take more pass pairs.
    // Adds the glow of the frame in `frame` onto the target; a frame of our
    // own is copied there first, a camera's picture is the target already.
    void RunGlow(const RenderSettings& s, GLuint targetFbo, const glm::ivec4& vp, glm::ivec2 targetSize,
                 GLuint frame) {
        const glm::ivec2 small{std::max(1, vp.z / 8), std::max(1, vp.w / 8)};
        EnsureOwnedTarget(glowA, small, false);
        EnsureOwnedTarget(glowB, small, false);
        // Each pass here fills its whole target, so depth, blending, culling and scissor left over
        // from the scene must not interfere.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        // The viewport as a share of the frame texture, offset first, then size: one starting at
        // 640 with width 640 in a target 1280 wide gives 0.5 and 0.5.
        const glm::vec4 uvRect{static_cast<float>(vp.x) / static_cast<float>(targetSize.x),
                               static_cast<float>(vp.y) / static_cast<float>(targetSize.y),
                               static_cast<float>(vp.z) / static_cast<float>(targetSize.x),
                               static_cast<float>(vp.w) / static_cast<float>(targetSize.y)};

        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, glowA.fbo);
        glViewport(0, 0, small.x, small.y);
        glUseProgram(glow.bright);
        glUniform1i(glow.brightSource, 0);
        glUniform4fv(glow.brightUvRect, 1, glm::value_ptr(uvRect));
        glUniform2f(glow.brightTexel, 1.0f / static_cast<float>(targetSize.x),
                    1.0f / static_cast<float>(targetSize.y));
        glUniform1f(glow.brightThreshold, s.glow.threshold);
        glBindTexture(GL_TEXTURE_2D, frame);
        DrawFullscreen();

        glUseProgram(glow.blur);
        glUniform1i(glow.blurSource, 0);
        // Variances of successive blurs add up, so the total can be split evenly: 4 iterations
        // give 3 in one pair of passes, 5 give 3.75 in two pairs of 1.875.
        const float variance = 0.75f * static_cast<float>(std::clamp(s.glow.iterations, 1, 8));
        const int passes = static_cast<int>(std::ceil(variance / 3.0f));
        const BlurKernel kernel = MakeBlurKernel(variance / static_cast<float>(passes));
        glUniform1f(glow.blurCenter, kernel.center);
        glUniform4fv(glow.blurOffsets, 1, glm::value_ptr(kernel.offsets));
        glUniform4fv(glow.blurWeights, 1, glm::value_ptr(kernel.weights));
        // A texture must not be sampled while it is drawn into, so each pair blurs across from
        // glowA to glowB and then along y back again. The result always ends in glowA, which the
        // read-back and the final add use.
        for (int i = 0; i < passes; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, glowB.fbo);
            glUniform2f(glow.blurStep, 1.0f / static_cast<float>(small.x), 0.0f);
            glBindTexture(GL_TEXTURE_2D, glowA.texture);
            DrawFullscreen();
            glBindFramebuffer(GL_FRAMEBUFFER, glowA.fbo);
            glUniform2f(glow.blurStep, 0.0f, 1.0f / static_cast<float>(small.y));
            glBindTexture(GL_TEXTURE_2D, glowB.texture);
            DrawFullscreen();
        }

        // The scene goes over as it is, and the glow is added on top only
        // where there is any: the same sums as adding the two in one shader
        // (the scene's bytes plus the glow's, rounded once) without a glow
        // lookup for the pixels that do not glow.
        const float intensity = std::max(s.glow.intensity, 0.0f);
        FindGlowBands(small, {vp.z, vp.w}, intensity);
        // The camera's own picture already holds the scene; it only has to be bound again after
        // the read-back bound glowA.
        if (targetFbo != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
            glViewport(vp.x, vp.y, vp.z, vp.w);
        } else if (!ScreenIsMultisampled()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, glowScene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
            // The rectangles are equal, so nearest copies pixel for pixel. A blit obeys the
            // scissor, which is off here.
            glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, vp.x, vp.y, vp.x + vp.z, vp.y + vp.w,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
            glViewport(vp.x, vp.y, vp.z, vp.w);
        } else {
            // A multisampled screen takes no framebuffer copy from a
            // single-sampled buffer.
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
            glViewport(vp.x, vp.y, vp.z, vp.w);
            glUseProgram(glow.copy);
            glUniform1i(glow.copyScene, 0);
            glBindTexture(GL_TEXTURE_2D, glowScene.texture);
            DrawFullscreen();
        }
        if (!glowBands.empty()) {
            glUseProgram(glow.add);
            glUniform1i(glow.addBloom, 0);
            glUniform1f(glow.addIntensity, intensity);
            glBindTexture(GL_TEXTURE_2D, glowA.texture);
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ONE, GL_ONE);
            glEnable(GL_SCISSOR_TEST);
            // Each draw is the same fullscreen triangle, cut down by the scissor to one band, so
            // the glow keeps its place in the viewport. The boxes are relative, hence the
            // viewport's corner is added.
            for (const glm::ivec4& band : glowBands) {
                glScissor(vp.x + band.x, vp.y + band.y, band.z, band.w);
                DrawFullscreen();
            }
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_BLEND);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        ++stats.glowPasses;
    }

    // Draws one camera from start to end. The order matters: plans first, then the instance upload
    // that lays out their runs, the shadow map, the frame, its resolve and its glow. Stats add up
    // over the cameras of a frame. A drawn camera ends with the default framebuffer bound, scissor
    // and blending off and depth writes on.
    void Render(const Camera& camera, const DrawList& list, const RenderSettings& s) {
        ++stats.cameras;
        const glm::ivec2 targetSize = camera.target != nullptr
                                          ? glm::ivec2(camera.target->Width(), camera.target->Height())
                                          : screenSize;
        const glm::ivec4 vp = ViewportPixels(camera.viewport, targetSize);
        if (vp.z <= 0 || vp.w <= 0) {
            return;
        }
        const GlRenderTarget* picture =
            camera.target != nullptr ? &EnsureRenderTarget(*camera.target) : nullptr;
        const GLuint targetFbo = picture != nullptr ? picture->fbo : 0;
        const glm::vec3 cameraPos = CameraPosition(camera);

        PlanBatches(list, camera.cullingMask, cameraPos, PlanPass::Color, plan);
        bool shadows = s.shadows.enabled && s.sun.enabled;
        shadowPlan.Clear();
        if (shadows) {
            PlanBatches(list, camera.cullingMask, cameraPos, PlanPass::Shadow, shadowPlan);
            // With no caster there is no map to draw; the frame then uses the shader variant
            // without shadows and the dummy texture.
            shadows = !shadowPlan.batches.empty();
        }
        PlanParticles(list, camera.cullingMask, cameraPos, particleOrder);
        UploadInstances(list, plan.lines.size() + particleOrder.size());

        glm::mat4 lightViewProj{1.0f};
        if (shadows) {
            lightViewProj = RenderShadowMap(list, s, {vp.z, vp.w});
        }

        const bool clearsColor = camera.clear == ClearMode::SolidColor || camera.clear == ClearMode::Skybox;
        // Without a sky material, a camera that clears to the sky shows its clear colour.
        const bool drawSky = camera.clear == ClearMode::Skybox && s.skybox != nullptr;
        const bool drawsItems = !plan.batches.empty() || !plan.lines.empty() || !particleOrder.empty();
        const bool screenLike = camera.target == nullptr || camera.standsForScreen;
        // The glow needs a camera that clears its colours, as a frame in glowScene is drawn from
        // scratch and then copied over the screen.
        bool glowOn = s.glow.enabled && camera.allowGlow && screenLike && clearsColor;
        glm::vec4 clearColor = camera.clearColor;
        if (glowOn && !drawsItems && !drawSky) {
            // Nothing but the clear colour: its glow is as even as it is (the
            // blur keeps an even picture as it is), so the passes come down
            // to the colour plus its part above the threshold.
            glowOn = false;
            const glm::vec3 rgb(clearColor);
            // With threshold 0.8 and intensity 1.5, a channel of 0.85 becomes 0.85 + 0.05 * 1.5 =
            // 0.925; results are held at 1.
            const glm::vec3 bright = glm::max(rgb - glm::vec3(s.glow.threshold), glm::vec3(0.0f));
            clearColor = glm::vec4(glm::min(rgb + bright * std::max(s.glow.intensity, 0.0f), glm::vec3(1.0f)),
                                   clearColor.a);
        }
        if (glowOn) {
            EnsureGlowPrograms();
        }
        // The screen's own samples smooth a plain frame drawn straight onto
        // it. A frame the glow reads back, or a picture that stands for the
        // screen (a texture has no samples), is drawn into a multisampled
        // buffer of ours with the screen's samples and resolved.
        const int samples = screenLike && (glowOn || targetFbo != 0) ? WindowSamples() : 0;
        // The glow reads the frame from a picture of ours, or from the
        // camera's own picture when it draws into one.
        const bool glowFromOurs = glowOn && targetFbo == 0;
        if (glowFromOurs) {
            // Drawn into straight only without samples: else the resolve fills it.
            EnsureOwnedTarget(glowScene, targetSize, samples == 0);
        }
        if (samples > 0) {
            EnsureMultisampledTarget(glowSceneMultisampled, targetSize, samples);
        }
        // Where the finished frame has to end up; with samples it is drawn into the multisampled
        // buffer first and resolved to here.
        const GLuint frameFbo = glowFromOurs ? glowScene.fbo : targetFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? glowSceneMultisampled.fbo : frameFbo);
        glViewport(vp.x, vp.y, vp.z, vp.w);
        // Clearing part of a target needs the scissor; a whole one is cleared
        // without, which lets the driver take its fast path.
        const bool partial = vp.x != 0 || vp.y != 0 || vp.z != targetSize.x || vp.w != targetSize.y;
        if (partial) {
            glScissor(vp.x, vp.y, vp.z, vp.w);
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        // Clockwise triangles count as front, which is what the materials' cull modes refer to.
        // The colour mask is opened before the clear, which obeys it.
        glFrontFace(GL_CW);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        GLbitfield clearBits = 0;
        if (clearsColor) {
            clearBits |= GL_COLOR_BUFFER_BIT;
            // The glow buffer's alpha is the glow mask: the background does not glow.
            const float alpha = glowOn ? 0.0f : (camera.target != nullptr ? camera.clearColor.a : 1.0f);
            glClearColor(clearColor.r, clearColor.g, clearColor.b, alpha);
        }
        // Depth is cleared even when the colours are kept, so such a camera draws over the earlier
        // picture without being hidden by its depths.
        if (camera.clear != ClearMode::Nothing) {
            clearBits |= GL_DEPTH_BUFFER_BIT;
        }
        if (clearBits != 0) {
            glClear(clearBits);
        }
        if (drawSky) {
            DrawSky(camera, *s.skybox, cameraPos, glowOn ? 0.0f : 1.0f);
        }

        if (drawsItems) {
            main = &ProgramFor(MainFeatures(s, shadows));
            SetFrameUniforms(camera.projection * camera.view, cameraPos, s, lightViewProj, shadows);
        }
        for (const Batch& b : plan.batches) {
            ApplyMaterialState(*b.material, glowOn);
            SetMaterialUniforms(*b.material, b.receiveShadows, glowOn);
            DrawBatch(b, 0);
        }

        if (!plan.lines.empty()) {
            const std::size_t identity = plan.order.size() + shadowPlan.order.size();
            // Resized before the loop, since growing may move the meshes while a batch holds a
            // pointer to one.
            if (lineMeshes.size() < plan.lines.size()) {
                lineMeshes.resize(plan.lines.size());
            }
            for (std::size_t k = 0; k < plan.lines.size(); ++k) {
                const LineItem& li = list.Lines()[plan.lines[k]];
                Mesh& ribbon = lineMeshes[k];
                BuildLineRibbon(*li.line, cameraPos, ribbon);
                if (ribbon.TriangleCount() == 0) {
                    continue;
                }
                const Material& m = li.material != nullptr ? *li.material : lineMaterial;
                ApplyMaterialState(m, glowOn);
                // Overrides the material's cull mode, so a ribbon shows whichever way its
                // triangles wind.
                glDisable(GL_CULL_FACE);
                SetMaterialUniforms(m, false, glowOn);
                // A batch of a single instance, the identity entry behind both runs of items. The
                // ribbon is built for this camera's position, so the next camera builds it again.
                DrawBatch(Batch{&ribbon, &m, false, 0, 1}, identity);
            }
        }
        if (!particleOrder.empty()) {
            const std::size_t identity = plan.order.size() + shadowPlan.order.size();
            if (particleMeshes.size() < particleOrder.size()) {
                particleMeshes.resize(particleOrder.size());
            }
            for (std::size_t k = 0; k < particleOrder.size(); ++k) {
                const ParticleItem& pi = list.Particles()[particleOrder[k]];
                Mesh& quads = particleMeshes[k];
                BuildParticleQuads(*pi.quads, camera.view, quads);
                const Material& m = pi.material != nullptr ? *pi.material : lineMaterial;
                ApplyMaterialState(m, glowOn);
                glDisable(GL_CULL_FACE);
                SetMaterialUniforms(m, false, glowOn);
                DrawBatch(Batch{&quads, &m, false, 0, 1}, identity);
            }
        }
        glBindVertexArray(0);
        // Blended items leave depth writes off, and with them off a later depth clear would do
        // nothing.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);

        if (samples > 0) {
            // Resolved before the glow reads the frame, or into the camera's picture.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, glowSceneMultisampled.fbo);
            // A resolving blit needs the same rectangle on both sides. Only colour is carried
            // over; depth stays behind in the multisampled buffer.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
            glBlitFramebuffer(vp.x, vp.y, vp.x + vp.z, vp.y + vp.w, vp.x, vp.y, vp.x + vp.z, vp.y + vp.w,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        }
        if (glowOn) {
            // picture is set whenever glowFromOurs is false here, as the target framebuffer is
            // then not 0.
            RunGlow(s, targetFbo, vp, targetSize, glowFromOurs ? glowScene.texture : picture->texture);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Reads RGBA whatever the caller wants, because GL ES always allows that format for such
    // buffers, and drops alpha afterwards for three channels. channels must be 3 or 4. The read
    // waits for the GPU, and the default framebuffer is left bound.
    Image ReadFramebuffer(GLuint fbo, glm::ivec2 size, int channels) {
        Image image{size.x, size.y, channels, {}};
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                                       4);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        image.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                            static_cast<std::size_t>(channels));
        // GL rows run bottom to top; images run top to bottom.
        for (int y = 0; y < size.y; ++y) {
            const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * size.x * 4;
            std::uint8_t* dst = image.pixels.data() + static_cast<std::size_t>(y) * size.x * channels;
            if (channels == 4) {
                std::memcpy(dst, src, static_cast<std::size_t>(size.x) * 4);
            } else {
                for (int x = 0; x < size.x; ++x) {
                    dst[x * 3] = src[x * 4];
                    dst[x * 3 + 1] = src[x * 4 + 1];
                    dst[x * 3 + 2] = src[x * 4 + 2];
                }
            }
        }
        return image;
    }
};

GlesRenderer::GlesRenderer() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type that the unique_ptr can delete.
GlesRenderer::~GlesRenderer() = default;

// The size is at least 1 by 1, so a window without area leads to no division by zero. Call it
// before the frame's Render calls: the counts start again from zero here.
void GlesRenderer::BeginFrame(glm::ivec2 screenSize) {
    m_impl->screenSize = glm::max(screenSize, glm::ivec2(1));
    m_impl->stats = {};
}

void GlesRenderer::Render(const Camera& camera, const DrawList& list, const RenderSettings& settings) {
    m_impl->Render(camera, list, settings);
}

// Hands the commands to the GPU without waiting for them, which is what Finish does.
void GlesRenderer::EndFrame() {
    glFlush();
}

void GlesRenderer::Prepare(const RenderSettings& settings) {
    m_impl->Prepare(settings);
}

int GlesRenderer::ProgramCount() const {
    return m_impl->ProgramCount();
}

// Call it before the window's buffers are swapped, since their contents may be undefined
// afterwards.
Image GlesRenderer::CaptureScreen() {
    return m_impl->ReadFramebuffer(0, m_impl->screenSize, 3);
}

// A texture not used with this renderer before gets its GPU target here first.
Image GlesRenderer::ReadPixels(const RenderTexture& texture) {
    const GLuint fbo = m_impl->EnsureRenderTarget(texture).fbo;
    return m_impl->ReadFramebuffer(fbo, {texture.Width(), texture.Height()}, 4);
}

const RenderStats& GlesRenderer::FrameStats() const {
    return m_impl->stats;
}
glm::ivec2 GlesRenderer::ScreenSize() const {
    return m_impl->screenSize;
}

// glGetString gives null on an error, for example with no current context, and a std::string must
// not be built from null.
std::string GlesRenderer::DeviceDescription() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + " / " + (version != nullptr ? version : "?");
}

void GlesRenderer::Finish() {
    glFinish();
}

} // namespace Tolvane::Engine::Render
