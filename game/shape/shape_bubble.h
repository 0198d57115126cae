#pragma once
// A small world-space panel that floats beside the ball and always faces the
// camera.
#include "platform/core/component.h"

namespace Gloopa {

class ShapeBubble : public platform::Component {
  public:
    /// Offset from the ball's position.
    platform::Vec3 offset{0};
    /// The ball (found by its "Player" tag when empty).
    platform::Ref<platform::Transform> player;

    void Awake() override;
    void Update() override;
};

}  // namespace Gloopa
