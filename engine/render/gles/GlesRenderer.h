#pragma once

// The OpenGL ES 3.0 backend. Construct it with the GL context current (the
// SDL platform makes one); keep that context current while it is used.
//
// Per camera it plans the draw list (PlanBatches), uploads what changed,
// renders the shadow map when shadows are on, clears or draws the sky, draws
// each batch with one instanced call, then the lines, then the glow pass when
// glow is on.

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace Tolvane::Engine::Render {

class GlesRenderer final : public Renderer {
public:
    // Throws std::runtime_error when a shader does not compile (with the log).
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void BeginFrame(glm::ivec2 screenSize) override;
    void Render(const Camera& camera, const DrawList& list, const RenderSettings& settings) override;
    void EndFrame() override;
    Image CaptureScreen() override;
    Image ReadPixels(const RenderTexture& texture) override;
    const RenderStats& FrameStats() const override;
    glm::ivec2 ScreenSize() const override;
    std::string_view BackendName() const override { return "gles3"; }

    // Builds now the shader programs a frame with these settings draws with
    // that no frame has needed yet, so that the first such frame does not
    // wait for the driver's compiler. Frames build what they need themselves:
    // this only moves the work to a moment of the caller's choosing (right
    // after the first frame is on the screen).
    void Prepare(const RenderSettings& settings);
    // Shader programs built so far.
    int ProgramCount() const;

    // GL_RENDERER and GL_VERSION of the context, for logs.
    std::string DeviceDescription() const;
    // Waits until the GPU has finished the commands so far (benchmarks).
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Tolvane::Engine::Render
