#pragma once
// The tower joint, on the main pivot: while its connected ball is simulated
// (not kinematic, gravity on) it holds the ball at its anchored horizontal
// radius from the pivot's vertical axis, turns the ball to face the axis and
// turns the pivot's yaw with the ball. When it re-engages after a scripted
// passage with autoConfigureConnectedAnchor on, it re-captures the radius from
// where the ball now is.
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
    /// Called by the physics system after each step.
    void Apply();

private:
    float radius_ = 0;
    bool engaged_ = false;
    bool captured_ = false;
};

}  // namespace platform
