/*
 * Turns a list of points into a curve that can be read by distance travelled. Build drops repeated
 * points, samples each segment and records the running length at every sample. PointAtDistance has
 * Locate search that table for a segment and a local parameter, which Evaluate turns into a
 * position. Build must run first; until it has produced a positive length, queries return fixed
 * fallbacks.
 */
#include "game/transports/path_curve.h"

#include <algorithm>
#include <cmath>

namespace Gloopa {

using platform::Vec3;

namespace {

// Knot step of the centripetal parametrisation (alpha 0.5); never zero.
float KnotStep(const Vec3& a, const Vec3& b) { return std::max(1e-4f, std::sqrt(glm::length(b - a))); }

// Barry-Goldman evaluation of one centripetal Catmull-Rom segment from p1 to p2.
Vec3 CentripetalPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    // Each knot step is the square root of a chord: chords of 1, 4 and 1 give knots 0, 1, 3 and 4,
    // and u = 0.5 then means t = 2.
    const float t0 = 0.f;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Three rounds of blending: neighbouring points, then pairs of those results, then the last
    // two. At t = t1 the result is p1 and at t = t2 it is p2, so segments join at the points.
    const Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

}  // namespace

void PathCurve::Build(const std::vector<Vec3>& points, int samplesPerSegment) {
    points_.clear();
    cumulative_.clear();
    length_ = 0.f;
    // At least one sample per segment, because Locate divides by this number.
    samples_ = std::max(1, samplesPerSegment);
    // Repeated points would give zero-length segments: keep one of each run.
    for (const Vec3& p : points)
        if (points_.empty() || glm::length(p - points_.back()) > 1e-5f) points_.push_back(p);
    if (points_.size() < 2) return;

    const int segments = static_cast<int>(points_.size()) - 1;
    // One entry per sample plus the leading zero: three points at 32 samples give 2 * 32 + 1 = 65
    // entries.
    cumulative_.reserve(static_cast<size_t>(segments * samples_ + 1));
    cumulative_.push_back(0.f);
    Vec3 prev = points_.front();
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= samples_; ++i) {
            // Lengths are sums of straight chords between samples, so more samples bring the table
            // closer to the true curve.
            const Vec3 p = Evaluate(s, static_cast<float>(i) / static_cast<float>(samples_));
            length_ += glm::length(p - prev);
            cumulative_.push_back(length_);
            prev = p;
        }
}

Vec3 PathCurve::Evaluate(int seg, float u) const {
    const int last = static_cast<int>(points_.size()) - 1;
    const Vec3& p1 = points_[static_cast<size_t>(seg)];
    const Vec3& p2 = points_[static_cast<size_t>(seg + 1)];
    // The ends continue straight: a mirrored neighbour keeps the first and
    // last segments from bending away from the authored direction.
    const Vec3 p0 = seg > 0 ? points_[static_cast<size_t>(seg - 1)] : p1 * 2.f - p2;
    const Vec3 p3 = seg + 2 <= last ? points_[static_cast<size_t>(seg + 2)] : p2 * 2.f - p1;
    // Returns the stored points themselves at the ends, free of rounding from the blend.
    if (u <= 0.f) return p1;
    if (u >= 1.f) return p2;
    return CentripetalPoint(p0, p1, p2, p3, u);
}

void PathCurve::Locate(float distance, int& seg, float& u) const {
    const float d = std::clamp(distance, 0.f, length_);
    // First sample at or beyond d; interpolate the parameter inside the chord before it.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    // A distance of 0 finds entry 0, which has no chord before it, so the index is raised to 1.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - cumulative_.begin()));
    i = std::min(i, cumulative_.size() - 1);
    const float c0 = cumulative_[i - 1], c1 = cumulative_[i];
    const float f = c1 > c0 ? (d - c0) / (c1 - c0) : 0.f;
    const float sample = static_cast<float>(i - 1) + f;
    const int segments = static_cast<int>(points_.size()) - 1;
    // With 32 samples, position 40.5 gives 40.5 / 32 = 1.266, which is segment 1 at u = 0.266. At
    // the very end the quotient equals the segment count; the limit keeps the last segment and u
    // becomes 1.
    seg = std::min(segments - 1, static_cast<int>(sample / static_cast<float>(samples_)));
    u = std::clamp(sample / static_cast<float>(samples_) - static_cast<float>(seg), 0.f, 1.f);
}

Vec3 PathCurve::PointAtDistance(float distance) const {
    if (!Valid()) return FirstVertex();
    if (distance >= length_) return points_.back();
    if (distance <= 0.f) return points_.front();
    int seg = 0;
    float u = 0.f;
    Locate(distance, seg, u);
    return Evaluate(seg, u);
}

Vec3 PathCurve::TangentAtFraction(float t) const {
    if (!Valid()) return Vec3(0, 0, 1);
    const float d = std::clamp(t, 0.f, 1.f) * length_;
    // Half the width of the difference: 1% of the length, at most 0.05. A curve of length 2 uses
    // 0.02, one of length 10 uses 0.05. At either end the clamps below leave a one-sided
    // difference.
    const float h = std::min(0.05f, length_ * 0.01f);
    const Vec3 a = PointAtDistance(std::max(0.f, d - h));
    const Vec3 b = PointAtDistance(std::min(length_, d + h));
    const Vec3 dir = b - a;
    const float len = glm::length(dir);
    return len > 1e-6f ? dir / len : Vec3(0, 0, 1);
}

}  // namespace Gloopa
