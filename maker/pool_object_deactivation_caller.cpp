#include "maker/pool_object_deactivation_caller.h"

#include "maker/object_pool.h"
#include "platform/core/reflect.h"

namespace MorvoResources::MorvoUtils {

void PoolObjectDeactivationCaller::OnDisable() {
    if (!activated) return;
    activated = false;
    // A destroyed object must not go into a list: the pool would hand it out.
    if (!gameObject()->IsAlive()) return;
    ObjectPool::PoolObject(gameObject());
}

GLOOPA_COMPONENT(PoolObjectDeactivationCaller, "PoolObjectDeactivationCaller") {
    t.Field("activated", &PoolObjectDeactivationCaller::activated);
    t.Method("Activate", &PoolObjectDeactivationCaller::Activate);
}

}  // namespace MorvoResources::MorvoUtils
