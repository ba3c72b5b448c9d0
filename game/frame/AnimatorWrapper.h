// Named parameters and delayed triggers on an animator, as the game's components use them.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace Tolvane::Scripts {

// Drives one animator by parameter name. At creation it can take the animator
// of its own object and give it a random "AnimationOffset" (a float in [0, 1]
// from the scene's shared random generator) so that copies of one animation do
// not play in step; the graph reads that parameter as the start offset of its looping nodes.
class AnimatorWrapper : public Engine::Component {
public:
    static constexpr std::string_view AnimationOffset = "AnimationOffset";

    // The animator it drives (authored, or taken from the own object at creation).
    Engine::ObjectRef<Engine::Anim::Animator> m_animator;
    // Take the animator of the own scene object at creation.
    bool m_useOwnAnimator = false;
    // Randomise the AnimationOffset parameter at creation.
    bool m_animationOffset = false;

    Engine::Anim::Animator* Animator() const;

    // Each forwards to the animator's parameter of that name. Without an
    // animator the call is reported as a warning and does nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);

    // Stops every routine running on this wrapper (so a later call replaces a
    // pending one), then sets trigger `name` after `delay` seconds of game time.
    void PlayAnimationWithDelay(std::string name, float delay);

protected:
    void Awake() override;

private:
    Engine::Anim::Animator* Target(const char* operation, std::string_view name) const;
    Engine::Routine DelayedTrigger(std::string name, float delay);
};

} // namespace Tolvane::Scripts
