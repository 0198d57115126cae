#pragma once
// Moves its object to the weighted average of its sources' world positions
// plus `translationOffset`, on the axes that are switched on, while the
// constraint is active and locked. Applied by the physics system after every
// LateUpdate of the frame.
//
// With `weight` below 1 the result is blended from `translationAtRest`
// (weight 0) to the constrained position (weight 1). Sources whose transform
// is gone or whose weight is not positive are left out; with none left the
// object stays where it is.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"

namespace platform {

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.f;
};

class PositionConstraint : public Component {
  public:
    std::vector<ConstraintSource> sources;
    Vec3 translationOffset{0};
    Vec3 translationAtRest{0};
    bool constraintActive = true;
    /// Unlocked, the constraint does not move its object (as while authoring).
    bool locked = true;
    bool affectX = true, affectY = true, affectZ = true;
    float weight = 1.f;

    void AddSource(const ConstraintSource& s) { sources.push_back(s); }
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, const ConstraintSource& s);
    int sourceCount() const { return static_cast<int>(sources.size()); }
    /// Applies the constraint now (the physics system calls it after LateUpdate).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

GLOOPA_RECORD_DECL(platform::ConstraintSource)
