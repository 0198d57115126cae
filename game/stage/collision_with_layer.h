#pragma once
// A sensor volume fixed to its object. Every physics step it runs an overlap
// query of its own (sphere or box) against a layer mask and, optionally, a tag,
// and tells its owner through two instance events (components subscribe on the
// probe itself, not on the event bus):
//   onLayerCollision(collider)  for every matching collider inside, every step
//                               (presence, not entry), or once ever with
//                               triggerOnce;
//   onExit()                    once, in the first step that finds the volume
//                               empty of every mask collider after a report.
// It is the sensor of every stage and of every shape balloon.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/event.h"
#include "platform/core/field_types.h"
#include "platform/physics/physics.h"

namespace platform {
class Collider;
}

namespace Wobbla {

class CollisionWithLayer : public platform::Component {
  public:
    enum class ColliderType { Sphere = 0, Box = 1 };

    // Authored.
    ColliderType colliderType = ColliderType::Box;
    /// Layer mask: only colliders on these layers are found (default layer 8).
    int collideAgainstLayer = 256;
    /// A found collider must carry this tag; empty or white space: any tag.
    std::string collideAgainstTag;
    /// Report only the first match ever, then go quiet.
    bool triggerOnce = true;
    /// Centre of the volume from the object's position, in world axes (not
    /// turned with the object).
    platform::Vec3 offsetCollision{0};
    /// Full edge lengths of the box (which does turn with the object).
    platform::Vec3 boxSize{1};
    float sphereRadius = 1.f;
    bool showGizmos = true;
    platform::Color gizmoColor{1.f, 0.92f, 0.016f, 1.f};

    // State.
    /// A match has been reported and no exit since.
    bool collided = false;
    /// Latest query result: every collider of the mask, tag or not.
    std::vector<platform::Ref<platform::Collider>> hitColliders;
    /// Centre used by the latest query.
    platform::Vec3 collisionPoint{0};

    /// Raised inside the physics step with each matching collider.
    platform::Event<platform::Collider*> onLayerCollision;
    /// Raised inside the physics step when the volume is found empty after a match.
    platform::Event<> onExit;

    const std::vector<platform::Ref<platform::Collider>>& HitColliders() const { return hitColliders; }
    /// Whether the probe has run a query yet.
    bool HasQueried() const { return queried_; }

    /// Editor command: fits the volume to the world bounds of the mesh
    /// renderers on this object and its active children (nothing without any).
    void AutosizeCollider();

    void FixedUpdate() override;

  private:
    bool queried_ = false;
    /// The step's query is answered again for nothing while nothing changed
    /// in the volume (most stages, most of the time).
    platform::OverlapCache query_;
    static bool IsBlank(const std::string& s);
};

GLOOPA_ENUM(CollisionWithLayer::ColliderType, "Sphere", "Box")

}  // namespace Wobbla
