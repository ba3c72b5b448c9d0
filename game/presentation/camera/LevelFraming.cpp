#include "game/presentation/camera/LevelFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tolvane::Scripts::Camera {

namespace {

// The camera's axes for a looking direction, world up kept up.
struct Axes {
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;
};

Axes AxesFor(glm::vec3 forward) {
    Axes axes;
    axes.forward = glm::normalize(forward);
    axes.right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), axes.forward));
    axes.up = glm::cross(axes.forward, axes.right);
    return axes;
}

constexpr float kNear = 0.1f;

// The lens: the half-extents of the view at unit depth.
glm::vec2 Tangents(float fieldOfView, const ScreenArea& area) {
    const float vertical = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {vertical * area.screen.x / area.screen.y, vertical};
}

// For a camera at `base` (before any shift along its right and up axes), the
// shifts along right (x) and up (y) that keep every point inside the free
// rectangle: a point's depth does not change with those shifts, so each
// bound is linear in them.
bool ShiftRanges(const std::vector<glm::vec3>& points, glm::vec3 base, const Axes& axes, glm::vec2 tangents,
                 const ScreenArea& area, glm::vec2& low, glm::vec2& high) {
    const glm::vec2 ndcMin = area.freeMin / area.screen * 2.0f - 1.0f;
    const glm::vec2 ndcMax = area.freeMax / area.screen * 2.0f - 1.0f;
    low = glm::vec2(std::numeric_limits<float>::lowest());
    high = glm::vec2(std::numeric_limits<float>::max());
    for (const glm::vec3& point : points) {
        const glm::vec3 v = point - base;
        const float depth = glm::dot(v, axes.forward);
        if (depth <= kNear) {
            return false;
        }
        const glm::vec2 lateral{glm::dot(v, axes.right), glm::dot(v, axes.up)};
        // ndc = (lateral - shift) / (depth * tangent), kept within [min, max].
        const glm::vec2 reach = depth * tangents;
        low = glm::max(low, lateral - reach * ndcMax);
        high = glm::min(high, lateral - reach * ndcMin);
    }
    return low.x <= high.x && low.y <= high.y;
}

