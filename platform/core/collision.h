#pragma once
// What the collision hooks of a component receive: the other side, the
// touching points and the relative velocity.
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Component;
class SceneObject;

struct ContactPoint {
    Vec3 point{0};
    /// Points from the other collider towards the receiver.
    Vec3 normal{0};
    float separation = 0;
};

/// What a collision hook receives: the other side and the touching points.
struct Collision {
    Ref<Component> collider;  // the other collider
    Ref<SceneObject> gameObject;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const {
        GLOOPA_ASSERT(i >= 0 && i < ContactCount(), "contact index out of range");
        return contacts[static_cast<size_t>(i)];
    }
};

}  // namespace platform
