#pragma once
// Win screen of the chapter flow.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class WinScreen : public platform::Component {
  public:
    static inline platform::Event<> OnNextButton{"WinScreen.OnNextButton"};
};

}  // namespace Gloopa
