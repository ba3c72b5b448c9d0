#pragma once

// Small value types of the UI toolkit: rectangles, alignments, axes.

#include "engine/core/MathTypes.h"

#include <algorithm>

namespace Tolvane::Engine::UI {

// An axis-aligned rectangle: position of the lower-left corner and size. In a
// RectTransform's local space the origin is the pivot; on screen it is pixels
// with the origin at the bottom left and y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }

    // Closed on the lower-left edges, open on the upper-right ones, so two
    // rectangles that share an edge never both contain a point on it.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // Strict: rectangles that only touch do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x);
        const float y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax());
        const float y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

enum class Edge { Left, Right, Top, Bottom };

// Where content sits inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Fraction (0 left/bottom, 0.5 centre, 1 right/top) of an anchor along an axis.
inline float AnchorFraction(TextAnchor anchor, Axis axis) {
    const int i = static_cast<int>(anchor);
    if (axis == Axis::Horizontal) {
        return static_cast<float>(i % 3) * 0.5f;
    }
    return 1.0f - static_cast<float>(i / 3) * 0.5f;
}

// Four-sided spacing in canvas units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

inline Color MultiplyColor(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace Tolvane::Engine::UI
