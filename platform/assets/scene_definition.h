#pragma once
// What a scene or template file describes, checked and with templates, rings
// and overrides expanded, before any object exists. Built by SceneParser,
// turned into objects by SceneBuilder.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

/// One field value as written in a file.
struct FieldDef {
    const FieldInfo* field = nullptr;
    Json value;
    std::string where;  // "assets/scenes/A.json#/objects/0/components/1/speed"
    std::string chain;  // " (in template 'x' placed at ...)", "" in the scene file itself
    /// Template nesting of the file the value was written in: 0 for the scene
    /// file, 1 for a template it places, and so on. References written there
    /// start from that file's instance root (depth 0: from the scene roots).
    int depth = 0;
};

struct ComponentDef {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDef> fields;
};

struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    /// > 0: this object is the root of a template instance at this nesting
    /// depth, and of `instanceLevels` nested ones when a template's root
    /// itself places a template (depths instanceDepth .. +instanceLevels-1).
    int instanceDepth = 0;
    int instanceLevels = 0;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

struct SceneDef {
    std::vector<ObjectDef> roots;
};

}  // namespace platform
