#pragma once
// Moves its object to the weighted average of its sources' positions plus an
// offset, on the axes that are switched on. Applied after the frame update.
#include <vector>

#include "platform/core/component.h"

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
    bool locked = true;
    bool affectX = true, affectY = true, affectZ = true;
    float weight = 1.f;

    void AddSource(const ConstraintSource& s) { sources.push_back(s); }
    int sourceCount() const { return static_cast<int>(sources.size()); }
    /// Applies the constraint now (the physics system calls it after LateUpdate).
    void Apply();
};

}  // namespace platform
