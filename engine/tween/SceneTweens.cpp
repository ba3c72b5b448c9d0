/*
 * Creates a scene's tween engine on first request and ties its update to the frame.
 */
#include "engine/tween/SceneTweens.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

#include <memory>

namespace Tolvane::Engine::Tweening {

TweenEngine& InstallTweenEngine(Scene& scene) {
    // Returning here avoids a second hook, which would update the same engine twice a frame.
    if (TweenEngine* existing = scene.TryService<TweenEngine>()) {
        return *existing;
    }
    TweenEngine& engine = scene.AddService(std::make_unique<TweenEngine>());
    scene.AddStageHook(FrameStage::Tweens, [&scene, &engine] {
        engine.Update(scene.Time().UnscaledDeltaTime(), scene.Time().DeltaTime());
    });
    return engine;
}

} // namespace Tolvane::Engine::Tweening
