#pragma once
// The author's loop of a developer run (--dev): when a scene, template,
// animator or data file under the assets folder changes on disk, or on F9, the
// open scene is read again and, if it checks out whole, reloaded; an edit that
// does not check out logs its error (shown by the developer console) and the
// last good level stays on screen.
#include <filesystem>
#include <string>

namespace platform {
class World;
}

namespace gloopa_app {

class HotReload {
  public:
    HotReload(platform::World& world, std::string assetsRoot);
    /// Call after each frame.
    void AfterFrame();
    /// Checks the open scene and reloads it when it is sound; returns the
    /// error ("" when reloaded).
    std::string Reload();

  private:
    std::filesystem::file_time_type NewestEdit() const;

    platform::World& world_;
    std::string root_;
    std::filesystem::file_time_type seen_;
    double nextPoll_ = 0;
};

}  // namespace gloopa_app
