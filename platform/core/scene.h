#pragma once
// A loaded scene: the objects it owns. The world keeps one persistent scene for
// objects kept alive across loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"

namespace platform {

class Scene {
  public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isPersistent() const { return persistent_; }
    /// The loader's message when this scene failed to load (it is then empty); "" otherwise.
    const std::string& loadError() const { return loadError_; }
    /// Top-level objects, in creation order.
    std::vector<SceneObject*> GetRootGameObjects() const;
    /// Every object of the scene, in creation order.
    std::vector<SceneObject*> AllObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

  private:
    friend class World;
    std::string name_;
    int buildIndex_ = -1;
    bool persistent_ = false;
    std::string loadError_;
    uint64_t handle_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace platform
