/*
 * Builds left-handed view and projection matrices and maps points between world space and target
 * pixels. WorldToScreenPoint and ScreenPointToRay both start from ViewportPixels, so they agree on
 * the camera's rectangle. They also share the -1 to 1 depth range of the projections built here,
 * and a projection with another range would shift the ray's origin.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace Tolvane::Engine::Render {

glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 OrthographicLH(float orthographicSize, float aspect, float nearPlane, float farPlane) {
    const float h = orthographicSize;
    // The width follows from the height: size 5 at aspect 0.5 shows 10 units high and 5 wide.
    const float w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
}

glm::mat4 LookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    return glm::lookAtLH(eye, target, up);
}

glm::mat4 ViewFromPose(const glm::vec3& position, const glm::quat& rotation) {
    // inverse(T * R) = R^T * T^-1
    const glm::mat4 rt = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    // The conjugate equals the inverse only for a unit quaternion, hence the normalize.
    return rt * glm::translate(glm::mat4(1.0f), -position);
}

glm::vec3 CameraPosition(const Camera& camera) {
    // The inverse view is the camera's world pose, and its last column holds the position.
    return glm::vec3(glm::inverse(camera.view)[3]);
}

glm::vec3 CameraForward(const Camera& camera) {
    // The view matrix's third row is the camera's +Z axis in world space.
    const glm::mat4& v = camera.view;
    return glm::normalize(glm::vec3(v[0][2], v[1][2], v[2][2]));
}

glm::ivec4 ViewportPixels(const Viewport& viewport, glm::ivec2 targetSize) {
    // Edges are rounded instead of sizes, so neighbouring viewports meet without a gap or overlap.
    // Two halves of a 101-pixel target cover 0 to 51 and 51 to 101.
    const auto x0 = static_cast<int>(std::lround(viewport.x * static_cast<float>(targetSize.x)));
    const auto y0 = static_cast<int>(std::lround(viewport.y * static_cast<float>(targetSize.y)));
    const auto x1 =
        static_cast<int>(std::lround((viewport.x + viewport.width) * static_cast<float>(targetSize.x)));
    const auto y1 =
        static_cast<int>(std::lround((viewport.y + viewport.height) * static_cast<float>(targetSize.y)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::vec3 WorldToScreenPoint(const Camera& camera, glm::ivec2 targetSize, const glm::vec3& world) {
    const glm::ivec4 vp = ViewportPixels(camera.viewport, targetSize);
    const glm::vec4 viewPos = camera.view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = camera.projection * viewPos;
    // Keeps a point in the camera's plane from dividing by zero. Behind a perspective camera w is
    // negative and x and y come out mirrored, so check z first.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {static_cast<float>(vp.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(vp.z),
            static_cast<float>(vp.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(vp.w), viewPos.z};
}

Ray ScreenPointToRay(const Camera& camera, glm::ivec2 targetSize, const glm::vec2& screen) {
    const glm::ivec4 vp = ViewportPixels(camera.viewport, targetSize);
    const glm::vec2 ndc{
        (screen.x - static_cast<float>(vp.x)) / static_cast<float>(std::max(1, vp.z)) * 2.0f - 1.0f,
        (screen.y - static_cast<float>(vp.y)) / static_cast<float>(std::max(1, vp.w)) * 2.0f - 1.0f};
    const glm::mat4 inv = glm::inverse(camera.projection * camera.view);
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

} // namespace Tolvane::Engine::Render
