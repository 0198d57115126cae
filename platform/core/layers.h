#pragma once
// The 32 layer names and the tag list of the project (from settings).
#include <string>
#include <vector>

namespace platform {

class Layers {
  public:
    /// -1 when unknown or empty.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Bit mask of the named layers; unknown names are ignored.
    static int GetMask(const std::vector<std::string>& names);
    /// Sets the names; missing entries are empty. Index 0 is "Default".
    static void SetNames(const std::vector<std::string>& names);
    static void SetTags(const std::vector<std::string>& tags);
    static bool IsKnownTag(const std::string& tag);
};

}  // namespace platform
