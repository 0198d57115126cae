#pragma once
// In a window run, a scene that failed to load leaves the player in front of
// this screen instead of an empty world: the loader's message (file and place)
// and a button back to the last scene that loaded. Built from our own UI
// components, in the failed (empty) scene, so the next load takes it away.
#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace gloopa_app {

class LoadErrorScreen {
  public:
    explicit LoadErrorScreen(platform::World& world) : world_(world) {}
    /// Call after every frame: shows the screen once a scene load has failed.
    void AfterFrame();
    bool showing() const { return root_.Get() != nullptr; }
    /// The text the screen shows for `error`, broken into lines that fit.
    static std::string Wrap(const std::string& error, size_t width);

  private:
    void Show();
    void Back();
    platform::World& world_;
    platform::Ref<platform::SceneObject> root_;
    std::string target_;
};

}  // namespace gloopa_app
