#pragma once

// What one camera renders and where: view and projection, the part of the
// target it covers, how it clears, which layers it sees, and its target (the
// screen or a render texture). Plain data: the game's camera component fills
// one per frame from its transform and lens.

#include "engine/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>

namespace Tolvane::Engine::Render {

class RenderTexture;

enum class ClearMode {
    Skybox,     // the settings' sky material, or the clear colour without one
    SolidColor, // the clear colour
    DepthOnly,  // keeps the colour (an overlay camera), clears depth
    Nothing,
};

// Normalised rectangle of the target, origin bottom-left.
struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

struct Camera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Viewport viewport;
    ClearMode clear = ClearMode::SolidColor;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = kAllLayers;
    // Null renders to the screen. The render texture must outlive the call.
    const RenderTexture* target = nullptr;
    // Whether the glow post effect runs for this camera (when the settings
    // switch it on). Render-texture cameras glow only when they stand for
    // the screen.
    bool allowGlow = true;
    // The target is a picture of the screen that a later pass puts on it
    // (an image effect's input): drawn as the screen would be, with the
    // screen's samples and its glow.
    bool standsForScreen = false;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Left-handed projections: the camera looks down its +Z, depth -1..1.
glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// orthographicSize is half the view height in world units.
glm::mat4 OrthographicLH(float orthographicSize, float aspect, float nearPlane, float farPlane);
glm::mat4 LookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// The view matrix of a camera placed at `position` turned by `rotation`
// (the inverse of its world pose; scale is ignored).
glm::mat4 ViewFromPose(const glm::vec3& position, const glm::quat& rotation);

glm::vec3 CameraPosition(const Camera& camera);
glm::vec3 CameraForward(const Camera& camera);
// Pixel rectangle (x, y, width, height) of the camera on a target of that size.
glm::ivec4 ViewportPixels(const Viewport& viewport, glm::ivec2 targetSize);

// Screen pixels, origin bottom-left, y up; z is the distance in front of the
// camera along its view axis (negative behind it).
glm::vec3 WorldToScreenPoint(const Camera& camera, glm::ivec2 targetSize, const glm::vec3& world);
// The ray from the camera through a screen pixel (origin on the near plane).
Ray ScreenPointToRay(const Camera& camera, glm::ivec2 targetSize, const glm::vec2& screen);

} // namespace Tolvane::Engine::Render
