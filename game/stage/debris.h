#pragma once
// A debris piece that sticks to the ball and is sucked into a collector.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class Debris : public platform::Component {
  public:
    static inline platform::Event<platform::Transform*> OnCollected{"Debris.OnCollected"};
};

}  // namespace Gloopa
