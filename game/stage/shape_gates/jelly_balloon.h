#pragma once
// A balloon that only lets the ball through in the matching shape.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class JellyBalloon : public platform::Component {
  public:
    static inline platform::Event<> OnIncorrectShape{"JellyBalloon.OnIncorrectShape"};
    static inline platform::Event<> OnExitBalloonArea{"JellyBalloon.OnExitBalloonArea"};
};

}  // namespace Gloopa
