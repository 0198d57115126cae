#pragma once
// Base of scene components reached through a static Instance. The lookup is
// lazy: the cached component is kept while it is alive, and the first T found
// among the loaded scenes replaces it once it is gone. Creation never sets it.
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace Gloopa {

template <class T>
class BaseInstance : public platform::Component {
  public:
    /// The cached component, or the first T of the loaded scenes (null when none).
    static T* Instance() {
        if (T* t = instance.Get()) return t;
        instance.Reset();
        if (platform::World* w = platform::World::Current()) instance.Reset(w->FindObjectOfType<T>(true));
        return instance.Get();
    }

  protected:
    static inline platform::Ref<T> instance;
};

}  // namespace Gloopa
