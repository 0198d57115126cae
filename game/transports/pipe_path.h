#pragma once
// The curve a pipe carries the ball along: authored control points (local to
// this object) joined by a smooth curve, queried in world space by fraction of
// its length at constant speed, and drawn as a tube mesh swept along the
// curve.
#include <string>
#include <vector>

#include "game/transports/path_curve.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/mesh.h"

namespace Gloopa {

class PipePath : public platform::Component {
  public:
    /// Control points, local to this object; the curve passes through each in order.
    std::vector<platform::Vec3> points;
    /// Radius of the drawn tube (world units); 0 draws nothing.
    float tubeRadius = 0.62f;
    /// Distance along the curve between two rings of the drawn tube.
    float pieceLength = 0.25f;
    platform::Color tubeColor{0.36f, 0.78f, 1.f, 1.f};
    /// Draws a wider ring at the curve's end (an outlet).
    bool endRing = false;
    platform::Color endRingColor{1.f, 0.89f, 0.36f, 1.f};

    /// A curve of at least two distinct points and some length.
    bool Valid() const;
    /// World position of the first control point.
    platform::Vec3 FirstVertex() const;
    /// Total length in world units.
    float Length() const;
    /// World point at fraction t of the length; t beyond 1 gives the end point.
    platform::Vec3 PointAtFraction(float t) const;
    /// World direction of travel at fraction t.
    platform::Vec3 TangentAtFraction(float t) const;

    void Awake() override;
    void Start() override;

  private:
    /// Rebuilds the world-space curve when the points or the transform changed.
    const PathCurve& Curve() const;
    void DrawTube();
    void AddPiece(const std::string& name, platform::Vec3 centre, platform::Vec3 dir, float diameter,
                  float length, platform::Color color, platform::MeshKind kind);

    mutable PathCurve curve_;
    mutable uint64_t builtStamp_ = ~0ull;
    mutable std::vector<platform::Vec3> builtPoints_;
};

}  // namespace Gloopa
