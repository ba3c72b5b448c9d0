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

// A dialog's window of `size`, made as the "Window" child of a "Fit" in a
// "Room" child of `root`: the room is stretched between the resource bar and
// the bottom menu, and the fit, as large as the window and the `overhang` its
// corner buttons stick out by on every side, shrinks as a whole wherever the
// room is shorter or narrower than that (a landscape window, a narrow phone).
Engine::SceneObject& BuildRoomWindow(Engine::SceneObject& root, Engine::Vector2 size, float overhang);

} // namespace Tolvane::Scripts::UI
