#pragma once
// Small queries on scene objects.
#include <string>

namespace platform {
class SceneObject;
}

class SceneObjectExtensions {
  public:
    /// Names from the root of the object's hierarchy down to the object,
    /// joined by "/" ("Root/Child/Object"); "" for no object.
    static std::string GetPath(const platform::SceneObject* object);
};
