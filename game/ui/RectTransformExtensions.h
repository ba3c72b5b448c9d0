#pragma once

// Helpers on UI rectangles.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace Tolvane::Scripts::Utils {

// Helpers on UI rectangles.
struct RectTransformExtensions {
    using Rect = Engine::UI::Rect;
    using RectTransform = Engine::UI::RectTransform;

    // Tweens the lower-left offset's x to -left (callers pass the negated
    // inset they want), applying it on every update; then the callback.
    static Engine::Tweening::Tween SetLeft(RectTransform& rect, float left, float duration,
                                           Engine::Tweening::Ease easing,
                                           std::function<void()> callback = nullptr);
    // The same for the upper-right offset's x, to -right.
    static Engine::Tweening::Tween SetRight(RectTransform& rect, float right, float duration,
                                            Engine::Tweening::Ease easing,
                                            std::function<void()> callback = nullptr);
    // The upper-right offset's y becomes -top, at once.
    static void SetTop(RectTransform& rect, float top);
    // The lower-left offset's y becomes bottom, at once.
    static void SetBottom(RectTransform& rect, float bottom);
    // The world corners as (x, y, width, height), from the lower-left to the upper-right corner.
    static Rect WorldRect(const RectTransform& rect);
    // Strict: touching edges do not overlap.
    static bool Overlaps(const Rect& a, const Rect& b) { return a.Overlaps(b); }
    static bool Overlaps(const RectTransform& a, const RectTransform& b) {
        return WorldRect(a).Overlaps(WorldRect(b));
    }
    // On `host`: waits for the end of the frame, rebuilds the rectangle's layout at once, then calls back.
    static void RebuildLayout(RectTransform& rect, Engine::Component& host,
                              std::function<void()> callback = nullptr);
};

} // namespace Tolvane::Scripts::Utils
