#pragma once

// The renderer interface. A frame is BeginFrame, one Render per camera in the
// order they should draw (render-texture cameras first, then the screen
// cameras), then EndFrame; the platform presents the screen after that.
// CaptureScreen reads what the frame drew and belongs between the last Render
// and the present.

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

#include <string_view>

namespace Tolvane::Engine::Render {

struct RenderStats {
    std::uint32_t cameras = 0;
    std::uint32_t drawCalls = 0;
    std::uint32_t instances = 0;
    std::uint64_t triangles = 0;
    std::uint32_t shadowPasses = 0;
    std::uint32_t glowPasses = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // screenSize is the drawable size in pixels.
    virtual void BeginFrame(glm::ivec2 screenSize) = 0;
    virtual void Render(const Camera& camera, const DrawList& list, const RenderSettings& settings) = 0;
    virtual void EndFrame() = 0;

    // The screen as RGB, rows top to bottom.
    virtual Image CaptureScreen() = 0;
    // A render texture's colour as RGBA, rows top to bottom.
    virtual Image ReadPixels(const RenderTexture& texture) = 0;

    // Counts of the frame in progress (or the last one after EndFrame).
    virtual const RenderStats& FrameStats() const = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual std::string_view BackendName() const = 0;
};

} // namespace Tolvane::Engine::Render
