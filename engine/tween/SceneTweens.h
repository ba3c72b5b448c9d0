#pragma once

// Installs a tween engine as a scene service, updated by the frame loop.

namespace Tolvane::Engine {
class Scene;
}

namespace Tolvane::Engine::Tweening {

class TweenEngine;

// Gives `scene` a tween engine: a scene service (Scene::Service<TweenEngine>)
// updated at the frame's tween stage with the frame's unscaled and game-time
// deltas. Returns the engine (owned by the scene). Calling it again returns
// the engine already installed.
TweenEngine& InstallTweenEngine(Scene& scene);

} // namespace Tolvane::Engine::Tweening
