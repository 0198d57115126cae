#pragma once
// Per-level manager of the chapter-database level flow (monoscene variant).
// Only its announcements exist so far; the flow comes with its own work.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MonosceneLevelManagement {

class LevelManager : public platform::Component {
  public:
    static inline platform::Event<> OnWinGame{"MonosceneLevelManagement.LevelManager.OnWinGame"};
    static inline platform::Event<> OnLoseGame{"MonosceneLevelManagement.LevelManager.OnLoseGame"};
    static inline platform::Event<> OnPauseGame{"MonosceneLevelManagement.LevelManager.OnPauseGame"};
    static inline platform::Event<> OnUnpauseGame{"MonosceneLevelManagement.LevelManager.OnUnpauseGame"};
};

}  // namespace Gloopa::MonosceneLevelManagement
