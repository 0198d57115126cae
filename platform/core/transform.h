#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Every scene object has exactly one, as its first component.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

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

    /// Bumped whenever this transform or an ancestor is written (which also
    /// marks the cached world matrix and rotation stale); physics uses it to
    /// notice script moves.
    uint64_t changeStamp() const { return changeStamp_; }

    /// A watched transform is reported to the world (World::TakeChangedTransforms)
    /// when it or an ancestor is written, or its object's layer changes, so
    /// that physics re-reads only what changed. Counted: each watcher adds one.
    void Watch(bool on);
    ~Transform() override;

  private:
    friend class SceneObject;
    friend class World;
    void Touch();
    void NoteChanged();
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changeStamp_ = 1;
    // World values, worked out when first read after a write here or above.
    mutable Mat4 worldMatrix_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool matrixStale_ = true;
    mutable bool rotationStale_ = true;
    int watchers_ = 0;
    World* reportedTo_ = nullptr;  // set while listed in that world's changed transforms
};

}  // namespace platform
