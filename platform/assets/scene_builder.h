#pragma once
// Second and third steps of loading: creates the objects of checked
// definitions (inside an open build of the world, so no hook runs yet), then
// resolves the references once every object exists.
#include <string>
#include <vector>

#include "platform/assets/scene_definition.h"
#include "platform/core/world.h"

namespace platform {

class SceneBuilder {
  public:
    SceneBuilder(World& world, Scene& scene) : world_(world), scene_(scene) {}

    /// Creates `def` and its subtree under `parent`; null with `error` set on
    /// failure (the caller discards what was built).
    SceneObject* Create(const ObjectDef& def, Transform* parent, std::string& error);
    /// Resolves every reference read so far; scene-level paths start from `roots`.
    Status Resolve(const std::vector<SceneObject*>& roots);

  private:
    SceneObject* CreateNode(const ObjectDef& def, Transform* parent, std::vector<Transform*> bases,
                            std::string& error);

    World& world_;
    Scene& scene_;
    LoadContext ctx_;
    std::vector<std::string> chains_;  // placement chain of each fix-up, for messages
};

}  // namespace platform
