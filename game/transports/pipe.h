#pragma once
// A pipe piece that carries the ball along a curve.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class Pipe : public platform::Component {
  public:
    static inline platform::Event<> OnPipeActivation{"Pipe.OnPipeActivation"};
    static inline platform::Event<> OnPipeDeactivation{"Pipe.OnPipeDeactivation"};
};

}  // namespace Gloopa
