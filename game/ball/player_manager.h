#pragma once
// The ball's handle for stage elements: whatever detects the ball by its
// collider looks for this component and reaches the shape and the movement
// through it.
#include "platform/core/component.h"

namespace Gloopa {

class BallMovement;
class JellyShaper;

class PlayerManager : public platform::Component {
  public:
    platform::Ref<Gloopa::JellyShaper> jellyShaper;
    platform::Ref<Gloopa::BallMovement> ballMovement;

    Gloopa::JellyShaper* JellyShaper() const;
    Gloopa::BallMovement* BallMovement() const;

    void Awake() override;
};

}  // namespace Gloopa
