#include "app/engine_setup.h"

#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/gfx/blob_shadow.h"
#include "platform/gfx/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/sdk/sdk_event_sink.h"
#include "platform/sdk/sqlite_event_store.h"
#include "platform/ui/ui_layout.h"

namespace gloopa_app {

EngineSetup::EngineSetup() = default;

EngineSetup::~EngineSetup() {
    platform::ui::SetWorldProjector(nullptr);
    if (db_) platform::AssetDatabase::SetCurrent(nullptr);
    platform::sdk::SdkEvents::SetSink(nullptr);
}

std::string EngineSetup::Init(platform::World& world, const Options& opts) {
    db_ = std::make_unique<platform::AssetDatabase>(
        opts.assetsDir.empty() ? platform::AssetDatabase::DefaultRoot() : opts.assetsDir);
    platform::AssetDatabase::SetCurrent(db_.get());
    platform::ProjectSettings settings;
    if (auto loaded = db_->LoadSettings(settings); !loaded.ok()) return loaded.message();
    settings.Apply(world);
    for (const auto& [a, b] : settings.ignoredLayerPairs) platform::Physics::IgnoreLayerCollision(a, b, true);
    world.SetSceneFactory(platform::MakeSceneFactory(*db_));
    platform::anim::ControllerLibrary::Get().SetFolder(db_->root() + "/animators");
    InstallShadowProbe();
    // The analytics and social SDKs record what they are sent in the data folder.
    if (!opts.dataDir.empty()) platform::sdk::SqliteEventStore::InstallIn(opts.dataDir);
    // World-space canvases are drawn and touched through the main camera.
    platform::ui::SetWorldProjector([&world](const platform::Vec3& p, platform::Vec2& screen) {
        const platform::Camera* cam = platform::Camera::Main(world);
        if (!cam) return false;
        const platform::Vec3 s = cam->WorldToScreenPoint(p);
        if (s.z <= 0) return false;
        screen = {s.x, s.y};
        return true;
    });
    return "";
}

std::string EngineSetup::assetsRoot() const { return db_ ? db_->root() : std::string(); }

void EngineSetup::InstallShadowProbe() {
    // Blob shadows sit on the first solid surface below their object. The ray
    // starts inside the object's own collider, which the physics query skips;
    // hits on the object's own children are stepped over.
    platform::BlobShadow::SetGroundProbe([](const platform::Vec3& from, float maxDistance,
                                            const platform::SceneObject* self, platform::GroundHit& hit) {
        platform::Vec3 origin = from;
        float left = maxDistance;
        for (int tries = 0; tries < 4 && left > 0; ++tries) {
            platform::RaycastHit h;
            if (!platform::Physics::Raycast(origin, {0, -1, 0}, h, left, platform::kAllLayers, false))
                return false;
            const platform::Transform* t = h.collider->transform();
            if (self && t->IsChildOf(self->transform())) {
                origin = h.point + platform::Vec3(0, -0.01f, 0);
                left -= h.distance + 0.01f;
                continue;
            }
            hit.point = h.point;
            hit.normal = h.normal;
            return true;
        }
        return false;
    });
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
