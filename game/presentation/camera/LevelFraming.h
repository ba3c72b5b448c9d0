// Level framing: where the level camera stands so the whole level shows in the screen area the UI leaves
// free.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/RenderTypes.h"

#include <optional>
#include <vector>

namespace Tolvane::Scripts::Camera {

// Room kept between the level and the screen's edges and the panels, in
// canvas units (1080 × 1920 reference).
inline constexpr float kFramingMargin = 24.0f;

// A screen rectangle in pixels, origin bottom-left.
struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// An in-game panel's place in canvas units: the corner of the screen it is
// anchored to (0 or 1 on each axis) and its box's offsets from that corner
// (x grows right, y grows up).
struct PanelPlace {
    glm::vec2 anchor;
    glm::vec2 min;
    glm::vec2 max;
};

// The panels a level shows over the play area: the return button (top left),
// the running time and best time (top middle), the hint (bottom left) and
// reset (bottom right) buttons, as their templates lay them out.
const std::vector<PanelPlace>& LevelPanelPlaces();

// The part of the screen the level may use, in pixels, origin bottom-left:
// inside `freeMin`..`freeMax` and clear of every panel box.
struct ScreenArea {
    glm::vec2 screen{540.0f, 960.0f};
    glm::vec2 freeMin{0.0f};
    glm::vec2 freeMax{540.0f, 960.0f};
    std::vector<ScreenBox> panels;
};

// The free area for a screen whose canvas scales by `canvasScale` pixels per
// canvas unit, with the safe area's insets (pixels: left, bottom, right, top);
// the panels' boxes grow by the margin.
ScreenArea LevelScreenArea(glm::vec2 screen, float canvasScale, glm::vec4 safeInsets = glm::vec4(0.0f));

struct FramingRequest {
    // Points around the level in world space at its first view (the corners
    // of its cells' blocks); the level lies inside their outline.
    std::vector<glm::vec3> level;
    // The point the view turns about (the level's turning centre); every
    // quarter turn of the level around it is framed alike.
    glm::vec3 pivot{0.0f};
    // The camera's looking direction (kept; only its position is fitted).
    glm::vec3 forward{1.0f, -1.0f, 1.0f};
    // Vertical field of view, degrees.
    float fieldOfView = 46.0f;
    ScreenArea area;
};

struct Framing {
    // The camera's position relative to the pivot, in the first view's axes
    // (the same for all four views, as the turn carries the camera along).
    glm::vec3 offset{0.0f};
    // How far the camera's world height may move from the framed one (down
    // is negative) with the whole level still in the free area.
    float followDown = 0.0f;
    float followUp = 0.0f;
};

// The nearest camera position along the looking direction from which every
// point of the level, in all four turned views, projects inside the free
// area, the level centred in it. Nullopt for an empty level or a free area
// with no room.
std::optional<Framing> FitLevel(const FramingRequest& request);

// The points in the level's four quarter-turned views about the pivot.
std::vector<glm::vec3> TurnedPoints(const std::vector<glm::vec3>& level, glm::vec3 pivot);

// Whether every point projects inside the free area (and the outline around
// them clear of the panels) from a camera at `position` looking along `forward`.
bool PointsInside(const std::vector<glm::vec3>& points, glm::vec3 position, glm::vec3 forward,
                  float fieldOfView, const ScreenArea& area);

} // namespace Tolvane::Scripts::Camera
