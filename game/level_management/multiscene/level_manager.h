#pragma once
// Per-level manager of the scene-per-level chapter flow: the level's design values and its won,
// lost and paused flags, announced to the flow's screens. Opened on its own,
// a level scene loads "Game" beside it. The first level manager wins.
#include "game/level_management/chapter_level_manager.h"
#include "platform/core/event.h"

namespace Gloopa::MultisceneLevelManagement {

class LevelManager : public ChapterLevelManager<LevelManager> {
  public:
    static inline platform::Event<> OnWinGame{"MultisceneLevelManagement.LevelManager.OnWinGame"};
    static inline platform::Event<> OnLoseGame{"MultisceneLevelManagement.LevelManager.OnLoseGame"};
    static inline platform::Event<> OnPauseGame{"MultisceneLevelManagement.LevelManager.OnPauseGame"};
    static inline platform::Event<> OnUnpauseGame{"MultisceneLevelManagement.LevelManager.OnUnpauseGame"};

    /// Boot scene loaded beside a level scene opened on its own.
    static constexpr const char* kBootScene = "Game";
    /// The flow's GameManager is alive.
    static bool FlowManagerAlive();

    static void LoadNextLevel();
    static void ResetLevel();
};

}  // namespace Gloopa::MultisceneLevelManagement
