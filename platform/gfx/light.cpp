/*
 * Picks the light in force, the first enabled one that the world lists, or null when none is
 * enabled, and registers the component's fields by name.
 */
#include "platform/gfx/light.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

Light* Light::Current(const World& world) {
    for (Light* l : world.FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

GLOOPA_COMPONENT(Light, "Light") {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("ambientStrength", &Light::ambientStrength);
    t.Field("followCameraHeading", &Light::followCameraHeading);
}

}  // namespace platform
