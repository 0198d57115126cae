#pragma once
// Wires a world to the project: assets folder, settings (build list, tags,
// layers, collision matrix), the scene factory, and the first scene.
#include <memory>
#include <string>

#include "app/options.h"

namespace platform {
class World;
class AssetDatabase;
}  // namespace platform

namespace gloopa_app {

class EngineSetup {
  public:
    EngineSetup();
    ~EngineSetup();
    /// Returns "" or an error naming the file at fault.
    std::string Init(platform::World& world, const Options& opts);
    /// Queues `--scene` (or build-list scene 0) and carries the load out now.
    void StartFirstScene(platform::World& world, const Options& opts);
    /// The assets folder in use.
    std::string assetsRoot() const;

  private:
    void InstallShadowProbe();
    std::unique_ptr<platform::AssetDatabase> db_;
};

}  // namespace gloopa_app
