#include "platform/setup/world_setup.h"

#include <memory>

#include "platform/anim/animator_controller.h"
#include "platform/assets/asset_database.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/blob_shadow.h"
#include "platform/gfx/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/sdk/sqlite_event_store.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// Blob shadows sit on the first solid surface below their object. The ray
// starts inside the object's own collider, which the physics query skips;
// hits on the object's own children are stepped over.
bool ProbeGround(const Vec3& from, float maxDistance, const SceneObject* self, GroundHit& hit) {
    Vec3 origin = from;
    float left = maxDistance;
    for (int tries = 0; tries < 4 && left > 0; ++tries) {
        RaycastHit h;
        if (!Physics::Raycast(origin, {0, -1, 0}, h, left, kAllLayers, false)) return false;
        const Transform* t = h.collider->transform();
        if (self && t->IsChildOf(self->transform())) {
            origin = h.point + Vec3(0, -0.01f, 0);
            left -= h.distance + 0.01f;
            continue;
        }
        hit.point = h.point;
        hit.normal = h.normal;
        return true;
    }
    return false;
}

}  // namespace

std::string SetUpWorld(World& world, const WorldSetup& setup) {
    // The facades below install into the current world.
    if (World::Current() != &world) return "SetUpWorld: the world to set up must be the current one";
    AssetDatabase& db = world.services().Install(std::make_unique<AssetDatabase>(
        setup.assetsRoot.empty() ? AssetDatabase::DefaultRoot() : setup.assetsRoot));
    ProjectSettings settings;
    if (auto loaded = db.LoadSettings(settings); !loaded.ok()) return loaded.message();
    settings.Apply(world);
    for (const auto& [a, b] : settings.ignoredLayerPairs) Physics::IgnoreLayerCollision(a, b, true);
    world.SetSceneFactory(MakeSceneFactory(db));
    anim::ControllerLibrary::Get().SetFolder(db.root() + "/animators");
    BlobShadow::SetGroundProbe(&ProbeGround);
    if (!setup.dataDir.empty()) sdk::SqliteEventStore::InstallIn(setup.dataDir);
    // World-space canvases are drawn and touched through the main camera.
    ui::SetWorldProjector([&world](const Vec3& p, Vec2& screen) {
        const Camera* cam = Camera::Main(world);
        if (!cam) return false;
        const Vec3 s = cam->WorldToScreenPoint(p);
        if (s.z <= 0) return false;
        screen = {s.x, s.y};
        return true;
    });
    return "";
}

AssetDatabase& WorldAssets(World& world) {
    if (AssetDatabase* db = world.services().Find<AssetDatabase>()) return *db;
    return AssetDatabase::Current();
}

}  // namespace platform
