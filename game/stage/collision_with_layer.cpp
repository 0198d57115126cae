/*
 * Places the volume each physics step, queries it, publishes the raw result in hitColliders, then
 * filters by tag while raising the listeners. The mask alone decides whether the volume is empty
 * and the tag only what is reported, so a collider with the wrong tag still holds back onExit. The
 * collided flag links the steps: it arms the exit report, and with triggerOnce it marks the probe
 * as spent.
 */
#include "game/stage/collision_with_layer.h"

#include <cctype>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace Wobbla {

using namespace platform;

bool CollisionWithLayer::IsBlank(const std::string& s) {
    // An empty string skips the loop and counts as blank. The unsigned type keeps isspace defined
    // for bytes above 127.
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

void CollisionWithLayer::FixedUpdate() {
    // A spent one-shot probe neither queries nor reports, ever again.
    if (triggerOnce && collided) {
        world()->SleepFixedUpdate(this);
        return;
    }

    collisionPoint = transform()->position() + offsetCollision;
    std::vector<Collider*> found =
        colliderType == ColliderType::Sphere
            ? Physics::OverlapSphere(collisionPoint, sphereRadius, collideAgainstLayer, true, query_)
            : Physics::OverlapBox(collisionPoint, boxSize * 0.5f, transform()->rotation(),
                                  collideAgainstLayer, true, query_);
    hitColliders.clear();
    // Set before the listeners run, so one that asks HasQueried() or reads hitColliders sees this
    // step's result.
    queried_ = true;
    hitColliders.reserve(found.size());
    for (Collider* c : found) hitColliders.emplace_back(c);

    const bool anyTag = IsBlank(collideAgainstTag);
    // Listeners may destroy things: walk the references, not raw pointers.
    const std::vector<Ref<Collider>> result = hitColliders;
    for (const Ref<Collider>& ref : result) {
        Collider* c = ref.Get();
        if (!c) continue;
        if (!anyTag && c->tag() != collideAgainstTag) continue;
        // Raised before the event and left set by the triggerOnce return below, which sends the
        // next step into the spent branch at the top.
        collided = true;
        onLayerCollision.Raise(c);
        if (triggerOnce) return;
    }
    if (collided && result.empty()) {
        onExit.Raise();
        // Cleared after the listeners have run, so the sleep test below can already pass in this
        // same step.
        collided = false;
    }
    // Empty and quiet: nothing to do until something comes into the volume
    // (or the probe moves), which wakes it for that step.
    if (result.empty() && !collided) Physics::SleepUntilChanged(query_, this);
}

void CollisionWithLayer::AutosizeCollider() {
    std::vector<MeshRenderer*> renderers = GetComponentsInChildren<MeshRenderer>(false);
    if (renderers.empty()) return;
    Vec3 mn, mx;
    renderers[0]->GetWorldBounds(mn, mx);
    for (size_t i = 1; i < renderers.size(); ++i) {
        Vec3 a, b;
        renderers[i]->GetWorldBounds(a, b);
        mn = glm::min(mn, a);
        mx = glm::max(mx, b);
    }
    const Vec3 size = mx - mn;
    offsetCollision = (mn + mx) * 0.5f - transform()->position();
    boxSize = size;
    // Half the box diagonal, so the sphere encloses the box: bounds from (0,0,0) to (2,4,4) give a
    // boxSize of (2,4,4) and a radius of |(1,2,2)| = 3.
    sphereRadius = glm::length(size * 0.5f);
}

GLOOPA_COMPONENT(CollisionWithLayer, "CollisionWithLayer") {
    t.Field("colliderType", &CollisionWithLayer::colliderType);
    t.Field("collideAgainstLayer", &CollisionWithLayer::collideAgainstLayer);
    t.Field("collideAgainstTag", &CollisionWithLayer::collideAgainstTag);
    t.Field("triggerOnce", &CollisionWithLayer::triggerOnce);
    t.Field("offsetCollision", &CollisionWithLayer::offsetCollision);
    t.Field("boxSize", &CollisionWithLayer::boxSize);
    t.Field("sphereRadius", &CollisionWithLayer::sphereRadius);
    t.Field("showGizmos", &CollisionWithLayer::showGizmos);
    t.Field("gizmoColor", &CollisionWithLayer::gizmoColor);
    t.Field("collided", &CollisionWithLayer::collided);
    t.Method("AutosizeCollider", &CollisionWithLayer::AutosizeCollider);
}

}  // namespace Wobbla
