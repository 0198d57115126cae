/*
 * Forwards a component's lookups to its scene object, and its enable changes and routines to the
 * world that object is in.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"

namespace platform {

Component::~Component() = default;

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }
World* Component::world() const { return object_ ? object_->world() : nullptr; }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(const std::string& t) const { return object_->tag() == t; }

void Component::SetEnabled(bool on) {
    // Setting the same value again stops here, so the world hears only of real changes. The flag
    // is stored before the call, so isActiveAndEnabled() already uses the new value.
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->world()) object_->world()->ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && object_ && object_->activeInHierarchy();
}

// The routine calls use world() unchecked: the component must be on an object in a world.
RoutineId Component::StartRoutine(Routine routine) { return world()->StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world()->StopRoutine(this, id); }
void Component::StopAllRoutines() { world()->StopRoutines(this); }
int Component::RunningRoutineCount() const { return world()->RoutineCount(this); }

}  // namespace platform
