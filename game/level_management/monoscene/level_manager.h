#pragma once
// Per-level manager of the single-scene chapter flow: the level's design values and its won,
// lost and paused flags, announced to the flow's screens. Opened on its own,
// a level scene loads "GameMono" beside it. The first level manager wins.
#include "game/level_management/chapter_level_manager.h"
#include "platform/core/event.h"

namespace Gloopa::MonosceneLevelManagement {

class LevelManager : public ChapterLevelManager<LevelManager> {
  public:
    static inline platform::Event<> OnWinGame{"MonosceneLevelManagement.LevelManager.OnWinGame"};
    static inline platform::Event<> OnLoseGame{"MonosceneLevelManagement.LevelManager.OnLoseGame"};
    static inline platform::Event<> OnPauseGame{"MonosceneLevelManagement.LevelManager.OnPauseGame"};
    static inline platform::Event<> OnUnpauseGame{"MonosceneLevelManagement.LevelManager.OnUnpauseGame"};

    /// Boot scene loaded beside a level scene opened on its own.
    static constexpr const char* kBootScene = "GameMono";
    /// The flow's GameManager is alive.
    static bool FlowManagerAlive();

    static void LoadNextLevel();
    static void ResetLevel();
};

}  // namespace Gloopa::MonosceneLevelManagement
