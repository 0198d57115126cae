#pragma once
// A simulated body. Colliders on the same object (or on children without a body
// of their own) form its shape. Transform writes by scripts teleport the body
// before the next physics step; after each step the body writes its pose back.
#include <memory>

#include "platform/core/component.h"

namespace platform {

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8, FreezePosition = 14,
    FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezeRotation = 112,
    FreezeAll = 126
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints a, RigidbodyConstraints b) {
    return (static_cast<int>(a) & static_cast<int>(b)) == static_cast<int>(b);
}

struct BodyHandle;  // the physics layer's private state

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Authored fields.
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Swept-sphere continuous collision detection (fast small bodies).
    bool continuousDetection = false;
    int constraints = 0;  // RigidbodyConstraints bits

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& v);
    void SetUseGravity(bool on);
    void SetKinematic(bool on);
    void SetConstraints(int c);
    void AddForce(const Vec3& f, bool impulse = false);
    /// Moves a kinematic body during the next step (interpolated contacts).
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    Vec3 position() const;
    /// True while the body is simulated (not kinematic, gravity on).
    bool IsSimulated() const { return !isKinematic && useGravity; }

    void OnEnable() override;
    void OnDisable() override;

    BodyHandle* handle() const { return handle_.get(); }

private:
    std::unique_ptr<BodyHandle> handle_;
};

}  // namespace platform
