/*
 * Creates world objects from definitions and wires their references in a second pass. Create walks
 * each tree from the root down and reads the stored JSON values into the components; references
 * met on the way queue up in ctx_.fixups, with their placing chains in chains_ at the same index.
 * Resolve must run after every root has been created, because a path may lead to an object built
 * later.
 */
#include "platform/assets/scene_builder.h"

#include "platform/assets/json_file.h"

namespace platform {

SceneObject* SceneBuilder::Create(const ObjectDef& def, Transform* parent, std::string& error) {
    return CreateNode(def, parent, {}, error);
}

// `bases` is taken by value: a subtree sees the instance roots above it, but what it adds does not
// reach its siblings.
SceneObject* SceneBuilder::CreateNode(const ObjectDef& def, Transform* parent, std::vector<Transform*> bases,
                                      std::string& error) {
    SceneObject* o = world_.CreateObjectIn(scene_, def.name, parent);
    o->SetTag(def.tag);
    o->SetLayer(def.layer);
    o->SetActive(def.active);
    Transform* t = o->transform();
    t->SetLocalPosition(def.position);
    t->SetLocalRotation(def.rotation);
    t->SetLocalScale(def.scale);
    // bases[d - 1] is the instance root that paths written at depth d start from.
    if (def.instanceDepth > 0) {
        // Cuts the list back to the depths outside this instance. At instanceDepth 1 with two
        // levels it is emptied and then holds t twice, for depths 1 and 2.
        bases.resize(static_cast<size_t>(def.instanceDepth - 1), nullptr);
        for (int i = 0; i < def.instanceLevels; ++i) bases.push_back(t);
    }
    for (const ComponentDef& cd : def.components) {
        Component* c = o->AddComponent(cd.type->Make());
        c->SetEnabled(cd.enabled);
        for (const FieldDef& fd : cd.fields) {
            // Depth 0 gives a null base, which Resolve reports as starting from the scene's roots.
            ctx_.base = fd.depth > 0 && static_cast<size_t>(fd.depth) <= bases.size()
                            ? bases[static_cast<size_t>(fd.depth - 1)]
                            : nullptr;
            if (auto e = ReadWithPlace(*fd.field->codec, fd.value, fd.field->address(c), ctx_, fd.where);
                !e.ok()) {
                error = e.message() + fd.chain;
                return nullptr;
            }
            // One value may queue several references or none. The resize gives each new one this
            // field's chain and leaves earlier entries alone.
            chains_.resize(ctx_.fixups.size(), fd.chain);
        }
    }
    for (const ObjectDef& child : def.children)
        if (!CreateNode(child, t, bases, error)) return nullptr;
    return o;
}

Status SceneBuilder::Resolve(const std::vector<SceneObject*>& roots) {
    for (size_t i = 0; i < ctx_.fixups.size(); ++i) {
        const LoadContext::Fixup& fx = ctx_.fixups[i];
        const std::string& chain = chains_[i];
        SceneObject* target = ResolvePath(fx.path, fx.base, roots);
        if (!target) {
            const std::string from = fx.base ? "inside '" + fx.base->gameObject()->name() + "'"
                                             : std::string("from the scene's roots");
            return Status::Error(fx.where + ": unresolved reference '" + fx.path +
                                 "' (no object at that path " + from + ")" + chain);
        }
        // The object exists, but it lacks the kind of thing the field refers to.
        if (!fx.apply(target))
            return Status::Error(fx.where + ": unresolved reference '" + fx.path + "': object '" +
                                 target->name() + "' has no " + fx.wanted + chain);
    }
    ctx_.fixups.clear();
    chains_.clear();
    return {};
}

}  // namespace platform
