#pragma once
// Sits on every object the pool hands out and gives the object back to the
// pool when it is deactivated, so users return a pooled object simply by
// switching it off. Deactivating an object that is already back changes
// nothing; an object being destroyed is not given back.
#include "platform/core/component.h"

namespace MorvoResources::MorvoUtils {

class PoolObjectDeactivationCaller : public platform::Component {
  public:
    /// True while the object is out of the pool.
    bool activated = false;

    void Activate() { activated = true; }

    void OnDisable() override;
};

}  // namespace MorvoResources::MorvoUtils
