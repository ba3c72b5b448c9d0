// Screen capture: the game asks for a picture of the next finished frame, and whoever draws the
// screen answers it (the window's view after drawing, an offscreen picture in runs without one).
#pragma once

#include "engine/render/Image.h"

#include <functional>
#include <optional>
#include <vector>

namespace Tolvane::Engine::Render {

class ScreenCapture {
public:
    // Receives the picture, or nothing when no frame could be captured.
    using Callback = std::function<void(std::optional<Image>)>;
    // Draws a picture on demand (runs that do not draw every frame).
    using Source = std::function<std::optional<Image>()>;

    // Asks for the next frame drawn after this call, UI included.
    void Request(Callback callback);
    bool HasPending() const { return !m_pending.empty(); }

    // The drawer's answer: the frame just drawn goes to every request waiting.
    void Deliver(const Image& frame);

    void SetSource(Source source) { m_source = std::move(source); }

    // Called at the end of every frame. A request that has waited a whole
    // frame without a drawn frame is answered from the source, or with nothing
    // when there is none, so a request never waits forever.
    void EndFrame();

private:
    struct Pending {
        Callback callback;
        int framesWaited = 0;
    };
    std::vector<Pending> m_pending;
    Source m_source;
};

} // namespace Tolvane::Engine::Render
