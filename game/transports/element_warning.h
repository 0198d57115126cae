#pragma once
// One warning line for a stage element whose authored setup cannot work,
// naming the scene file and the element's object path inside it.
#include <string>

namespace platform {
class Component;
}

namespace Gloopa {

/// Logs "<scene file>: <object path>: <problem>" as a warning.
void WarnBadElement(const platform::Component* element, const std::string& problem);

}  // namespace Gloopa
