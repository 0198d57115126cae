#pragma once
// Finds the shipped level scene that places a given level template, so a test
// follows the project's build list when levels are renumbered.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/project_settings.h"

namespace game_testing {

/// The build-list scene that places the level template `level`, "" when none does.
inline std::string SceneOfLevel(const std::string& level) {
    platform::ProjectSettings settings;
    const std::string root = std::string(GLOOPA_SOURCE_DIR) + "/assets/";
    if (!platform::ProjectSettings::LoadFile(root + "settings.json", "settings.json", settings).ok())
        return "";
    for (const std::string& name : settings.buildList) {
        std::ifstream in(root + "scenes/" + name + ".json");
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("objects")) continue;
        for (const auto& o : doc["objects"])
            if (o.value("template", "") == level) return name;
    }
    return "";
}

}  // namespace game_testing
