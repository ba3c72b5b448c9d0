#pragma once

// UI setup: the game's screen canvases.

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace Tolvane::Scripts::Controllers {
class UIController;
}

namespace Tolvane::Scripts::UI {

// The game's two screen canvases, portrait at 1080 × 1920 canvas units: the
// main one that panels are created under, and the fade canvas above it for
// overlays made outside the panel system. The scene's UISystem must be
// installed first. Gives both to the panel manager.
struct Canvases {
    Engine::UI::Canvas* main = nullptr;
    Engine::UI::Canvas* fade = nullptr;
};
Canvases SetUpCanvases(Engine::Scene& scene, Controllers::UIController& controller);

} // namespace Tolvane::Scripts::UI
