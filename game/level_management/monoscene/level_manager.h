#pragma once
// Per-level manager of the single-scene chapter flow: holds the level's
// design values and its won, lost and paused flags, and announces win, loss,
// pause and unpause to the flow's screens. A level starts paused. Opened on its
// own, a level scene loads "GameMono" beside it so that the flow's manager exists.
// The first level manager wins; a later copy removes itself.
#include "game/progress/level_data.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Gloopa::MonosceneLevelManagement {

class LevelManager : public platform::Component {
  public:
    static inline platform::Event<> OnWinGame{"MonosceneLevelManagement.LevelManager.OnWinGame"};
    static inline platform::Event<> OnLoseGame{"MonosceneLevelManagement.LevelManager.OnLoseGame"};
    static inline platform::Event<> OnPauseGame{"MonosceneLevelManagement.LevelManager.OnPauseGame"};
    static inline platform::Event<> OnUnpauseGame{"MonosceneLevelManagement.LevelManager.OnUnpauseGame"};

    /// Boot scene loaded beside a level scene opened on its own.
    static constexpr const char* kBootScene = "GameMono";

    LevelDesign levelDesign;
    bool gameIsPaused = true;
    bool gameIsWon = false;
    bool gameIsLost = false;

    static bool IsInstanced() { return instance.Get() != nullptr; }
    /// Flags of the live manager (a level that is not there reads paused).
    static bool GameIsPaused() { return instance.Get() ? instance.Get()->gameIsPaused : true; }
    static bool GameIsWon() { return instance.Get() && instance.Get()->gameIsWon; }
    static bool GameIsLost() { return instance.Get() && instance.Get()->gameIsLost; }
    static const LevelDesign* GetLevelDesign() {
        return instance.Get() ? &instance.Get()->levelDesign : nullptr;
    }

    static void LoadNextLevel();
    static void ResetLevel();
    /// Raises OnWinGame, then marks the level won and pauses it.
    static void WinGame();
    /// Raises OnLoseGame, then marks the level lost and pauses it.
    static void LoseGame();
    /// Sets the paused flag, then raises OnPauseGame or OnUnpauseGame.
    static void PauseGame(bool value);

    void Awake() override;
    void Start() override;

  private:
    platform::Routine ActivateOwnScene();
    static inline platform::Ref<LevelManager> instance;
};

}  // namespace Gloopa::MonosceneLevelManagement
