#pragma once
// Overlay of the chapter flow that waits for a tap before play.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class TapToPlay : public platform::Component {
  public:
    static inline platform::Event<> OnTapped{"TapToPlay.OnTapped"};
};

}  // namespace Gloopa
