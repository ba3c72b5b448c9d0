/*
 * Keeps a list of animators and ticks them from one stage hook. Each animator stores its own slot,
 * so leaving the list needs no search; it only nulls the slot, and the next Update closes the gaps
 * before it starts ticking. Callbacks may therefore register or unregister animators during a pass
 * without shifting the entries being walked.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

#include <memory>

namespace Tolvane::Engine::Anim {

AnimatorSystem::AnimatorSystem(Scene& scene) : m_scene(&scene) {}

void AnimatorSystem::Register(Animator& animator) {
    if (animator.m_system == this) {
        return;
    }
    animator.m_system = this;
    animator.m_systemSlot = m_animators.size();
    m_animators.push_back(&animator);
    ++m_count;
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator.m_system != this) {
        return;
    }
    m_animators[animator.m_systemSlot] = nullptr;
    animator.m_system = nullptr;
    --m_count;
    m_holes = true;
}

void AnimatorSystem::Compact() {
    size_t kept = 0;
    // The write position never passes the read position, so no unread entry is overwritten and the
    // order is kept.
    for (Animator* a : m_animators) {
        if (a != nullptr) {
            a->m_systemSlot = kept;
            m_animators[kept++] = a;
        }
    }
    m_animators.resize(kept);
    m_holes = false;
}

void AnimatorSystem::Update() {
    // An Update called from inside a Tick returns here instead of ticking animators twice.
    if (m_updating) {
        return;
    }
    if (m_holes) {
        Compact();
    }
    m_updating = true;
    const float delta = m_scene->Time().DeltaTime();
    const float unscaled = m_scene->Time().UnscaledDeltaTime();
    // Animators registered by a callback during this pass wait for the next frame.
    const size_t count = m_animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = m_animators[i];
        if (a != nullptr && a->IsActiveAndEnabled()) {
            a->Tick(a->UnscaledTime() ? unscaled : delta);
        }
    }
    m_updating = false;
}

AnimatorSystem& InstallAnimatorSystem(Scene& scene) {
    if (AnimatorSystem* existing = scene.TryService<AnimatorSystem>()) {
        return *existing;
    }
    AnimatorSystem& system = scene.AddService(std::make_unique<AnimatorSystem>(scene));
    // Added only along with a new service, so repeated calls do not add further ticks per frame.
    scene.AddStageHook(FrameStage::StateGraphs, [&system] { system.Update(); });
    return system;
}

} // namespace Tolvane::Engine::Anim
