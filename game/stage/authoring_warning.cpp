#include "game/stage/authoring_warning.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace Gloopa {

void WarnAuthoring(const platform::Component* c, const std::string& problem) {
    if (!c) return;
    const std::string type = c->typeInfo() ? c->typeInfo()->name : std::string("component");
    const platform::Scene* scene = c->gameObject()->scene();
    // Objects built from a scene file name it; others (kept across loads, or
    // made at run time outside any scene) have no file to name.
    const std::string file = scene && !scene->isPersistent() ? "assets/scenes/" + scene->name() + ".json"
                                                             : std::string("no scene file");
    platform::Log::Warning(type + " at '" + c->transform()->Path() + "' in " + file + ": " + problem);
}

}  // namespace Gloopa
