// Drives every enabled Animator of a scene once per frame, at the state-graph stage.
#pragma once

#include <cstddef>
#include <vector>

namespace Tolvane::Engine {
class Scene;
}

namespace Tolvane::Engine::Anim {

class Animator;

// A scene service. Animators register themselves when enabled (installing the
// service on first use) and leave when disabled; each frame, after Update,
// routines and tweens, it ticks them in the order they were enabled, each on
// game time or on unscaled time as it asks. An animator enabled during this
// stage first ticks on the next frame.
class AnimatorSystem {
public:
    explicit AnimatorSystem(Scene& scene);
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    // Ticks every registered animator that is active and enabled.
    void Update();
    size_t Count() const { return m_count; }

private:
    void Compact();

    Scene* m_scene;
    std::vector<Animator*> m_animators; // null slots are left by Unregister, removed by Compact
    size_t m_count = 0;
    bool m_holes = false;
    bool m_updating = false;
};

// The scene's animator system, installed (with its stage hook) on first call.
AnimatorSystem& InstallAnimatorSystem(Scene& scene);

} // namespace Tolvane::Engine::Anim