// The points on the screen (pixels) seen from `position`.
std::vector<glm::vec2> Project(const std::vector<glm::vec3>& points, glm::vec3 position, const Axes& axes,
                               glm::vec2 tangents, glm::vec2 screen) {
    std::vector<glm::vec2> projected;
    projected.reserve(points.size());
    for (const glm::vec3& point : points) {
        const glm::vec3 v = point - position;
        const float depth = std::max(glm::dot(v, axes.forward), kNear);
        const glm::vec2 ndc = glm::vec2(glm::dot(v, axes.right), glm::dot(v, axes.up)) / (depth * tangents);
        projected.push_back((ndc + 1.0f) * 0.5f * screen);
    }
    return projected;
}

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex outline around the points, anticlockwise.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Whether a convex outline and a box overlap (separating axes: the box's two
// and each outline edge's normal).
bool Overlaps(const std::vector<glm::vec2>& hull, const ScreenBox& box) {
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{std::numeric_limits<float>::lowest()};
    for (const glm::vec2& p : hull) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (hi.x <= box.min.x || lo.x >= box.max.x || hi.y <= box.min.y || lo.y >= box.max.y) {
        return false;
    }
    const glm::vec2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    for (size_t i = 0; i < hull.size(); ++i) {
        const glm::vec2 a = hull[i];
        const glm::vec2 b = hull[(i + 1) % hull.size()];
        // Anticlockwise: the outside of edge a→b is to its right.
        bool allOutside = true;
        for (const glm::vec2& c : corners) {
            if (Cross(a, b, c) > 0.0f) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) {
            return false;
        }
    }
    return true;
}

bool ClearOfPanels(const std::vector<glm::vec3>& points, glm::vec3 position, const Axes& axes,
                   glm::vec2 tangents, const ScreenArea& area) {
    if (area.panels.empty()) {
        return true;
    }
    const std::vector<glm::vec2> hull = Hull(Project(points, position, axes, tangents, area.screen));
    return std::none_of(area.panels.begin(), area.panels.end(),
                        [&hull](const ScreenBox& box) { return Overlaps(hull, box); });
}

// Samples of the vertical shift tried between the free rectangle's bounds.
constexpr int kShiftSamples = 48;

// The camera position at distance `distance` back from `centre` that fits, if
// any: centred sideways, and at the middle of the longest run of vertical
// shifts that keep the level clear of the panels.
std::optional<glm::vec3> FitAt(const std::vector<glm::vec3>& points, glm::vec3 centre, float distance,
                               const Axes& axes, glm::vec2 tangents, const ScreenArea& area) {
    glm::vec2 low;
    glm::vec2 high;
    const glm::vec3 base = centre - axes.forward * distance;
    if (!ShiftRanges(points, base, axes, tangents, area, low, high)) {
        return std::nullopt;
    }
    const float sideways = 0.5f * (low.x + high.x);
    int bestStart = -1;
    int bestLength = 0;
    int runStart = -1;
    for (int i = 0; i <= kShiftSamples; ++i) {
        const float t = static_cast<float>(i) / kShiftSamples;
        const float shift = low.y + (high.y - low.y) * t;
        const bool clear =
            ClearOfPanels(points, base + axes.right * sideways + axes.up * shift, axes, tangents, area);
        if (clear && runStart < 0) {
            runStart = i;
        }
        if ((!clear || i == kShiftSamples) && runStart >= 0) {
            const int end = clear ? i + 1 : i;
            if (end - runStart > bestLength) {
                bestLength = end - runStart;
                bestStart = runStart;
            }
            runStart = -1;
        }
    }
    if (bestStart < 0) {
        return std::nullopt;
    }
    const float t =
        (static_cast<float>(bestStart) + 0.5f * static_cast<float>(bestLength - 1)) / kShiftSamples;
    return base + axes.right * sideways + axes.up * (low.y + (high.y - low.y) * t);
}

glm::vec2 PanelCorner(const PanelPlace& place, glm::vec2 offset, glm::vec2 screen, float scale) {
    return place.anchor * screen + offset * scale;
}

} // namespace

const std::vector<PanelPlace>& LevelPanelPlaces() {
    static const std::vector<PanelPlace> places = {
        // Return: 150 square, 36 from the left, 48 down from the top.
        {{0.0f, 1.0f}, {36.0f, -198.0f}, {186.0f, -48.0f}},
        // Running time over best time: 560 × 260, 72 down from the top, centred.
        {{0.5f, 1.0f}, {-280.0f, -332.0f}, {280.0f, -72.0f}},
        // Hint: 180 square centred 138 from the left, 162 up.
        {{0.0f, 0.0f}, {48.0f, 72.0f}, {228.0f, 252.0f}},
        // Reset: 180 square, 48 from the right, 72 up.
        {{1.0f, 0.0f}, {-228.0f, 72.0f}, {-48.0f, 252.0f}},
    };
    return places;
}

ScreenArea LevelScreenArea(glm::vec2 screen, float canvasScale, glm::vec4 safeInsets) {
    ScreenArea area;
    area.screen = glm::max(screen, glm::vec2(1.0f));
    const float margin = kFramingMargin * canvasScale;
    area.freeMin = glm::vec2(safeInsets.x, safeInsets.y) + margin;
    area.freeMax = area.screen - glm::vec2(safeInsets.z, safeInsets.w) - margin;
    // The panels sit inside the safe area, so they move in with its insets.
    const glm::vec2 safeMin(safeInsets.x, safeInsets.y);
    const glm::vec2 safeSize = area.screen - safeMin - glm::vec2(safeInsets.z, safeInsets.w);
    for (const PanelPlace& place : LevelPanelPlaces()) {
        ScreenBox box;
        box.min = safeMin + PanelCorner(place, place.min, safeSize, canvasScale) - margin;
        box.max = safeMin + PanelCorner(place, place.max, safeSize, canvasScale) + margin;
        area.panels.push_back(box);
    }
    return area;
}

