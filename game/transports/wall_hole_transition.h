#pragma once
// A hole in a wall the ball passes through.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class WallHoleTransition : public platform::Component {
  public:
    static inline platform::Event<> OnStartHoleTransition{"WallHoleTransition.OnStartHoleTransition"};
    static inline platform::Event<> OnEndHoleTransition{"WallHoleTransition.OnEndHoleTransition"};
};

}  // namespace Gloopa
