#pragma once
// What the per-level managers of both chapter flows share: the level's design
// values, its won, lost and paused flags (a level starts paused), the win,
// lose and pause operations that announce through the flow's own events, and
// the first-one-wins rule. Opened on its own, a level scene loads its flow's
// boot scene beside it so that the flow's manager exists.
//
// `Flow` is the flow's LevelManager, which declares the events OnWinGame,
// OnLoseGame, OnPauseGame, OnUnpauseGame, the boot scene kBootScene and
// FlowManagerAlive().
#include "game/progress/level_data.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace Gloopa {

template <class Flow>
class ChapterLevelManager : public platform::Component {
  public:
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

    /// Raises OnWinGame, then marks the level won and pauses it.
    static void WinGame() {
        Flow::OnWinGame.Raise();
        if (ChapterLevelManager* lm = instance.Get()) lm->gameIsWon = true;
        PauseGame(true);
    }
    /// Raises OnLoseGame, then marks the level lost and pauses it.
    static void LoseGame() {
        Flow::OnLoseGame.Raise();
        if (ChapterLevelManager* lm = instance.Get()) lm->gameIsLost = true;
        PauseGame(true);
    }
    /// Sets the paused flag, then raises OnPauseGame or OnUnpauseGame.
    static void PauseGame(bool value) {
        if (ChapterLevelManager* lm = instance.Get()) lm->gameIsPaused = value;
        if (value)
            Flow::OnPauseGame.Raise();
        else
            Flow::OnUnpauseGame.Raise();
    }

    void Awake() override {
        if (ChapterLevelManager* first = instance.Get(); first && first != this) {
            world()->Destroy(this);
            return;
        }
        instance.Reset(this);
        if (!Flow::FlowManagerAlive())
            world()->LoadScene(Flow::kBootScene, platform::LoadSceneMode::Additive);
    }
    void Start() override {
        if (instance.Get() == this) StartRoutine(ActivateOwnScene());
    }

  private:
    platform::Routine ActivateOwnScene() {
        world()->SetActiveScene(gameObject()->scene());
        co_await platform::NextFrame{};
    }
    static inline platform::Ref<ChapterLevelManager> instance;
};

}  // namespace Gloopa
