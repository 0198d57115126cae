#pragma once
// One warning line for stage data that cannot work as authored (a door with no
// trigger, a sucker with no debris, a floor with no pieces), naming the scene
// file and the object's path in it.
#include <string>

namespace platform {
class Component;
}

namespace Gloopa {

/// "<Type> at <object path> in assets/scenes/<scene>.json: <problem>".
void WarnAuthoring(const platform::Component* c, const std::string& problem);

}  // namespace Gloopa
