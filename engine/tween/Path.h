#pragma once

// Catmull-Rom paths sampled by arc length, for path tweens.

#include "engine/core/MathTypes.h"

#include <vector>

namespace Tolvane::Engine::Tweening {

// A Catmull-Rom spline through a list of points, sampled by arc length so that
// a mover at fraction u of the way has covered u of the length (constant
// speed). An open path starts at the first point and ends at the last; a
// closed one comes back to the first point with a smooth joint.
class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // `subdivisions` samples per segment measure the length.
    CatmullRomPath(std::vector<Vector3> points, bool closed, int subdivisions = 10);

    // Point at `fraction` of the length (clamped to [0, 1]; wraps when closed).
    Vector3 PointAt(float fraction) const;
    // Fraction of the length at which point `index` is reached.
    float FractionOfPoint(int index) const;
    float Length() const { return m_length; }
    int PointCount() const { return static_cast<int>(m_points.size()); }
    int SegmentCount() const;
    bool Closed() const { return m_closed; }

    // Sum of straight distances between consecutive points (back to the first
    // when closed): a cheap estimate for speed-based durations.
    static float PolylineLength(const std::vector<Vector3>& points, bool closed);

private:
    Vector3 SegmentPoint(int segment, float t) const;
    const Vector3& ControlPoint(int index) const;

    std::vector<Vector3> m_points;
    std::vector<float> m_sampleLengths; // cumulative length at each sample
    std::vector<float> m_pointFractions;
    int m_subdivisions = 10;
    float m_length = 0.0f;
    bool m_closed = false;
};

} // namespace Tolvane::Engine::Tweening
