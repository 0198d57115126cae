/*
 * Prepares a world from the folders in the options and keeps the assets root that world ends up
 * with, then loads either the scene named in the options or entry 0 of the build list.
 */
#include "app/engine_setup.h"

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/setup/world_setup.h"

namespace gloopa_app {

EngineSetup::EngineSetup() = default;
EngineSetup::~EngineSetup() = default;

std::string EngineSetup::Init(platform::World& world, const Options& opts) {
    if (std::string err = platform::SetUpWorld(world, {opts.assetsDir, opts.dataDir}); !err.empty())
        return err;
    // Read back from the world's own database instead of copied from opts, where assetsDir may be
    // empty.
    assetsRoot_ = platform::WorldAssets(world).root();
    return "";
}

std::string EngineSetup::assetsRoot() const { return assetsRoot_; }

bool EngineSetup::StartFirstScene(platform::World& world, const Options& opts) {
    if (!opts.scene.empty()) {
        // Developer samples are not in the build list; let them load by name.
        if (world.BuildIndexOf(opts.scene) < 0) {
            // Edits a copy and appends at the end, so scenes already listed keep their indices.
            auto list = world.buildList();
            list.push_back(opts.scene);
            world.SetBuildList(list);
        }
        world.LoadScene(opts.scene);
    } else if (!world.buildList().empty()) {
        world.LoadScene(0);
    } else {
        platform::Log::Error(platform::AssetDisplayName("settings.json") +
                             "#/buildList: the build list is empty; nothing to start.");
        return false;
    }
    world.FlushSceneLoads();
    return true;
}

}  // namespace gloopa_app
