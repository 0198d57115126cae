#pragma once
// The scene graph: Component, SceneObject and Transform, which refer to each
// other too closely to live apart. component.h, scene_object.h and transform.h
// all include this file.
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
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Transform;
class World;
class Component;
struct TypeInfo;

struct ContactPoint {
    Vec3 point{0};
    /// Points from the other collider towards the receiver.
    Vec3 normal{0};
    float separation = 0;
};

/// What a collision hook receives: the other side and the touching points.
struct Collision {
    Ref<Component> collider;  // the other collider
    Ref<SceneObject> gameObject;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const {
        GLOOPA_ASSERT(i >= 0 && i < ContactCount(), "contact index out of range");
        return contacts[static_cast<size_t>(i)];
    }
};

using RoutineId = uint64_t;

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
    size_t worldSlot_ = 0;        // index in the world's component list
};

}  // namespace platform

// A node of the scene graph: name, tag, layer, active flag, transform and
// components. Owned by its scene; created and destroyed through the World.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Scene;
class Transform;

class SceneObject : public Object {
  public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activation runs OnEnable/OnDisable on the subtree's components, Awake on
    /// those never woken, and stops the routines of deactivated components.
    void SetActive(bool on);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World* world() const { return world_; }

    /// Adds a component of type T (default-constructed; Awake/OnEnable run now
    /// when the object is active, or when the scene being built is finished).
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Scene;
    SceneObject() = default;
    Component* Attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Every scene object has exactly one, as its first component.
#include <string>
#include <vector>

namespace platform {

class Transform : public Component {
  public:
    // Local values (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    /// Rotates by Euler degrees about the local axes (world axes when `world`).
    void Rotate(const Vec3& eulerDeg, bool world = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with `keepWorld` the world pose stays, else the local values stay.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const {
        GLOOPA_ASSERT(i >= 0 && i < childCount(), "child index out of range");
        return children_[static_cast<size_t>(i)];
    }
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    /// Depth-first search of the whole subtree for a name.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform* t) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// "Root/Child/Grandchild".
    std::string Path() const;

    /// Bumped whenever this transform or an ancestor is written; physics uses it
    /// to notice script moves.
    uint64_t changeStamp() const { return changeStamp_; }

  private:
    friend class SceneObject;
    friend class World;
    void Touch();
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changeStamp_ = 1;
};

}  // namespace platform

namespace platform {

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_->children())
        for (T* t : c->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace platform

namespace platform {

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
