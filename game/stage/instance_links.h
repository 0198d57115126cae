#pragma once
// Pairs added to the instance events of other components: a trigger's
// OnTriggerActivated, a probe's onLayerCollision, a debris piece's OnSucked.
// Such an event lives inside its owner and dies with it, so a pair is taken
// out again only while the owner's memory still exists; a
// platform::Subscription, which always erases, cannot tell. Dropping the
// links (or Clear) takes out every pair whose owner is still there.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class InstanceLinks {
  public:
    InstanceLinks() = default;
    InstanceLinks(const InstanceLinks&) = delete;
    InstanceLinks& operator=(const InstanceLinks&) = delete;
    ~InstanceLinks() { Clear(); }

    /// Adds (listener, method) to `ev`, an event that belongs to `owner`.
    template <class C, class... Args>
    void Add(platform::Component* owner, platform::Event<Args...>& ev, C* listener,
             void (C::*method)(Args...)) {
        ev.Add(listener, method);
        links_.push_back({platform::Ref<platform::Component>(owner),
                          [&ev, listener, method] { ev.Remove(listener, method); }});
    }

    /// Takes every pair out of the events whose owners still exist.
    void Clear() {
        for (Link& l : links_)
            if (l.owner.GetEvenIfDying()) l.remove();
        links_.clear();
    }

    size_t size() const { return links_.size(); }

  private:
    struct Link {
        platform::Ref<platform::Component> owner;
        std::function<void()> remove;
    };
    std::vector<Link> links_;
};

}  // namespace Gloopa
