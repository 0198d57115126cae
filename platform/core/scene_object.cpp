/*
 * Keeps a scene object's cached state and the world's records in step with its setters. Each
 * setter returns early when nothing changes, and otherwise stores the value before notifying the
 * world or the transform.
 */
#include "platform/core/scene_object.h"

#include "platform/core/reflect.h"
#include "platform/core/trace_arg.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActive() {
    // Trusts the parent's cached flag, so refresh runs from the top down: with activeSelf_ true
    // under an inactive parent, the result is false and the children inherit it.
    const Transform* parent = transform_ ? transform_->parent() : nullptr;
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (transform_)
        for (Transform* c : transform_->children()) c->gameObject()->RefreshActive();
}

void SceneObject::SetName(std::string n) {
    if (n == name_) return;
    // Saved first because Reindex takes both the old and the new name.
    std::string old = std::move(name_);
    name_ = std::move(n);
    if (world_) world_->Reindex(this, old, name_, false);
}

void SceneObject::SetTag(std::string t) {
    if (t == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    if (world_) world_->Reindex(this, old, tag_, true);
}

void SceneObject::SetLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    if (transform_ && transform_->watchers_ > 0) transform_->NoteChanged();
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Must be read before RefreshActive overwrites the cached flag; under an inactive parent it is
    // false before and after.
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    RefreshActive();
    if (world_) world_->ActivateChanged(this, was);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // Components made in code learn their registered type here, so that
    // clones, inspector events and animation events reach them too.
    if (!raw->type_) raw->type_ = TypeRegistry::Get().Find(typeid(*raw));
    // A mask still at kAllHooks was not narrowed by the templated AddComponent, so a registered
    // type supplies its own.
    if (raw->hooks_ == kAllHooks && raw->type_) raw->hooks_ = raw->type_->hooks;
    components_.push_back(std::move(c));
    // The first Transform attached stays the object's transform; a later one is only stored.
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    if (world_) world_->RegisterComponent(raw);
    return raw;
}

std::string TraceObjectName(const Object* o) {
    if (!o) return "null";
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->name();
    // A component not yet attached has no object to name, so it gives "".
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject() ? c->gameObject()->name() : "";
    return "";
}

}  // namespace platform
