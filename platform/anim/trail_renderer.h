#pragma once
// Records the world positions its object passed through over the last `time`
// seconds; the renderer draws them as a ribbon that narrows and fades from
// startColor (newest point) to endColor (oldest).
#include <vector>

#include "platform/core/component.h"

namespace platform {

class TrailRenderer : public Component {
  public:
    /// Seconds a point stays in the trail.
    float time = 0.4f;
    /// Ribbon width at the newest point (it narrows to 0 at the oldest).
    float width = 0.3f;
    Color startColor{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    /// A new point is recorded only once the object moved this far (world units).
    float minVertexDistance = 0.05f;
    /// While false, no new points are recorded (old ones still age out).
    bool emitting = true;

    /// Recorded world positions, oldest first.
    const std::vector<Vec3>& points() const { return points_; }
    /// Age in seconds of each point, parallel to points().
    const std::vector<float>& ages() const { return ages_; }
    /// Width and colour at a point index (interpolated by its age).
    float WidthAt(size_t i) const;
    Color ColorAt(size_t i) const;
    /// Drops every point (after a teleport, so no streak crosses the screen).
    void Clear();

    void OnEnable() override;
    void LateUpdate() override;

  private:
    std::vector<Vec3> points_;
    std::vector<float> ages_;
};

}  // namespace platform
