/*
 * Builds the warning from the element's scene name and object path: a scene named "A" gives
 * "assets/scenes/A.json". The element must not be null; an object without a scene is reported as
 * "(no scene)".
 */
#include "game/transports/element_warning.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Gloopa {

void WarnBadElement(const platform::Component* element, const std::string& problem) {
    const platform::SceneObject* o = element->gameObject();
    const platform::Scene* s = o->scene();
    const std::string file = s ? "assets/scenes/" + s->name() + ".json" : std::string("(no scene)");
    platform::Log::Warning(file + ": " + o->transform()->Path() + ": " + problem);
}

}  // namespace Gloopa
