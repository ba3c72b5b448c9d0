/*
 * Moves the edges of UI rectangles through their corner offsets, measures them in world space and
 * rebuilds their layout late in a frame. The horizontal setters hand back a tween from the scene's
 * tween service, while the vertical ones write the offset at once. A layout rebuild runs as a
 * routine on a host component, so its callback comes later than the call.
 */
#include "game/ui/RectTransformExtensions.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Layout.h"

namespace Tolvane::Scripts::Utils {

namespace {

Engine::Tweening::TweenEngine& Tweens(const Engine::UI::RectTransform& rect) {
    return rect.GetScene().Service<Engine::Tweening::TweenEngine>();
}

// A free routine: its parameters live in the coroutine frame, so nothing dangles.
Engine::Routine RebuildAtEndOfFrame(Engine::ObjectRef<Engine::UI::RectTransform> rect,
                                    std::function<void()> callback) {
    co_await Engine::EndOfFrame{};
    // The wait gives the rectangle time to be destroyed, so the reference is resolved only now.
    if (Engine::UI::RectTransform* r = rect.Get()) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
    }
    // Outside the check above, so a caller waiting on the callback hears back even when the
    // rectangle is gone.
    if (callback) {
        callback();
    }
}

} // namespace

Engine::Tweening::Tween RectTransformExtensions::SetLeft(RectTransform& rect, float left, float duration,
                                                         Engine::Tweening::Ease easing,
                                                         std::function<void()> callback) {
    RectTransform* r = &rect;
    auto tween = Tweens(rect)
                     .To<float>([r] { return r->OffsetMin().x; },
                                [r](float x) {
                                    // Reads y afresh on each update, so a SetBottom made while the
                                    // tween runs is kept.
                                    r->SetOffsetMin({x, r->OffsetMin().y});
                                },
                                -left, duration)
                     .SetEase(easing)
                     .SetTarget(Engine::Tweening::TweenTarget::Of(rect));
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}

Engine::Tweening::Tween RectTransformExtensions::SetRight(RectTransform& rect, float right, float duration,
                                                          Engine::Tweening::Ease easing,
                                                          std::function<void()> callback) {
    RectTransform* r = &rect;
    auto tween = Tweens(rect)
                     .To<float>([r] { return r->OffsetMax().x; },
                                [r](float x) {
                                    // A right of -30 ends with the offset's x at 30, and y is left
                                    // as it stands.
                                    r->SetOffsetMax({x, r->OffsetMax().y});
                                },
                                -right, duration)
                     .SetEase(easing)
                     .SetTarget(Engine::Tweening::TweenTarget::Of(rect));
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}

void RectTransformExtensions::SetTop(RectTransform& rect, float top) {
    // Negated because an inset from the top runs downwards: a top of 142 stores -142, while
    // SetBottom stores its value unchanged.
    rect.SetOffsetMax({rect.OffsetMax().x, -top});
}

void RectTransformExtensions::SetBottom(RectTransform& rect, float bottom) {
    rect.SetOffsetMin({rect.OffsetMin().x, bottom});
}

Engine::UI::Rect RectTransformExtensions::WorldRect(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    // Two opposite corners are enough: (10, 20) and (110, 70) give x 10, y 20, width 100, height
    // 50.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void RectTransformExtensions::RebuildLayout(RectTransform& rect, Engine::Component& host,
                                            std::function<void()> callback) {
    host.StartRoutine(RebuildAtEndOfFrame(Engine::ObjectRef<RectTransform>(&rect), std::move(callback)));
}

} // namespace Tolvane::Scripts::Utils
