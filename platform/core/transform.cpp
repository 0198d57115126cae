/*
 * Keeps local position, rotation and scale as the truth and works out world values through the
 * chain of parents when they are asked for. A write of a local value ends in Touch(), which marks
 * the cached matrix and rotation stale for the whole subtree and reports watched transforms to the
 * world. World-space setters first turn their argument into the parent's space and then write
 * local values. Re-parenting also brings the object's active state and the world's hook lists up
 * to date.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/world.h"

namespace platform {

const std::vector<Transform*>& ChildrenOf(const Transform* t) { return t->children(); }
const Transform* ParentOf(const Transform* t) { return t->parent(); }
SceneObject* ObjectOf(const Transform* t) { return t->gameObject(); }

// Goes down the whole subtree even when the flags are already stale, because each write must raise
// the descendants' stamps and report the watched ones.
void Transform::Touch() {
    ++changeStamp_;
    matrixStale_ = rotationStale_ = true;
    if (watchers_ > 0) NoteChanged();
    for (Transform* c : children_) c->Touch();
}

void Transform::NoteChanged() {
    // Listed once however often it is written; TakeChangedTransforms clears the mark so that the
    // next write lists it again.
    if (reportedTo_) return;
    if (World* w = world()) {
        reportedTo_ = w;
        w->changedTransforms_.push_back(this);
    }
}

void Transform::Watch(bool on) { watchers_ = std::max(0, watchers_ + (on ? 1 : -1)); }

Transform::~Transform() {
    // The world's list holds bare pointers, so a listed transform must leave it before it goes.
    if (reportedTo_) std::erase(reportedTo_->changedTransforms_, this);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

Mat4 Transform::localToWorldMatrix() const {
    if (matrixStale_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        matrixStale_ = false;
    }
    return worldMatrix_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (rotationStale_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationStale_ = false;
    }
    return worldRotation_;
}

// Multiplied axis by axis with rotations left out, so under a rotated parent with uneven scale it
// only approximates the matrix.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = (14 - 10) /
    // 2 = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    Touch();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }

void Transform::Rotate(const Vec3& eulerDeg, bool worldSpace) {
    const Quat r = math::Euler(eulerDeg);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the parent changes, since all three are worked out through it.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (SceneObject* o = gameObject()) {
        const bool wasActive = o->activeInHierarchy();
        o->RefreshActive();
        // No hooks here, but the world's hook lists follow what now runs.
        if (o->activeInHierarchy() != wasActive && o->world()) o->world()->RelistSubtree(o);
    }
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 gives local 3; an axis where the parent's
            // scale is 0 takes the world scale undivided.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values stayed, as the new parent changes the world ones.
    Touch();
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Follows the first live match at each level without going back: with two children "a" of
        // which only the second has "b", "a/b" gives null.
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part && c->IsAlive()) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::FindDeep(const std::string& n) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name() == n && c->IsAlive()) return c;
        if (Transform* d = c->FindDeep(n)) return d;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* t) const {
    // Starts at this transform itself, so it counts as its own child.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Taken out first, so the index counts the other siblings: in [A, B, C], moving A to 1 gives
    // [B, A, C], and 99 is clamped to 2, the end.
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

std::string Transform::Path() const {
    return parent_ ? parent_->Path() + "/" + gameObject()->name() : gameObject()->name();
}

}  // namespace platform
