/*
 * Builds a Catmull-Rom curve and finds points on it by distance travelled. The constructor walks
 * the curve once and records the running length at evenly spaced curve parameters; PointAt
 * searches that table to turn a fraction of the length back into a segment and parameter, then
 * evaluates the spline there. ControlPoint hides the difference between open and closed paths at
 * the ends.
 */
#include "engine/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Tweening {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, bool closed, int subdivisions)
    : m_points(std::move(points)), m_subdivisions(std::max(1, subdivisions)), m_closed(closed) {
    const int segments = SegmentCount();
    // One entry per sample plus the leading zero: three open points with 10 subdivisions make 2
    // segments and 21 entries.
    m_sampleLengths.assign(static_cast<size_t>(segments * m_subdivisions + 1), 0.0f);
    m_pointFractions.assign(m_points.size(), 0.0f);
    if (segments == 0) {
        return;
    }
    std::vector<float> pointLengths(m_points.size() + 1, 0.0f);
    Vector3 previous = m_points.front();
    float length = 0.0f;
    for (int s = 0; s < segments; ++s) {
        pointLengths[static_cast<size_t>(s)] = length;
        for (int i = 1; i <= m_subdivisions; ++i) {
            const Vector3 p = SegmentPoint(s, static_cast<float>(i) / static_cast<float>(m_subdivisions));
            length += glm::length(p - previous);
            previous = p;
            m_sampleLengths[static_cast<size_t>(s * m_subdivisions + i)] = length;
        }
    }
    m_length = length;
    for (size_t i = 0; i < m_points.size(); ++i) {
        m_pointFractions[i] = m_length > 0.0f ? pointLengths[i] / m_length : 0.0f;
    }
    // The loop records lengths at segment starts only, and the last point of an open path starts
    // no segment. A closed path has a segment starting at each point, so it needs no such fix.
    if (!m_closed) {
        m_pointFractions.back() = 1.0f;
    }
}

int CatmullRomPath::SegmentCount() const {
    const int n = static_cast<int>(m_points.size());
    if (n < 2) {
        return 0;
    }
    return m_closed ? n : n - 1;
}

const Vector3& CatmullRomPath::ControlPoint(int index) const {
    const int n = static_cast<int>(m_points.size());
    if (m_closed) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder: with n = 4, index -1 becomes 3.
        return m_points[static_cast<size_t>(((index % n) + n) % n)];
    }
    return m_points[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents.
Vector3 CatmullRomPath::SegmentPoint(int segment, float t) const {
    const Vector3& p0 = ControlPoint(segment - 1);
    const Vector3& p1 = ControlPoint(segment);
    const Vector3& p2 = ControlPoint(segment + 1);
    const Vector3& p3 = ControlPoint(segment + 2);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 CatmullRomPath::PointAt(float fraction) const {
    if (m_points.empty()) {
        return Vector3(0.0f);
    }
    const int segments = SegmentCount();
    if (segments == 0 || m_length <= 0.0f) {
        return m_points.front();
    }
    if (m_closed) {
        // Wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75, while 1 becomes 0, the first
        // point.
        fraction -= std::floor(fraction);
    } else {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        if (fraction >= 1.0f) {
            return m_points.back();
        }
    }
    if (fraction <= 0.0f) {
        return m_points.front();
    }
    const float distance = fraction * m_length;
    // The first entry is 0 and the distance is positive here, so the result is at least 1 and the
    // subtraction for lower cannot wrap. The min below covers a distance that reaches the final
    // entry.
    const auto it = std::upper_bound(m_sampleLengths.begin(), m_sampleLengths.end(), distance);
    const size_t upper =
        std::min(static_cast<size_t>(it - m_sampleLengths.begin()), m_sampleLengths.size() - 1);
    const size_t lower = upper - 1;
    const float span = m_sampleLengths[upper] - m_sampleLengths[lower];
    const float within = span > 0.0f ? (distance - m_sampleLengths[lower]) / span : 0.0f;
    const float sample = static_cast<float>(lower) + within;
    // With 10 subdivisions, sample 23.5 lies in segment 2 at t = 0.35. The min keeps the very last
    // sample in the last segment.
    const int segment = std::min(static_cast<int>(sample) / m_subdivisions, segments - 1);
    const float t =
        (sample - static_cast<float>(segment * m_subdivisions)) / static_cast<float>(m_subdivisions);
    return SegmentPoint(segment, std::clamp(t, 0.0f, 1.0f));
}

float CatmullRomPath::FractionOfPoint(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pointFractions.size())) {
        return 0.0f;
    }
    return m_pointFractions[static_cast<size_t>(index)];
}

float CatmullRomPath::PolylineLength(const std::vector<Vector3>& points, bool closed) {
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        length += glm::length(points[i] - points[i - 1]);
    }
    if (closed && points.size() > 1) {
        length += glm::length(points.front() - points.back());
    }
    return length;
}

} // namespace Tolvane::Engine::Tweening
