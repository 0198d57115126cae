#pragma once
// A jelly-machine tube that sucks the ball in and releases it at its exit.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class JellyMachineTube : public platform::Component {
  public:
    static inline platform::Event<> OnStartMovement{"JellyMachineTube.OnStartMovement"};
    static inline platform::Event<> OnEndMovement{"JellyMachineTube.OnEndMovement"};
};

}  // namespace Gloopa
