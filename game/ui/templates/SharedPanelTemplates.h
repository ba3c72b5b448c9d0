#pragma once

// Templates of the shared panels.

#include "engine/assets/AssetStore.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"

namespace Tolvane::Scripts::UI {

// The label the panel templates are stored under.
inline constexpr const char* kUIPanelsLabel = "UIPanels";

// Registers the templates of the shared panels (return button, confirmation
// dialog, circle mask) under "UIPanels".
void RegisterSharedPanelTemplates(Engine::Assets::AssetStore& store);

class BackPanel;
class FadeUIAnimator;

// The dimmed backdrop of a dialog: a full-screen "Back" child of `root` that
// fades in to the dim colour and answers a tap (or the back key) as its panel's
// back panel.
struct DimBack {
    BackPanel& back;
    FadeUIAnimator& fade;
};
DimBack BuildDimBack(Engine::SceneObject& root);

// The room of a dialog window authored at `size`: a "Room" child of `root`
// stretched between the resource bar and the bottom menu, holding a "Fit"
// child of that size at its middle that shrinks as a whole wherever the room
// is shorter or narrower than the window (a landscape window). The window goes
// inside the returned "Fit", filling it.
Engine::SceneObject& BuildWindowRoom(Engine::SceneObject& root, Engine::Vector2 size);

} // namespace Tolvane::Scripts::UI
