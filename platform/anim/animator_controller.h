#pragma once
// Animator controllers: the data read from assets/animators/<name>.json (format
// in docs/animator_format.md) and the shared library that loads each file once.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform::anim {

enum class ParamType { Float, Bool, Trigger };

struct ParameterDef {
    std::string name;
    int hash = 0;
    ParamType type = ParamType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

struct Key {
    float t = 0;
    Vec3 v{0};
};

/// Keys of one channel in time order; empty means the state lacks it.
struct Channel {
    std::vector<Key> keys;
    bool present() const { return !keys.empty(); }
    /// Value at `t` seconds (held before the first and after the last key).
    Vec3 Sample(float t, bool smooth) const;
};

struct EventDef {
    float t = 0;
    bool atEnd = false;
    std::string method;
    std::shared_ptr<const nlohmann::json> arg;  // null when none
};

struct StateDef {
    std::string name;
    int hash = 0;
    float duration = 1;
    bool loop = false;
    float speed = 1;
    bool smooth = true;
    Channel scale, position, rotation;  // rotation in Euler degrees
    std::vector<EventDef> events;
};

enum class ConditionMode { Trigger, True, False, Greater, Less };

struct ConditionDef {
    int parameter = -1;  // index into ControllerDef::parameters
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0;
};

struct TransitionDef {
    int from = -1;  // state index, or kAnyState
    int to = 0;
    std::vector<ConditionDef> conditions;
    std::optional<float> exitTime;  // normalised
    float duration = 0;             // blend seconds
    float offset = 0;               // normalised start time of the target
    bool canTransitionToSelf = false;
};

constexpr int kAnyState = -2;

enum class LayerBlending { Override, Additive };

struct LayerDef {
    std::string name;
    float weight = 1;
    LayerBlending blending = LayerBlending::Override;
    int defaultState = 0;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    int FindState(const std::string& name) const;
    int FindStateHash(int hash) const;
};

struct ControllerDef {
    std::string name;
    std::string file;
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;
    int FindParameter(const std::string& name) const;
    int FindParameterHash(int hash) const;
};

/// Hash used for parameter and state ids (FNV-1a, stable across runs).
int HashName(const std::string& name);

/// Reads a controller from JSON; an error reads "<pointer>: <message>",
/// where the pointer is a JSON pointer into `j` such as "/layers/0/states/2".
Status ParseController(const nlohmann::json& j, ControllerDef& out);

/// Loads and caches controllers by name; a bad or missing file logs one error
/// line (with the file and the JSON pointer) and yields null from then on.
class ControllerLibrary {
  public:
    /// The current world's library (made on first use, and gone with the world).
    static ControllerLibrary& Get();
    ControllerLibrary();
    /// Folder holding the <name>.json files; default <source tree>/assets/animators
    /// when that exists, else "assets/animators" (relative to the working
    /// directory). An app with its own assets folder sets <folder>/animators.
    void SetFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    /// The controller, or null when it cannot be loaded.
    std::shared_ptr<const ControllerDef> Load(const std::string& name);
    /// Adds a controller from JSON text (tools and tests); errors are logged as
    /// for a file named "<name>" and the entry is null.
    std::shared_ptr<const ControllerDef> Register(const std::string& name, const std::string& jsonText);
    /// Forgets every cached entry (files are read again).
    void Clear() { cache_.clear(); }

  private:
    std::shared_ptr<const ControllerDef> Build(const std::string& name, const std::string& file,
                                               const std::string& text);
    std::string folder_ = "assets/animators";
    std::map<std::string, std::shared_ptr<const ControllerDef>> cache_;
};

}  // namespace platform::anim
