#pragma once
// An event authored in scene files (button clicks, "on player enter", animation
// end): a list of persistent calls (target + method name + optional argument)
// plus listeners added at run time.
//   "onClick": [{"target": "Canvas/Retry", "component": "LevelScreens", "method": "Retry"},
//               {"target": "Door", "component": "GameObject", "method": "SetActive", "arg": false}]
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_types.h"
#include "platform/core/json_fwd.h"
#include "platform/core/object.h"

namespace platform {

class SceneObject;

struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;  // registered type name, or "GameObject"
    std::string method;
    std::shared_ptr<const Json> arg;  // null when the method takes none
};

class InspectorEvent {
  public:
    void AddListener(const void* key, std::function<void()> fn) {
        listeners_.push_back({key, std::move(fn)});
    }
    void RemoveListener(const void* key);
    void RemoveAllListeners() { listeners_.clear(); }
    /// Persistent calls first, in order, then the run-time listeners.
    void Invoke() const;
    size_t PersistentCount() const { return calls.size(); }
    size_t ListenerCount() const { return listeners_.size(); }

    std::vector<PersistentCall> calls;

  private:
    struct Listener {
        const void* key;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

template <>
struct CustomCodec<InspectorEvent> {
    static constexpr bool value = true;
    static const FieldCodec* Get();
};

}  // namespace platform
