#include "OffscreenSupport.h"

#include <cstdlib>
#include <dlfcn.h>
#include <link.h>

// Mesa and the system libraries keep some allocations until the process
// ends; they are not ours, so the leak checker of sanitizer builds is told to
// skip them (KeepGraphicsLibrariesLoaded makes their names findable).

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libX11\n";
}

namespace Tolvane::Engine::Render::Testing {

void UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

void KeepGraphicsLibrariesLoaded() {
    // SDL unloads EGL, and EGL the Mesa driver, when the last window goes.
    // The leak checker runs at exit and can only name libraries still mapped,
    // so pin every library loaded so far.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

void OffscreenTest::SetUp() {
    UseOffscreenDriver();
    Reopen(kSize);
    KeepGraphicsLibrariesLoaded();
}

void OffscreenTest::Reopen(glm::ivec2 size, int multisamples, bool highDpi) {
    renderer.reset();
    platform.reset();
    SdlPlatformOptions options;
    options.width = size.x;
    options.height = size.y;
    options.hidden = true;
    options.vsync = false;
    options.multisamples = multisamples;
    options.highDpi = highDpi;
    platform = std::make_unique<SdlPlatform>(options);
    renderer = std::make_unique<GlesRenderer>();
}

void OffscreenTest::TearDown() {
    renderer.reset();
    platform.reset();
}

Image OffscreenTest::Draw(const Camera& camera, const DrawList& list, const RenderSettings& settings) {
    renderer->BeginFrame(platform->DrawableSize());
    renderer->Render(camera, list, settings);
    renderer->EndFrame();
    return renderer->CaptureScreen();
}

int PixelDistance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        d = std::max(d, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
    }
    return d;
}

} // namespace Tolvane::Engine::Render::Testing
