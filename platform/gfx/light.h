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

    static Light* Current(const World& world);
};

}  // namespace platform
