/*
 * Connects the component to a Bullet body through a handle that the physics system owns. Velocity
 * and force calls reach the live body at once, or wait in members while there is none; the flag
 * setters change their field and mark the body dirty. Pose reads take a pending move first, then
 * the simulated body, then the transform.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {
// The handle and its body can be missing independently, so both are tested.
btRigidBody* Live(BodyHandle* h) { return h ? h->rb.get() : nullptr; }

/// Zeroes the components on frozen position axes (Bullet's linear factor
/// only scales forces, not velocities set directly).
Vec3 MaskFrozen(Vec3 v, int constraints) {
    // With constraints = 10 (2 + 8), a velocity of (3, 4, 5) becomes (0, 4, 0).
    if (constraints & static_cast<int>(RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (constraints & static_cast<int>(RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (constraints & static_cast<int>(RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (handle_) handle_->system->Remove(this);
}

void Rigidbody::OnEnable() {
    if (World* w = world()) w->System<PhysicsSystem>().Add(this);
}

void Rigidbody::OnDisable() {
    if (handle_) handle_->system->Remove(this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Live(handle_)) return FromBt(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // Stored even when the body is absent or kinematic; the live body is only touched when it is
    // dynamic.
    velocity_ = MaskFrozen(v, constraints);
    if (btRigidBody* rb = Live(handle_); rb && !isKinematic) {
        rb->setLinearVelocity(ToBt(velocity_));
        // Bullet does not integrate a sleeping body, so without the wake-up the new velocity would
        // have no effect.
        rb->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Live(handle_)) return FromBt(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    angularVelocity_ = v;
    if (btRigidBody* rb = Live(handle_); rb && !isKinematic) {
        // The product is taken per axis: an angular factor of 0 leaves no spin on that axis.
        rb->setAngularVelocity(ToBt(v) * rb->getAngularFactor());
        rb->activate(true);
    }
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (handle_) handle_->system->MarkDirty(this);
}

void Rigidbody::SetKinematic(bool on) {
    isKinematic = on;
    if (handle_) handle_->system->MarkDirty(this);
}

void Rigidbody::SetConstraints(int c) {
    constraints = c;
    if (handle_) handle_->system->MarkDirty(this);
}

void Rigidbody::AddForce(const Vec3& f, bool impulse) {
    if (isKinematic) return;
    btRigidBody* rb = Live(handle_);
    // Calls made before the body exists add up: impulses of 2 and 3 along y leave 5 pending.
    // Forces are summed apart because they act over a step, impulses at once.
    if (!rb) {
        (impulse ? pendingImpulse_ : pendingForce_) += f;
        return;
    }
    if (impulse)
        rb->applyCentralImpulse(ToBt(f));
    else
        rb->applyCentralForce(ToBt(f));
    rb->activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
    if (handle_) handle_->system->NoteBodyMoveRequested();
}

void Rigidbody::MoveRotation(const Quat& q) {
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
    if (handle_) handle_->system->NoteBodyMoveRequested();
}

Vec3 Rigidbody::position() const {
    // A requested move reads back immediately, before any step has carried it out.
    if (hasMovePosition_) return movePosition_;
    // Equal stamps mean the transform has not changed since the handle's stamp was taken;
    // otherwise the transform holds the newer pose.
    if (handle_ && handle_->rb && handle_->stamp == transform()->changeStamp())
        return FromBt(handle_->rb->getWorldTransform().getOrigin());
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    if (hasMoveRotation_) return moveRotation_;
    if (handle_ && handle_->rb && handle_->stamp == transform()->changeStamp())
        return FromBt(handle_->rb->getWorldTransform().getRotation());
    return transform()->rotation();
}

GLOOPA_COMPONENT(Rigidbody, "Rigidbody") {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("continuousDetection", &Rigidbody::continuousDetection);
    t.Field("constraints", &Rigidbody::constraints);
}

}  // namespace platform
