#pragma once

// A hidden SDL window with a GL ES context under the offscreen video driver,
// and a GlesRenderer on it, for tests that draw.

#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tolvane::Engine::Render::Testing {

// Forces the offscreen driver (whatever display the machine has) and the
// quiet settings the screenshot tests run with. Call before SDL starts.
void UseOffscreenDriver();

// Keeps the GL libraries mapped until the process ends (see the .cpp).
void KeepGraphicsLibrariesLoaded();

class OffscreenTest : public ::testing::Test {
protected:
    // Small screens keep software rendering fast; portrait like the phone.
    static constexpr glm::ivec2 kSize{180, 320};

    void SetUp() override;
    void TearDown() override;

    // Closes the window and opens a hidden one of `size` (with `multisamples`
    // samples a pixel when above 0; `highDpi` off keeps pixels equal to
    // points), with a fresh renderer on it.
    void Reopen(glm::ivec2 size, int multisamples = 0, bool highDpi = true);

    // Renders one frame of one camera and returns the screen.
    Image Draw(const Camera& camera, const DrawList& list, const RenderSettings& settings = {});

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<GlesRenderer> renderer;
};

// Channel difference of two RGB pixels, the largest of the three.
int PixelDistance(const std::uint8_t* a, const std::uint8_t* b);

} // namespace Tolvane::Engine::Render::Testing
