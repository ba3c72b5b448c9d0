#pragma once

// UI element: the show and hide contract of panels and their parts.

#include "engine/core/Component.h"

#include <functional>

namespace Tolvane::Scripts::UI {

// The show and hide contract shared by panels and their animated parts. Each
// operation calls its callback once it has finished (animators when their
// tween ends); see each implementation for which ones call back at all.
class UIElement : public Engine::Component {
public:
    using Callback = std::function<void()>;

    virtual void Show(Callback callback, float showDelay) = 0;
    virtual void Hide(Callback callback, float hideDelay) = 0;
    virtual void ShowImmediately(Callback callback) = 0;
    virtual void HideImmediately(Callback callback) = 0;
};

} // namespace Tolvane::Scripts::UI
