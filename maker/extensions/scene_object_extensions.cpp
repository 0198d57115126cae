/*
 * Builds an object's path by climbing its parents and putting each name in front of the text so
 * far.
 */
#include "maker/extensions/scene_object_extensions.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

std::string SceneObjectExtensions::GetPath(const platform::SceneObject* object) {
    if (!object) return "";
    std::string path = object->name();
    for (const platform::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}
