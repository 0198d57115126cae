#pragma once
// A simulated body. The solid colliders on its object and on children without
// a body of their own form its shape (one collider on the body's own object
// with no centre offset is used as is, which keeps continuous detection
// available; anything else becomes a compound shape). The body's origin is its
// centre of mass.
//
// Transform writes by scripts teleport the body before the next physics step
// (velocity kept); after each step a non-kinematic body writes its pose back.
// Field writes (mass, useGravity, isKinematic, constraints, ...) are picked up
// before the next step; the Set* operations also apply at once.
#include "platform/core/component.h"

namespace platform {

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints a, RigidbodyConstraints b) {
    return (static_cast<int>(a) & static_cast<int>(b)) == static_cast<int>(b);
}

struct BodyHandle;  // the physics system's record of this body

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // Authored fields.
    float mass = 1.f;
    /// Linear damping per second (v shrinks by 1 / (1 + drag * dt) each step).
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Swept-sphere continuous collision detection (fast small bodies). Needs
    /// the single-collider shape (see above).
    bool continuousDetection = false;
    int constraints = 0;  // RigidbodyConstraints bits

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& v);
    void SetUseGravity(bool on);
    void SetKinematic(bool on);
    void SetConstraints(int c);
    /// A force for the next step, or an impulse (velocity change × mass) now.
    void AddForce(const Vec3& f, bool impulse = false);
    /// Kinematic bodies: moves there during the next step (bodies it meets are
    /// pushed). Others: a teleport.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    /// Simulated pose (the transform between a script write and the next step).
    Vec3 position() const;
    Quat rotation() const;
    /// True while the body is simulated (not kinematic, gravity on).
    bool IsSimulated() const { return !isKinematic && useGravity; }

    void OnEnable() override;
    void OnDisable() override;

    BodyHandle* handle() const { return handle_; }

  private:
    friend class PhysicsSystem;
    BodyHandle* handle_ = nullptr;  // owned by the physics system
    // Values held until the body exists in the simulation, then applied.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingForce_{0};
    Vec3 pendingImpulse_{0};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace platform
