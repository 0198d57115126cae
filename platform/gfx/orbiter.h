#pragma once
// Moves its object round a circle about the point where it started (in the
// parent's space), with an optional vertical bob. Used for decorative motion,
// such as a sparkle that leaves a trail.
#include "platform/core/component.h"

namespace platform {

class Orbiter : public Component {
  public:
    float radius = 1.f;
    /// Degrees per second (negative turns the other way).
    float speed = 120.f;
    /// Vertical bob amplitude and frequency (cycles per second).
    float bobHeight = 0.f;
    float bobFrequency = 0.5f;

    void Start() override;
    void Update() override;

  private:
    Vec3 center_{0};
    float angle_ = 0, time_ = 0;
};

}  // namespace platform
