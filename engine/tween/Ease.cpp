/*
 * Computes easing curves and converts eases to and from their names. Evaluate pins the ends, then
 * picks a formula by ease; the power and bounce families go through small helpers, while the
 * others are written out in the switch. Names come from the enum's traits table in the header, and
 * AllEases builds its list from the numeric values of the enum, so both depend on how Ease is
 * declared.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tolvane::Engine::Tweening {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;

// Bounce: four parabolic arcs that touch 1 at 1/2.75, 2/2.75 and 2.5/2.75.
float BounceOut(float t) {
    // 7.5625 is 2.75 squared, so the first arc, n * t * t, reaches exactly 1 at t = 1/2.75.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        // Centres the arc between its two touches. At either edge the shifted t is 0.5/2.75 in
        // size, so the square term gives 0.25 and 0.25 + 0.75 = 1; the later arcs join the same
        // way with 0.0625 + 0.9375 and 0.015625 + 0.984375.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float t, int power) {
    float r = 1.0f;
    for (int i = 0; i < power; ++i) {
        r *= t;
    }
    return r;
}

// In/Out/InOut of t^power; the Out form mirrors the In form.
float PowerIn(float t, int power) {
    return Pow(t, power);
}
float PowerOut(float t, int power) {
    return 1.0f - Pow(1.0f - t, power);
}
float PowerInOut(float t, int power) {
    // Each half covers half the height and both meet at 0.5. With power 2, t = 0.25 gives 0.5 *
    // 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    if (t < 0.5f) {
        return 0.5f * Pow(2.0f * t, power);
    }
    return 1.0f - 0.5f * Pow(2.0f - 2.0f * t, power);
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Pin the ends so that every tween lands exactly on its end value, whatever
    // rounding the curve's formula has at 1.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return PowerIn(t, 2);
    case Ease::OutQuad:
        // Equal to 1 - (1 - t)^2, which is PowerOut with power 2 multiplied out.
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return PowerInOut(t, 2);
    case Ease::InCubic:
        return PowerIn(t, 3);
    case Ease::OutCubic:
        return PowerOut(t, 3);
    case Ease::InOutCubic:
        return PowerInOut(t, 3);
    case Ease::InQuart:
        return PowerIn(t, 4);
    case Ease::OutQuart:
        return PowerOut(t, 4);
    case Ease::InOutQuart:
        return PowerInOut(t, 4);
    case Ease::InQuint:
        return PowerIn(t, 5);
    case Ease::OutQuint:
        return PowerOut(t, 5);
    case Ease::InOutQuint:
        return PowerInOut(t, 5);
    case Ease::InExpo:
        // The formula tends to 2^-10, about 0.001, near t = 0, so the curve leaves the pinned 0
        // with a tiny step.
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) {
            return 0.0f;
        }
        if (t >= 1.0f) {
            return 1.0f;
        }
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
        // The max keeps the argument of sqrt from going below zero, which would give NaN.
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
        const float u = t - 1.0f;
        return std::sqrt(std::max(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc:
        if (t < 0.5f) {
            return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
        } else {
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
    case Ease::InBack: {
        constexpr float s = kBackOvershoot;
        // Negative while t is below s / (s + 1), about 0.63, which is the pull back before the
        // start; t = 0.5 gives about -0.088.
        return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
        constexpr float s = kBackOvershoot;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the larger overshoot keeps the dip near 10% of the
        // full range.
        constexpr float s = kBackOvershoot * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InElastic: {
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        // One wave lasts 0.3 of the progress. At t = 1 the sine's angle is -0.75 * c = -pi/2, so
        // the formula arrives at 1.
        constexpr float c = 2.0f * kPi / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        constexpr float c = 2.0f * kPi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0f || t >= 1.0f) {
            return t <= 0.0f ? 0.0f : 1.0f;
        }
        // At t = 0.5 the angle is -1.125 * c = -pi/2 in both branches, so both give 0.5 and the
        // halves join.
        constexpr float c = 2.0f * kPi / 4.5f;
        if (t < 0.5f) {
            return -0.5f * std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c);
        }
        return 0.5f * std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce:
        return BounceOut(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + BounceOut(2.0f * t - 1.0f));
    }
    // Reached only for a value that is not an enumerator, which is then treated as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& member : EnumMembers<Ease>()) {
        if (member.value == ease) {
            return member.name;
        }
    }
    return {};
}

std::optional<Ease> ParseEase(std::string_view name) {
    Ease ease{};
    if (EnumTryParse(name, ease)) {
        return ease;
    }
    return std::nullopt;
}

std::span<const Ease> AllEases() {
    static const auto all = [] {
        // The size is taken from InOutBounce, so it must stay the last enumerator and the values
        // must run from 0 without gaps. The array is static because the returned span points into
        // it.
        std::array<Ease, static_cast<size_t>(Ease::InOutBounce) + 1> eases{};
        for (size_t i = 0; i < eases.size(); ++i) {
            eases[i] = static_cast<Ease>(i);
        }
        return eases;
    }();
    return all;
}

} // namespace Tolvane::Engine::Tweening
