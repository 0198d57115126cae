/*
 * Points a constraint's first source at a transform, or removes all its sources; a null constraint
 * is ignored.
 */
#include "maker/extensions/position_constraint_extensions.h"

#include "platform/core/transform.h"
#include "platform/physics/position_constraint.h"

using platform::ConstraintSource;
using platform::PositionConstraint;

void PositionConstraintExtensions::SetConstraint(PositionConstraint* constraint,
                                                 platform::Transform* transform, platform::Vec3 offset) {
    if (!constraint) return;
    // SetSource needs an existing slot 0, so an empty constraint first gets a weightless
    // placeholder, which the next line overwrites.
    if (constraint->sourceCount() == 0) constraint->AddSource(ConstraintSource{nullptr, 0.f});
    constraint->SetSource(0, ConstraintSource{transform, 1.f});
    constraint->translationOffset = offset;
    constraint->constraintActive = true;
}

void PositionConstraintExtensions::ClearConstraint(PositionConstraint* constraint) {
    if (!constraint) return;
    while (constraint->sourceCount() > 0) constraint->RemoveSource(0);
}
