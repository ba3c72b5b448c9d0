#pragma once

// GLSL ES 3.00 sources of the built-in shaders, and the vertex layout they
// read. Shared with the benchmarks, which draw the same meshes with the same
// shaders by hand to measure what the renderer adds.

#include <cstdint>
#include <string>

namespace Tolvane::Engine::Render::Gles {

// Attribute locations.
enum AttributeLocation : unsigned {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kModel0 = 4, // four columns of the world matrix, per instance
    kTint = 8,   // per instance
};

// Interleaved vertex as uploaded: 36 bytes.
struct GpuVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(GpuVertex) == 36);

// Per-instance data: 80 bytes.
struct GpuInstance {
    float world[16];
    float tint[4];
};
static_assert(sizeof(GpuInstance) == 80);

// Features of the main shader, each compiled in only when a camera uses it.
enum MainFeature : unsigned {
    kFeatureShadows = 1,
    kFeaturePointLights = 2,
    kFeatureFog = 4,
};
std::string MainVertexSource(unsigned features);
std::string MainFragmentSource(unsigned features);

extern const char* const kDepthVertexShader;
extern const char* const kDepthFragmentShader;
extern const char* const kFullscreenVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kBrightFragmentShader;
extern const char* const kBlurFragmentShader;
extern const char* const kSceneCopyFragmentShader;
extern const char* const kGlowAddFragmentShader;

} // namespace Tolvane::Engine::Render::Gles
