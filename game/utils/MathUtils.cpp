/*
 * Small stateless math helpers, except that the probability draw reseeds the generator it is
 * given.
 */
#include "game/utils/MathUtils.h"

#include <cmath>

namespace Tolvane::Scripts::Utils {

float MathUtils::MapValue(float x, float xLeft, float xRight, float resLeft, float resRight) {
    // Guards the division below against a zero-width source range.
    if (xLeft == xRight) {
        return resLeft;
    }
    return (x - xLeft) / (xRight - xLeft) * (resRight - resLeft) + resLeft;
}

float MathUtils::WrapAngle(float angle) {
    const float r = std::fmod(angle, 360.0f);
    // 270 gives -90 and 540 gives 180, while -270 stays -270.
    return r > 180.0f ? r - 360.0f : r;
}

float MathUtils::Distance(const Engine::Vector3& a, const Engine::Vector3& b) {
    const Engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

Engine::Vector3 MathUtils::LerpByDistance(const Engine::Vector3& start, const Engine::Vector3& end,
                                          float percent) {
    return start + (end - start) * percent;
}

// Equal ticks repeat the same draw, and the reseeding also restarts the sequence for other users
// of the generator. A probability of 0 never succeeds; 100 always does.
bool MathUtils::GetProbabilityBool(int probability, Engine::Random& sharedRandom, std::int64_t clockTicks) {
    sharedRandom.SetSeed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(clockTicks) & 0xFFFFFFFFu));
    return sharedRandom.Range(0, 100) < probability;
}

} // namespace Tolvane::Scripts::Utils
