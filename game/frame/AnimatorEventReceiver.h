// Passes the clip events of the animator on its object to whoever listens, by event name.
#pragma once

#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace Tolvane::Scripts {

// Put it next to an Animator: every event of the clips that animator plays
// arrives here as TriggerAnimationEvent and is raised as OnAnimationEventInvoked.
class AnimatorEventReceiver : public Engine::Component, public Engine::Anim::AnimationEventListener {
public:
    Engine::Event<const std::string&> OnAnimationEventInvoked;

    // Raises OnAnimationEventInvoked(eventName); nothing happens when no one listens.
    void TriggerAnimationEvent(const std::string& eventName);

    void ReceiveAnimationEvent(std::string_view eventName) override {
        TriggerAnimationEvent(std::string(eventName));
    }
};

} // namespace Tolvane::Scripts
