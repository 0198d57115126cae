/*
 * Keeps a ball on a circle round the pivot's vertical axis and turns the pivot along with it.
 * Start and Recapture record the radius and angle; Apply, run after each physics step, measures
 * how far the ball has gone round since the last angle, then corrects its velocity and pose and
 * turns the pivot. The engaged, captured and last-auto flags decide whether a step keeps the
 * stored radius or measures it anew.
 */
#include "platform/physics/configurable_joint.h"

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
constexpr float kMinRadius = 1e-4f;

Vec3 Horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

/// Signed difference a − b wrapped into (−180, 180].
float DeltaAngle(float a, float b) {
    // The remainder lies between -360 and 360, so one shift is enough. Going from 179 to -179
    // gives -358, which becomes 2: a small step across the seam instead of almost a full turn
    // back.
    float d = std::fmod(a - b, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
}  // namespace

float ConfigurableJoint::AngleOf(const Vec3& ball) const {
    const Vec3 d = Horizontal(ball - transform()->position());
    // With x first, the angle is 0 along +Z and 90 along +X, the same sense as a positive turn
    // about +Y.
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}

void ConfigurableJoint::Recapture() {
    Rigidbody* ball = connectedBody.Get();
    if (!ball) return;
    const Vec3 p = ball->position();
    radius_ = glm::length(Horizontal(p - transform()->position()));
    lastAngle_ = AngleOf(p);
    captured_ = true;
}

void ConfigurableJoint::Start() {
    lastAuto_ = autoConfigureConnectedAnchor;
    if (!captured_) Recapture();
    // A ball that is simulated from the start counts as engaged, so the first Apply holds the
    // radius already captured.
    if (Rigidbody* ball = connectedBody.Get()) engaged_ = ball->IsSimulated();
}

void ConfigurableJoint::OnEnable() {
    if (World* w = world()) w->System<PhysicsSystem>().Add(this);
}

void ConfigurableJoint::OnDisable() {
    // Makes the first Apply after enabling go through the engaging branch again.
    engaged_ = false;
    if (World* w = world())
        if (auto* s = w->GetSystem<PhysicsSystem>()) s->Remove(this);
}

void ConfigurableJoint::Apply() {
    Rigidbody* ball = connectedBody.Get();
    if (!ball || !ball->isActiveAndEnabled() || !ball->IsSimulated()) {
        engaged_ = false;
        lastAuto_ = autoConfigureConnectedAnchor;
        return;
    }
    // Compared before lastAuto_ is overwritten, so only the switch from off to on counts.
    const bool turnedOn = autoConfigureConnectedAnchor && !lastAuto_;
    lastAuto_ = autoConfigureConnectedAnchor;
    // Both ways of engaging renew lastAngle_; otherwise the distance the ball travelled while free
    // would turn the pivot in one jump.
    if (!engaged_ || !captured_) {
        engaged_ = true;
        if (autoConfigureConnectedAnchor || !captured_)
            Recapture();
        else
            lastAngle_ = AngleOf(ball->position());
    } else if (turnedOn) {
        Recapture();
    }

    const Vec3 pivot = transform()->position();
    const Vec3 p = ball->position();
    Vec3 out = Horizontal(p - pivot);
    const float dist = glm::length(out);
    // On the axis itself there is no direction to hold: keep the last one.
    if (dist < kMinRadius) {
        const float a = lastAngle_ * math::kDeg2Rad;
        out = Vec3(std::sin(a), 0, std::cos(a));
    } else {
        out /= dist;
    }
    const float angle = std::atan2(out.x, out.z) * math::kRad2Deg;
    const float turned = DeltaAngle(angle, lastAngle_);
    lastAngle_ = angle;

    // Direction and radius come from the axis, while the pivot's height cancels out and leaves
    // p.y.
    const Vec3 held = pivot + out * radius_ + Vec3(0, p.y - pivot.y, 0);
    const Quat facing = math::LookRotation(-out, Vec3(0, 1, 0));

    // Velocity: turn the horizontal part with the ball, then drop what points
    // towards or away from the axis.
    Vec3 v = ball->velocity();
    // Turning first brings the old tangent onto the new one, so removing the radial part
    // afterwards does not eat into speed along the circle.
    Vec3 h = math::AngleAxis(turned, Vec3(0, 1, 0)) * Horizontal(v);
    h -= out * glm::dot(h, out);
    ball->SetVelocity(Vec3(h.x, v.y, h.z));
    ball->SetAngularVelocity(Vec3(0));
    if (PhysicsSystem* s = world()->GetSystem<PhysicsSystem>()) s->TeleportBody(ball, held, facing);

    if (std::fabs(turned) > 0) {
        Transform* t = transform();
        // Multiplying from the left turns about the world's Y axis even when the pivot is tilted.
        t->SetRotation(math::AngleAxis(turned, Vec3(0, 1, 0)) * t->rotation());
    }
}

GLOOPA_COMPONENT(ConfigurableJoint, "ConfigurableJoint") {
    t.Field("connectedBody", &ConfigurableJoint::connectedBody);
    t.Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
    t.Method("Recapture", &ConfigurableJoint::Recapture);
}

}  // namespace platform
