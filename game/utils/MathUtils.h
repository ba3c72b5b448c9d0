#pragma once

// Math utilities: value mapping, angle wrapping, probabilities.

#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"

#include <cstdint>

namespace Tolvane::Scripts::Utils {

struct MathUtils {
    // (x − xLeft) ÷ (xRight − xLeft) × (resRight − resLeft) + resLeft, unclamped;
    // resLeft when xLeft equals xRight.
    static float MapValue(float x, float xLeft, float xRight, float resLeft, float resRight);
    static bool IsValueInRange(int value, int min, int max) { return min <= value && value <= max; }
    static bool IsValueInRangeExc(int value, int min, int maxExc) { return min <= value && value < maxExc; }
    static bool IsValueInRange(float value, float min, float max) { return min <= value && value <= max; }
    static bool IsValueInRangeExc(float value, float min, float maxExc) {
        return min <= value && value < maxExc;
    }
    // Remainder of angle ÷ 360 keeping the sign; shifted by −360 only when above 180.
    static float WrapAngle(float angle);
    // Squared straight-line distance (no square root).
    static float Distance(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector3 LerpByDistance(const Engine::Vector3& start, const Engine::Vector3& end,
                                          float percent);
    // Re-seeds the shared generator from the clock's tick count (low 32 bits),
    // draws 0..99 and tells whether the draw is below `probability`.
    static bool GetProbabilityBool(int probability, Engine::Random& sharedRandom, std::int64_t clockTicks);
};

} // namespace Tolvane::Scripts::Utils
