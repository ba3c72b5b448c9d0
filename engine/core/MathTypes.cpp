#include "engine/core/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
} // namespace

Quaternion QuatFromEuler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDegToRad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * kDegToRad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * kDegToRad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod of a tiny negative number plus 360 can round to exactly 360.
    if (r >= 360.0f) {
        r -= 360.0f;
    }
    // Snap values that are within float noise of a whole degree so that reading
    // back (0, 90, 0) does not give 89.99999.
    const float rounded = std::round(r);
    if (std::fabs(r - rounded) < 1e-3f) {
        r = rounded >= 360.0f ? 0.0f : rounded;
    }
    return r;
}

Vector3 EulerFromQuat(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[col][row]. Element (row r, col c) is m[c][r].
    const float m12 = m[2][1];
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis; keep roll at 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(x * kRadToDeg), Repeat360(y * kRadToDeg), Repeat360(z * kRadToDeg)};
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace Tolvane::Engine
