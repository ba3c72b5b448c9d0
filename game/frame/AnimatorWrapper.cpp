/*
 * Forwards named parameter changes to an animator that is looked up again on each call. The
 * setters go through Target, which asks Animator for it and reports a missing one, so callers need
 * no null check of their own. Delayed triggers run as a routine that ends in the same SetTrigger
 * path.
 */
#include "game/frame/AnimatorWrapper.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"

#include <cstdio>

namespace Tolvane::Scripts {

void AnimatorWrapper::Awake() {
    if (m_useOwnAnimator) {
        m_animator = GetComponent<Engine::Anim::Animator>();
    }
    if (m_animationOffset) {
        // Written once, here: an animator attached after Awake does not receive the offset from
        // this step.
        SetFloat(AnimationOffset, GetScene().SharedRandom().Value());
    }
}

// The authored or stored reference wins. The fallback result is not stored, so that lookup repeats
// on each call.
Engine::Anim::Animator* AnimatorWrapper::Animator() const {
    if (Engine::Anim::Animator* animator = m_animator.Get()) {
        return animator;
    }
    // An own animator added after this wrapper woke is still found.
    return m_useOwnAnimator ? GetComponent<Engine::Anim::Animator>() : nullptr;
}

// Both arguments serve only the warning text, for example: AnimatorWrapper "Door":
// SetTrigger("Open") without an animator.
Engine::Anim::Animator* AnimatorWrapper::Target(const char* operation, std::string_view name) const {
    Engine::Anim::Animator* animator = Animator();
    if (animator == nullptr) {
        const std::string line = "AnimatorWrapper \"" + GetObject().Name() + "\": " + operation + "(\"" +
                                 std::string(name) + "\") without an animator";
        if (auto* logger = GetScene().TryService<Engine::Logger>()) {
            logger->Write(Engine::LogLevel::Warning, line, &GetObject());
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    return animator;
}

void AnimatorWrapper::SetTrigger(std::string_view name) {
    if (auto* animator = Target("SetTrigger", name)) {
        animator->SetTrigger(name);
    }
}

void AnimatorWrapper::ResetTrigger(std::string_view name) {
    if (auto* animator = Target("ResetTrigger", name)) {
        animator->ResetTrigger(name);
    }
}

void AnimatorWrapper::SetBool(std::string_view name, bool value) {
    if (auto* animator = Target("SetBool", name)) {
        animator->SetBool(name, value);
    }
}

void AnimatorWrapper::SetInt(std::string_view name, int value) {
    if (auto* animator = Target("SetInt", name)) {
        animator->SetInteger(name, value);
    }
}

void AnimatorWrapper::SetFloat(std::string_view name, float value) {
    if (auto* animator = Target("SetFloat", name)) {
        animator->SetFloat(name, value);
    }
}

void AnimatorWrapper::PlayAnimationWithDelay(std::string name, float delay) {
    StopAllRoutines();
    StartRoutine(DelayedTrigger(std::move(name), delay));
}

// Takes the name by value so that the suspended routine keeps its own copy; a reference could
// dangle by the time the delay ends.
Engine::Routine AnimatorWrapper::DelayedTrigger(std::string name, float delay) {
    co_await Engine::WaitSeconds{delay};
    SetTrigger(name);
}

} // namespace Tolvane::Scripts
