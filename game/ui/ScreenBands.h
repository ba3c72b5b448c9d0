// The bands the always-present bars take off a screen's canvas, and the room between them.
#pragma once

#include "engine/core/Component.h"

namespace Tolvane::Scripts::UI::ScreenBands {

// The resource bar's row hangs this far below the canvas's top edge and is this tall (canvas units).
inline constexpr float kResourceBarInset = 24.0f;
inline constexpr float kResourceBarHeight = 118.0f;
// Everything from the canvas's top edge down to the bar's lower edge.
inline constexpr float kTop = kResourceBarInset + kResourceBarHeight;
// How far the settings button in the bar's left corner reaches in from the canvas's left edge.
inline constexpr float kSettingsButtonReach = 170.0f;
// The bottom menu's bar, and how far the current section's tab stands up above it.
inline constexpr float kMenuHeight = 250.0f;
inline constexpr float kMenuTabRise = 40.0f;
// What content keeps free next to either band, so that it never touches them.
inline constexpr float kGap = 20.0f;

// Marks an element of a bar along the screen's edge (a resource counter, the
// settings button, the bottom menu): the map's markers fade out under it.
class BandElement : public Engine::Component {};

} // namespace Tolvane::Scripts::UI::ScreenBands
