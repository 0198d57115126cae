/*
 * Resizes a collider to enclose the boxes found on its object and active descendants. The three
 * public methods differ only in the flags they hand to Fit, which has Gather collect the boxes
 * over the objects listed by Walk, merges them and writes the result in the form the collider's
 * kind needs.
 */
#include "maker/extensions/collider_extensions.h"

#include <algorithm>
#include <vector>

#include "platform/core/transform.h"
#include "platform/gfx/renderer.h"
#include "platform/physics/collider.h"

using platform::Bounds;
using platform::Collider;
using platform::Renderer;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

namespace {

// The collider's own object always counts, whatever its active state; below
// it only descendants that are themselves switched on (and so is everything
// between them and the collider's object).
void Walk(SceneObject* o, std::vector<SceneObject*>& out) {
    // Recursion stops at a switched-off child, so its whole subtree is left out, even descendants
    // that are switched on themselves.
    out.push_back(o);
    for (Transform* c : o->transform()->children())
        if (c->IsAlive() && c->gameObject()->activeSelf()) Walk(c->gameObject(), out);
}

void Gather(Collider* self, bool renderers, bool colliders, bool includeSelf, std::vector<Bounds>& out) {
    std::vector<SceneObject*> objs;
    Walk(self->gameObject(), objs);
    if (renderers)
        for (SceneObject* o : objs)
            for (Renderer* r : o->GetComponents<Renderer>()) {
                Vec3 mn, mx;
                r->GetWorldBounds(mn, mx);
                out.push_back(Bounds::FromMinMax(mn, mx));
            }
    if (colliders)
        for (SceneObject* o : objs)
            for (Collider* c : o->GetComponents<Collider>())
                if (includeSelf || c != self) out.push_back(c->bounds());
}

void Fit(Collider* collider, bool renderers, bool colliders, bool includeSelf) {
    if (!collider || !collider->IsAlive()) return;
    std::vector<Bounds> boxes;
    Gather(collider, renderers, colliders, includeSelf, boxes);
    // Must come before front(), which is undefined on an empty vector.
    if (boxes.empty()) return;
    // Starts from a real box; a default one could pull the total towards the world origin.
    Bounds total = boxes.front();
    for (size_t i = 1; i < boxes.size(); ++i) total.Encapsulate(boxes[i]);

    const Vec3 offset = total.center - collider->transform()->position();
    // Extents are half sizes: a total of 2 by 4 by 6 gives 1, 2, 3, so a sphere gets radius 3 and
    // a capsule height 4 and radius 3.
    const Vec3 e = total.extents;
    if (auto* s = dynamic_cast<platform::SphereCollider*>(collider)) {
        s->center = offset;
        s->radius = std::max({e.x, e.y, e.z});
    } else if (auto* b = dynamic_cast<platform::BoxCollider*>(collider)) {
        b->center = offset;
        b->size = total.size();
    } else if (auto* c = dynamic_cast<platform::CapsuleCollider*>(collider)) {
        c->center = offset;
        c->height = total.size().y;
        c->radius = std::max(e.x, e.z);
    }
}

}  // namespace

// The collider's present box is part of the total here, so its old size influences the new one.
void ColliderExtensions::AutosizeCollider(Collider* collider) { Fit(collider, true, true, true); }
void ColliderExtensions::AutosizeColliderOnlyMeshes(Collider* collider) { Fit(collider, true, false, false); }
void ColliderExtensions::AutosizeColliderOnlyColliders(Collider* collider) {
    Fit(collider, false, true, false);
}
