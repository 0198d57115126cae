#pragma once
// The tower joint, on the main pivot. While its connected ball is simulated
// (not kinematic, gravity on) it is engaged: after every physics step it
//   - puts the ball back at the anchored horizontal radius from the pivot's
//     vertical axis (height untouched), turning the ball's horizontal velocity
//     with it so that motion along the tangent follows the circle and motion
//     towards or away from the axis is taken out;
//   - turns the ball to face the axis (forward points at the axis horizontally,
//     up is +Y, so right is the tangent);
//   - turns the pivot about the world's vertical axis by as much as the ball
//     went round it.
// While the ball is not simulated the joint leaves ball and pivot alone. When
// it engages again it re-captures the radius from where the ball now is if
// autoConfigureConnectedAnchor is on (and keeps the old radius otherwise).
// Switching autoConfigureConnectedAnchor on while engaged also re-captures.
#include "platform/core/component.h"

namespace platform {

class Rigidbody;

class ConfigurableJoint : public Component {
  public:
    Ref<Rigidbody> connectedBody;
    bool autoConfigureConnectedAnchor = true;

    /// Captured horizontal distance from the axis (read-only for scripts).
    float anchoredRadius() const { return radius_; }
    bool engaged() const { return engaged_; }
    /// Re-captures the anchor from the ball's current position.
    void Recapture();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Called by the physics system after each step.
    void Apply();

  private:
    /// Horizontal angle (degrees) of the ball around the axis.
    float AngleOf(const Vec3& ball) const;
    float radius_ = 0;
    float lastAngle_ = 0;
    bool engaged_ = false;
    bool captured_ = false;
    bool lastAuto_ = true;
};

}  // namespace platform
