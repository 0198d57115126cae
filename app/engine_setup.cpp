#include "app/engine_setup.h"

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace gloopa_app {

EngineSetup::EngineSetup() = default;

EngineSetup::~EngineSetup() {
    if (db_) platform::AssetDatabase::SetCurrent(nullptr);
}

std::string EngineSetup::Init(platform::World& world, const Options& opts) {
    db_ = std::make_unique<platform::AssetDatabase>(opts.assetsDir.empty() ? platform::AssetDatabase::DefaultRoot()
                                                                            : opts.assetsDir);
    platform::AssetDatabase::SetCurrent(db_.get());
    platform::ProjectSettings settings;
    if (std::string err = db_->LoadSettings(settings); !err.empty()) return err;
    settings.Apply(world);
    for (const auto& [a, b] : settings.ignoredLayerPairs) platform::Physics::IgnoreLayerCollision(a, b, true);
    world.SetSceneFactory(platform::MakeSceneFactory(*db_));
    return "";
}

void EngineSetup::StartFirstScene(platform::World& world, const Options& opts) {
    if (!opts.scene.empty()) {
        // Developer samples are not in the build list; let them load by name.
        if (world.BuildIndexOf(opts.scene) < 0) {
            auto list = world.buildList();
            list.push_back(opts.scene);
            world.SetBuildList(list);
        }
        world.LoadScene(opts.scene);
    } else if (!world.buildList().empty()) {
        world.LoadScene(0);
    } else {
        platform::Log::Error("assets/settings.json: the build list is empty; nothing to start.");
    }
    world.FlushSceneLoads();
}

}  // namespace gloopa_app
