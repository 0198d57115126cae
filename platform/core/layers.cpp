/*
 * Keeps two process-wide tables, 32 layer names addressed by index and a list of known tags, both
 * with defaults until project settings are applied through the setters. Layers are replaced as a
 * whole, whereas tags only accumulate.
 */
#include "platform/core/layers.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return n;
}
std::vector<std::string>& Tags() {
    static std::vector<std::string> t = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                         "MainCamera", "Player",  "GameController"};
    return t;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unused slots hold empty strings, so an empty name would otherwise match the first of them,
    // index 3 by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<size_t>(layer)];
}

int Layers::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    // Unknown names add no bit. With the default names, "Water" and "UI" give 16 | 32 = 48.
    for (auto& s : names)
        if (int l = NameToLayer(s); l >= 0) mask |= 1 << l;
    return mask;
}

void Layers::SetNames(const std::vector<std::string>& names) {
    auto& n = Names();
    // Slots beyond the given list are blanked, and names past the 32nd are ignored.
    for (size_t i = 0; i < n.size(); ++i) n[i] = i < names.size() ? names[i] : "";
}

void Layers::SetTags(const std::vector<std::string>& tags) {
    auto& t = Tags();
    for (auto& s : tags)
        if (std::find(t.begin(), t.end(), s) == t.end()) t.push_back(s);
}

bool Layers::IsKnownTag(const std::string& tag) {
    auto& t = Tags();
    return std::find(t.begin(), t.end(), tag) != t.end();
}

}  // namespace platform
