#pragma once
// Lose screen of the chapter flow.
// Only its announcements exist so far; the behaviour comes with the element itself.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa {

class LoseScreen : public platform::Component {
  public:
    static inline platform::Event<> OnRetryButton{"LoseScreen.OnRetryButton"};
};

}  // namespace Gloopa
