#pragma once
// A hatch the ball sinks through into the next stage.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class HatchTransition : public platform::Component {
  public:
    static inline platform::Event<> OnStartHatchTransition{"HatchTransition.OnStartHatchTransition"};
    static inline platform::Event<> OnEndHatchTransition{"HatchTransition.OnEndHatchTransition"};
};

}  // namespace Gloopa