std::vector<glm::vec3> TurnedPoints(const std::vector<glm::vec3>& level, glm::vec3 pivot) {
    std::vector<glm::vec3> turned;
    turned.reserve(level.size() * 4);
    for (const glm::vec3& p : level) {
        glm::vec2 flat{p.x - pivot.x, p.z - pivot.z};
        for (int turn = 0; turn < 4; ++turn) {
            turned.push_back({pivot.x + flat.x, p.y, pivot.z + flat.y});
            flat = {flat.y, -flat.x};
        }
    }
    // Turns of a square level land on each other's points: keep each once.
    const auto less = [](const glm::vec3& a, const glm::vec3& b) {
        return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z < b.z)));
    };
    const auto near = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
    };
    std::sort(turned.begin(), turned.end(), less);
    turned.erase(std::unique(turned.begin(), turned.end(), near), turned.end());
    return turned;
}

bool PointsInside(const std::vector<glm::vec3>& points, glm::vec3 position, glm::vec3 forward,
                  float fieldOfView, const ScreenArea& area) {
    const Axes axes = AxesFor(forward);
    const glm::vec2 tangents = Tangents(fieldOfView, area);
    glm::vec2 low;
    glm::vec2 high;
    if (!ShiftRanges(points, position, axes, tangents, area, low, high)) {
        return false;
    }
    // The camera itself stands at shift zero.
    constexpr float kSlack = 1e-4f;
    if (low.x > kSlack || high.x < -kSlack || low.y > kSlack || high.y < -kSlack) {
        return false;
    }
    return ClearOfPanels(points, position, axes, tangents, area);
}

std::optional<Framing> FitLevel(const FramingRequest& request) {
    // A few pixels of room so that rasterised edges stay inside too.
    constexpr float kEdgePixels = 3.0f;
    ScreenArea area = request.area;
    area.freeMin += kEdgePixels;
    area.freeMax -= kEdgePixels;
    for (ScreenBox& box : area.panels) {
        box.min -= kEdgePixels;
        box.max += kEdgePixels;
    }
    if (request.level.empty() || area.freeMax.x - area.freeMin.x < 1.0f ||
        area.freeMax.y - area.freeMin.y < 1.0f) {
        return std::nullopt;
    }
    const std::vector<glm::vec3> points = TurnedPoints(request.level, request.pivot);
    const Axes axes = AxesFor(request.forward);
    const glm::vec2 tangents = Tangents(request.fieldOfView, area);
    glm::vec3 centre{0.0f};
    for (const glm::vec3& p : points) {
        centre += p;
    }
    centre /= static_cast<float>(points.size());
    float radius = 0.0f;
    for (const glm::vec3& p : points) {
        radius = std::max(radius, glm::length(p - centre));
    }

    // Fitting gets easier with distance: search the nearest distance that fits.
    float near = 0.0f;
    float far = std::max(radius, 1.0f);
    std::optional<glm::vec3> position = FitAt(points, centre, far, axes, tangents, area);
    while (!position) {
        far *= 2.0f;
        if (far > 1e5f) {
            return std::nullopt;
        }
        position = FitAt(points, centre, far, axes, tangents, area);
    }
    for (int step = 0; step < 32; ++step) {
        const float middle = 0.5f * (near + far);
        if (auto fit = FitAt(points, centre, middle, axes, tangents, area)) {
            far = middle;
            position = fit;
        } else {
            near = middle;
        }
    }

    Framing framing;
    framing.offset = *position - request.pivot;
    // The vertical follow's room: the farthest world-height moves that still fit.
    const auto fitsAt = [&](float dy) {
        return PointsInside(points, *position + glm::vec3(0.0f, dy, 0.0f), axes.forward, request.fieldOfView,
                            area);
    };
    if (!fitsAt(0.0f)) {
        return framing;
    }
    // Walked out in small steps: the panels can make the room uneven.
    constexpr float kStep = 0.01f;
    for (const float sign : {-1.0f, 1.0f}) {
        float inside = 0.0f;
        while (inside < radius && fitsAt(sign * (inside + kStep))) {
            inside += kStep;
        }
        (sign < 0.0f ? framing.followDown : framing.followUp) = sign * inside;
    }
    return framing;
}

} // namespace Tolvane::Scripts::Camera
