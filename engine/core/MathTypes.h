#pragma once

// Math types of the engine (vectors, quaternions, colours) and the world frame.

#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tolvane::Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The world frame is left-handed: +X right, +Y up, +Z forward. A positive yaw
// turns +Z toward +X. Euler angles are degrees applied Z first, then X, then Y,
// so (0, yaw, 0) is a pure yaw and a tilt (x, 0, 0) tips an object after its yaw.
Quaternion QuatFromEuler(const Vector3& degrees);

// Inverse of QuatFromEuler with every component brought into [0, 360).
Vector3 EulerFromQuat(const Quaternion& rotation);

// Brings an angle in degrees into [0, 360).
float Repeat360(float degrees);

Color LerpColor(const Color& a, const Color& b, float t);

} // namespace Tolvane::Engine
