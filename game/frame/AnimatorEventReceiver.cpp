/*
 * ReceiveAnimationEvent and direct callers share this path; the name passes through unchanged.
 */
#include "game/frame/AnimatorEventReceiver.h"

namespace Tolvane::Scripts {

void AnimatorEventReceiver::TriggerAnimationEvent(const std::string& eventName) {
    OnAnimationEventInvoked.Invoke(eventName);
}

} // namespace Tolvane::Scripts
