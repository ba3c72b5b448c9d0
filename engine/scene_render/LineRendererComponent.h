#pragma once

// A line through points drawn by the renderer's camera-facing ribbons: width
// and colour from start to end, points in world space or the object's own.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace Tolvane::Engine {

class LineRendererComponent : public Component {
public:
    // Points, widths, colours and space; `Line.transform` is set from the
    // object's world pose each time the scene is collected.
    Render::LineRenderer Line;
    // Null draws with the renderer's unlit vertex-colour material.
    std::shared_ptr<Render::Material> Material;

    void SetPositions(std::vector<Vector3> points) { Line.positions = std::move(points); }
    void SetPosition(std::size_t index, const Vector3& point) {
        if (index < Line.positions.size()) {
            Line.positions[index] = point;
        }
    }
    std::size_t PositionCount() const { return Line.positions.size(); }
    void SetWidth(float width) { Line.startWidth = Line.endWidth = width; }
    void SetWidth(float start, float end) {
        Line.startWidth = start;
        Line.endWidth = end;
    }
    void SetColor(const Vector4& color) { Line.startColor = Line.endColor = color; }
    void SetColor(const Vector4& start, const Vector4& end) {
        Line.startColor = start;
        Line.endColor = end;
    }
    void SetUseWorldSpace(bool world) { Line.useWorldSpace = world; }
};

} // namespace Tolvane::Engine
