#pragma once
// Per-level manager of the chapter-database level flow (multiscene variant).
// Only its announcements exist so far; the flow comes with its own work.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MultisceneLevelManagement {

class LevelManager : public platform::Component {
  public:
    static inline platform::Event<> OnWinGame{"MultisceneLevelManagement.LevelManager.OnWinGame"};
    static inline platform::Event<> OnLoseGame{"MultisceneLevelManagement.LevelManager.OnLoseGame"};
    static inline platform::Event<> OnPauseGame{"MultisceneLevelManagement.LevelManager.OnPauseGame"};
    static inline platform::Event<> OnUnpauseGame{"MultisceneLevelManagement.LevelManager.OnUnpauseGame"};
};

}  // namespace Gloopa::MultisceneLevelManagement
