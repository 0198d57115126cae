#pragma once
// Wires the game's world to the project through the shared start-up helper
// (platform/setup/world_setup.h) and starts the first scene.
#include <string>

#include "app/options.h"

namespace platform {
class World;
}  // namespace platform

namespace gloopa_app {

class EngineSetup {
  public:
    EngineSetup();
    ~EngineSetup();
    /// Returns "" or an error naming the file at fault.
    std::string Init(platform::World& world, const Options& opts);
    /// Queues `--scene` (or build-list scene 0) and carries the load out now.
    /// False (with one error line) when there is no scene to start.
    bool StartFirstScene(platform::World& world, const Options& opts);
    /// The assets folder in use.
    std::string assetsRoot() const;

  private:
    std::string assetsRoot_;
};

}  // namespace gloopa_app
