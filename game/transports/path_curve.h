#pragma once
// A smooth curve through authored points (centripetal Catmull-Rom segments)
// with an arc-length table, so that "the point at fraction t" moves at
// constant speed along the curve. Plain maths: no scene, no world.
#include <vector>

#include "platform/core/math.h"

namespace Gloopa {

class PathCurve {
  public:
    /// Builds the curve through `points` (in order). Fewer than two distinct
    /// points give an invalid curve of length 0.
    void Build(const std::vector<platform::Vec3>& points, int samplesPerSegment = 32);

    /// At least two points and a length above zero.
    bool Valid() const { return length_ > 0.f; }
    float Length() const { return length_; }
    platform::Vec3 FirstVertex() const { return points_.empty() ? platform::Vec3(0) : points_.front(); }
    platform::Vec3 LastVertex() const { return points_.empty() ? platform::Vec3(0) : points_.back(); }

    /// The point at `distance` along the curve, clamped to its ends.
    platform::Vec3 PointAtDistance(float distance) const;
    /// The point at fraction `t` of the length; t beyond 1 gives the end, below 0 the start.
    platform::Vec3 PointAtFraction(float t) const { return PointAtDistance(t * length_); }
    /// Unit direction of travel at fraction `t` (forward +Z for an invalid curve).
    platform::Vec3 TangentAtFraction(float t) const;

  private:
    /// Point on segment `seg` (between points_[seg] and points_[seg + 1]) at local parameter u in [0, 1].
    platform::Vec3 Evaluate(int seg, float u) const;
    /// Segment and local parameter at a distance along the curve.
    void Locate(float distance, int& seg, float& u) const;

    std::vector<platform::Vec3> points_;
    // Arc-length table: cumulative length at each sample; sample i lies on
    // segment i / samples_ at u = (i % samples_) / samples_.
    std::vector<float> cumulative_;
    int samples_ = 32;
    float length_ = 0.f;
};

}  // namespace Gloopa
