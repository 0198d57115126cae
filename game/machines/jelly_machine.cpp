/*
 * Adds, removes and refreshes a machine's tubes. No list of tubes is kept: each operation that
 * needs them gathers them afresh from the machine's children.
 */
#include "game/machines/jelly_machine.h"

#include "game/machines/jelly_machine_tube.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::Machines {

GLOOPA_COMPONENT(JellyMachine, "JellyMachine") {
    t.Field("tubePrefab", &JellyMachine::tubePrefab);
    t.Field("tubesParent", &JellyMachine::tubesParent);
    t.Method("CreateNewTube", &JellyMachine::CreateNewTube);
    t.Method("RemoveTube", &JellyMachine::RemoveTube);
    t.Method("UpdateTubes", &JellyMachine::UpdateTubes);
}

std::vector<JellyMachineTube*> JellyMachine::Tubes() const {
    return GetComponentsInChildren<JellyMachineTube>(true);
}

void JellyMachine::CreateNewTube() {
    if (!tubePrefab) return;
    // Falls back to the machine's own transform. A tubesParent has to lie beneath the machine, or
    // Tubes will not find the new tube.
    world()->Instantiate(tubePrefab.Get(), tubesParent ? tubesParent.Get() : transform());
}

void JellyMachine::RemoveTube() {
    const std::vector<JellyMachineTube*> tubes = Tubes();
    if (tubes.empty()) return;
    // Removes the last tube in the order Tubes returns them.
    platform::Destroy(tubes.back()->gameObject());
}

void JellyMachine::UpdateTubes() {
    for (JellyMachineTube* t : Tubes()) t->UpdateConfiguration();
}

}  // namespace Gloopa::Machines
