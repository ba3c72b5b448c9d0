#pragma once

// Easing curves: the Penner family plus Linear.

#include "engine/core/EnumInfo.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace Tolvane::Engine::Tweening {

// The standard Penner easing family plus Linear. Every curve maps 0 to 0 and
// 1 to 1; Back and Elastic overshoot in between. Authored data names eases by
// these member names (see EaseName / ParseEase).
enum class Ease : int {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of every tween that does not set one. One ease for the whole game,
// so "the default ease" looks the same wherever code leaves it out.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Overshoot of the Back family (about 10% past the end).
inline constexpr float kBackOvershoot = 1.70158f;

// An authored curve or any other easing: progress in [0, 1] to eased progress.
using EaseFunction = std::function<float(float)>;

// Evaluates `ease` at progress t (t is expected in [0, 1]).
float Evaluate(Ease ease, float t);

// Member name of an ease ("OutBack"), and the ease of a name. ParseEase is
// case-sensitive and returns nothing for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

// Every ease in declaration order.
std::span<const Ease> AllEases();

} // namespace Tolvane::Engine::Tweening

TOLVANE_ENUM_TRAITS(Tolvane::Engine::Tweening::Ease, {Tolvane::Engine::Tweening::Ease::Linear, "Linear"},
                    {Tolvane::Engine::Tweening::Ease::InSine, "InSine"},
                    {Tolvane::Engine::Tweening::Ease::OutSine, "OutSine"},
                    {Tolvane::Engine::Tweening::Ease::InOutSine, "InOutSine"},
                    {Tolvane::Engine::Tweening::Ease::InQuad, "InQuad"},
                    {Tolvane::Engine::Tweening::Ease::OutQuad, "OutQuad"},
                    {Tolvane::Engine::Tweening::Ease::InOutQuad, "InOutQuad"},
                    {Tolvane::Engine::Tweening::Ease::InCubic, "InCubic"},
                    {Tolvane::Engine::Tweening::Ease::OutCubic, "OutCubic"},
                    {Tolvane::Engine::Tweening::Ease::InOutCubic, "InOutCubic"},
                    {Tolvane::Engine::Tweening::Ease::InQuart, "InQuart"},
                    {Tolvane::Engine::Tweening::Ease::OutQuart, "OutQuart"},
                    {Tolvane::Engine::Tweening::Ease::InOutQuart, "InOutQuart"},
                    {Tolvane::Engine::Tweening::Ease::InQuint, "InQuint"},
                    {Tolvane::Engine::Tweening::Ease::OutQuint, "OutQuint"},
                    {Tolvane::Engine::Tweening::Ease::InOutQuint, "InOutQuint"},
                    {Tolvane::Engine::Tweening::Ease::InExpo, "InExpo"},
                    {Tolvane::Engine::Tweening::Ease::OutExpo, "OutExpo"},
                    {Tolvane::Engine::Tweening::Ease::InOutExpo, "InOutExpo"},
                    {Tolvane::Engine::Tweening::Ease::InCirc, "InCirc"},
                    {Tolvane::Engine::Tweening::Ease::OutCirc, "OutCirc"},
                    {Tolvane::Engine::Tweening::Ease::InOutCirc, "InOutCirc"},
                    {Tolvane::Engine::Tweening::Ease::InBack, "InBack"},
                    {Tolvane::Engine::Tweening::Ease::OutBack, "OutBack"},
                    {Tolvane::Engine::Tweening::Ease::InOutBack, "InOutBack"},
                    {Tolvane::Engine::Tweening::Ease::InElastic, "InElastic"},
                    {Tolvane::Engine::Tweening::Ease::OutElastic, "OutElastic"},
                    {Tolvane::Engine::Tweening::Ease::InOutElastic, "InOutElastic"},
                    {Tolvane::Engine::Tweening::Ease::InBounce, "InBounce"},
                    {Tolvane::Engine::Tweening::Ease::OutBounce, "OutBounce"},
                    {Tolvane::Engine::Tweening::Ease::InOutBounce, "InOutBounce"})
