#pragma once
// Project settings from assets/settings.json: the build list, the tag names,
// the 32 layer names and the layer pairs that do not collide.
//
//   {"buildList": ["Splash", "Boot", "Level1"],
//    "tags": ["Player", "Spike"],
//    "layers": ["Default", "", "", "", "", "UI", "", "", "NoCollision"],
//    "layerCollisionIgnore": [["NoCollision", "*"], ["Debris", "Debris"]]}
//
// "*" in an ignore pair stands for every named layer.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/reflect.h"

namespace platform {

class World;

struct ProjectSettings {
    std::vector<std::string> buildList;
    std::vector<std::string> tags;
    std::array<std::string, 32> layers{};
    /// Layer index pairs (first <= second) that do not collide, sorted, no repeats.
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    /// Reads a settings document; errors name `file` and the JSON pointer.
    static Status FromJson(const Json& j, const std::string& file, ProjectSettings& out);
    /// Reads a settings file; `displayName` is used in errors.
    static Status LoadFile(const std::string& fullPath, const std::string& displayName, ProjectSettings& out);

    bool LayersCollide(int a, int b) const;
    /// Bit i set: `layer` collides with layer i.
    uint32_t CollisionMask(int layer) const;

    /// Hands the build list to the world and the layer and tag names to Layers.
    /// The ignore pairs are for the physics set-up (see ignoredLayerPairs).
    void Apply(World& world) const;
};

}  // namespace platform
