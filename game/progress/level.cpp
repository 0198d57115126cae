#include "game/progress/level.h"

#include "game/stage/stage.h"
#include "platform/core/reflect.h"
#include "platform/gfx/sky_settings.h"

namespace Gloopa {

namespace {
// Depth first, parents before children, siblings in order; inactive subtrees
// are left out.
void CollectStages(platform::SceneObject* o, std::vector<platform::Ref<Stage>>& out) {
    if (!o->activeInHierarchy()) return;
    for (Stage* s : o->GetComponents<Stage>()) out.emplace_back(s);
    for (platform::Transform* c : o->transform()->children()) CollectStages(c->gameObject(), out);
}
}  // namespace

std::vector<Stage*> Level::Stages() {
    std::vector<Stage*> out;
    if (Level* l = instance.Get())
        for (auto& s : l->stages)
            if (Stage* st = s.Get()) out.push_back(st);
    return out;
}

void Level::Awake() {
    instance.Reset(this);
    if (platform::SkySettings* sky = skyboxMaterial.Get()) {
        // Re-enabling makes it the newest sky, which is the one drawn.
        sky->SetEnabled(false);
        sky->SetEnabled(true);
    }
    stages.clear();
    CollectStages(gameObject(), stages);
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::Level, "Level") {
    t.Field("skyboxMaterial", &Gloopa::Level::skyboxMaterial);
    t.Field("levelMaterials", &Gloopa::Level::levelMaterials);
}
