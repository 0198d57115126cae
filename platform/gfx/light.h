#pragma once
#include "platform/core/component.h"

namespace platform {

/// A directional light (its object's forward is the light's direction of
/// travel). Without one the renderer lights the scene from above-left-front.
class Light : public Component {
  public:
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 1.f;
    /// Strength of the sky-coloured ambient fill (0..1).
    float ambientStrength = 0.55f;
    /// The light's direction is taken in the frame of the camera's heading
    /// (its turn about the vertical): a camera that circles the scene keeps the
    /// side it looks at lit the same way instead of facing the dark side.
    bool followCameraHeading = false;

    static Light* Current(const World& world);
};

}  // namespace platform
