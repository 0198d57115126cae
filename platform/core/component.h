#pragma once
// Base of every scene component. The world calls the lifecycle hooks, in this
// order for one component:
//   Awake        when its object is first active in the hierarchy (after the whole
//                scene or clone it belongs to has been built and its references
//                resolved)
//   OnEnable     after Awake, and whenever it becomes enabled and active again
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate  every physics step (0.02 s of scaled time), before the step
//   collision / trigger hooks, after the physics step that produced them
//   Update       every frame
//   (routines resume here, in start order)
//   LateUpdate   every frame, after the routines
//   OnDisable    when disabled or its object deactivated, and before OnDestroy
//   OnDestroy    at the end of the frame in which it (or its object) was destroyed
//
// Including this header also brings in SceneObject (scene_object.h), which
// GetComponent<T>() and its siblings forward to.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/collision.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Transform;
class World;
struct TypeInfo;

using RoutineId = uint64_t;

/// The per-frame hooks a component type overrides; the world calls a hook
/// only on the components whose type overrides it.
enum ComponentHooks : uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kAllHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    SceneObject* gameObject() const { return object_; }
    Transform* transform() const;
    World* world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component; its first resumption happens now.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    /// Registered type name (set by the type registry), "" for unregistered types.
    const TypeInfo* typeInfo() const { return type_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Component* /*otherCollider*/) {}
    virtual void OnTriggerExit(Component* /*otherCollider*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class SceneObject;
    friend class World;
    friend struct TypeInfo;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool fixedAsleep_ = false;    // out of the FixedUpdate calls (World::SleepFixedUpdate)
    bool hooked_ = false;         // in the world's hook lists: enabled, on an active object
    uint8_t hooks_ = kAllHooks;   // which per-frame hooks the type overrides
    size_t worldSlot_ = 0;        // index in the world's component list
    uint64_t seq_ = 0;            // creation number in the world (orders its lists)
};

/// The per-frame hooks T overrides. A hook whose override cannot be seen from
/// here (declared private) counts as overridden.
template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            m |= kHookFixedUpdate;
    } else {
        m |= kHookFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    } else {
        m |= kHookUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    } else {
        m |= kHookLateUpdate;
    }
    return m;
}

}  // namespace platform

// The component lookups are defined with SceneObject.
#include "platform/core/scene_object.h"
