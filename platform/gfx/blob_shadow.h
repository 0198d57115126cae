#pragma once
// A soft dark disc under an object, laid on the nearest surface below it. The
// surface is found through a ground probe that the game installs (a physics
// raycast, typically); without a probe, or when the probe finds nothing, the
// disc lies at `fallbackHeight` when `useFallbackHeight` is set and is hidden
// otherwise. The disc shrinks and fades as the object rises above the surface.
#include <functional>

#include "platform/core/component.h"

namespace platform {

struct GroundHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
};

class BlobShadow : public Component {
  public:
    /// Disc radius when the object touches the surface.
    float radius = 0.5f;
    /// Darkness at contact (0..1).
    float opacity = 0.45f;
    /// Beyond this height above the surface the shadow is gone.
    float maxDistance = 8.f;
    bool useFallbackHeight = false;
    float fallbackHeight = 0.f;

    /// Finds the surface straight below `from` within `maxDistance`, ignoring
    /// `self` and its children. Returns false when there is none.
    using GroundProbe =
        std::function<bool(const Vec3& from, float maxDistance, const SceneObject* self, GroundHit& hit)>;
    /// Installs the probe in the current world (null takes it out).
    static void SetGroundProbe(GroundProbe probe);
    static const GroundProbe& groundProbe();

    struct Placement {
        Vec3 center{0};
        Vec3 normal{0, 1, 0};
        float radius = 0;
        float alpha = 0;
    };
    /// Where the disc goes this frame; false when nothing is drawn.
    bool Place(Placement& out) const;
};

}  // namespace platform
