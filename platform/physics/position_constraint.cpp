/*
 * Pulls an object towards the weighted mean of other transforms' positions. Enabling registers the
 * component with the world's physics system and disabling takes it out; in between, Apply works
 * the target out afresh from the source list on each call.
 */
#include "platform/physics/position_constraint.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

GLOOPA_RECORD_DEF(platform::ConstraintSource) {
    r.Field("sourceTransform", &platform::ConstraintSource::sourceTransform);
    r.Field("weight", &platform::ConstraintSource::weight);
}

namespace platform {

void PositionConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) return;
    sources.erase(sources.begin() + index);
}

ConstraintSource PositionConstraint::GetSource(int index) const {
    // The fallback source still has weight 1, so a bad index shows in its transform, not in its
    // weight.
    if (index < 0 || index >= sourceCount()) return {};
    return sources[static_cast<size_t>(index)];
}

void PositionConstraint::SetSource(int index, const ConstraintSource& s) {
    if (index < 0 || index >= sourceCount()) return;
    sources[static_cast<size_t>(index)] = s;
}

void PositionConstraint::Apply() {
    if (!constraintActive || !locked) return;
    Vec3 sum{0};
    float total = 0;
    for (const ConstraintSource& s : sources) {
        Transform* t = s.sourceTransform.Get();
        // Written as !(weight > 0) so that a NaN weight is skipped too and cannot spoil the sums.
        if (!t || !(s.weight > 0)) continue;
        sum += t->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    // Sources at x = 0 (weight 1) and x = 4 (weight 3) average to 12 / 4 = 3; an offset of 1 makes
    // 4, and with rest x = 0 and weight 0.5 the target is 2.
    const Vec3 target = math::Lerp(translationAtRest, sum / total + translationOffset, math::Clamp01(weight));
    Vec3 p = transform()->position();
    if (affectX) p.x = target.x;
    if (affectY) p.y = target.y;
    if (affectZ) p.z = target.z;
    // An object already in place gets no transform write.
    if (p != transform()->position()) transform()->SetPosition(p);
}

void PositionConstraint::OnEnable() {
    if (World* w = world()) w->System<PhysicsSystem>().Add(this);
}

void PositionConstraint::OnDisable() {
    if (World* w = world())
        if (auto* s = w->GetSystem<PhysicsSystem>()) s->Remove(this);
}

GLOOPA_COMPONENT(PositionConstraint, "PositionConstraint") {
    t.Field("sources", &PositionConstraint::sources);
    t.Field("translationOffset", &PositionConstraint::translationOffset);
    t.Field("translationAtRest", &PositionConstraint::translationAtRest);
    t.Field("constraintActive", &PositionConstraint::constraintActive);
    t.Field("locked", &PositionConstraint::locked);
    t.Field("affectX", &PositionConstraint::affectX);
    t.Field("affectY", &PositionConstraint::affectY);
    t.Field("affectZ", &PositionConstraint::affectZ);
    t.Field("weight", &PositionConstraint::weight);
}

}  // namespace platform
