#include "maker/object_pool.h"

#include <algorithm>

#include "maker/generic_routines.h"
#include "maker/pool_object_deactivation_caller.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace MorvoResources::MorvoUtils {

using platform::Log;
using platform::Quat;
using platform::Ref;
using platform::Routine;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

namespace {

PoolObjectDeactivationCaller* CallerOf(SceneObject* o) {
    auto* c = o->GetComponent<PoolObjectDeactivationCaller>();
    return c ? c : o->AddComponent<PoolObjectDeactivationCaller>();
}

}  // namespace

void ObjectPool::Awake() {
    if (instance && instance.Get() != this) {
        world()->Destroy(gameObject());
        return;
    }
    instance.Reset(this);

    const Vec3 here = transform()->position();
    for (const ObjectDefinition& def : objects) {
        pool[def.id].clear();
        templates[def.id] = def;
        if (def.qty > 0 && !def.go && def.templateName.empty())
            Log::Warning("ObjectPool: the definition '" + def.id + "' has no template object.");
        for (int i = 0; i < def.qty; ++i) {
            SceneObject* clone = Clone(def, here, Quat(1, 0, 0, 0), transform());
            if (!clone) break;
            clone->SetName(def.id);
            // A template copied while out of a pool carries a set flag; the
            // first deactivation must not put the clone in twice.
            CallerOf(clone)->activated = false;
            clone->SetActive(false);
            pool[def.id].push_back(clone);
        }
    }
}

SceneObject* ObjectPool::Clone(const ObjectDefinition& def, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    if (SceneObject* original = def.go.Get())
        return world()->Instantiate(original, position, rotation, parent);
    if (def.templateName.empty()) return nullptr;
    // The asset database checks the name and logs what goes wrong.
    return platform::Assets().InstantiateTemplate(*world(), def.templateName, position, rotation, parent);
}

SceneObject* ObjectPool::GetObject(const std::string& name, Vec3 position, Quat rotation) {
    return GetObject(name, position, rotation, true);
}

SceneObject* ObjectPool::GetObject(const std::string& name, Vec3 position, Quat rotation, bool activate) {
    ObjectPool* self = instance.Get();
    // Without a pool there is no list either: the same line tells the caller.
    if (!self || !self->pool.contains(name)) {
        Log::Error("There is not an Object of name " + name + " in pool.");
        return nullptr;
    }
    auto list = self->pool.find(name);
    // Entries whose object was destroyed meanwhile (with its scene, or by
    // hand) are dropped rather than handed out.
    auto& idle = list->second;
    while (!idle.empty() && !idle.front()) idle.pop_front();

    SceneObject* go = nullptr;
    if (!idle.empty()) {
        go = idle.front().Get();
        idle.pop_front();
        go->transform()->SetPositionAndRotation(position, rotation);
        go->SetActive(activate);
    } else {
        auto def = self->templates.find(name);
        if (def == self->templates.end()) return nullptr;
        go = self->Clone(def->second, position, rotation, nullptr);
        if (!go) return nullptr;
        go->SetName(name);
        go->SetActive(activate);
    }
    CallerOf(go)->Activate();
    return go;
}

void ObjectPool::PoolObject(SceneObject* go) {
    if (!go || !go->IsAlive()) return;
    go->SetActive(false);
    ObjectPool* self = instance.Get();
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    auto& idle = self->pool[go->name()];
    // Taking an object back twice must not list it twice: it would then be
    // handed out to two users at once.
    if (std::any_of(idle.begin(), idle.end(), [go](const Ref<SceneObject>& r) { return r.Get() == go; }))
        return;
    self->StartRoutine(self->SetParentAfterMiliseconds(go));
    idle.push_back(go);
}

Routine ObjectPool::SetParentAfterMiliseconds(Ref<SceneObject> go) {
    co_await GenericRoutines::WaitSeconds(kReparentDelay);
    if (go) go->transform()->SetParent(transform(), true);
}

GLOOPA_COMPONENT(ObjectPool, "ObjectPool") { t.Field("objects", &ObjectPool::objects); }

}  // namespace MorvoResources::MorvoUtils

GLOOPA_RECORD_DEF(MorvoResources::MorvoUtils::ObjectPool::ObjectDefinition) {
    using Def = MorvoResources::MorvoUtils::ObjectPool::ObjectDefinition;
    r.Field("id", &Def::id);
    r.Field("go", &Def::go);
    r.Field("templateName", &Def::templateName);
    r.Field("qty", &Def::qty);
}
