#include "game/level_management/multiscene/level_manager.h"

#include "game/level_management/multiscene/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MultisceneLevelManagement {

void LevelManager::Awake() {
    if (LevelManager* first = instance.Get(); first && first != this) {
        world()->Destroy(this);
        return;
    }
    instance.Reset(this);
    if (!GameManager::IsInstanced()) world()->LoadScene(kBootScene, platform::LoadSceneMode::Additive);
}

void LevelManager::Start() {
    if (instance.Get() == this) StartRoutine(ActivateOwnScene());
}

platform::Routine LevelManager::ActivateOwnScene() {
    world()->SetActiveScene(gameObject()->scene());
    co_await platform::NextFrame{};
}

void LevelManager::LoadNextLevel() { GameManager::LoadNextLevel(); }
void LevelManager::ResetLevel() { GameManager::ResetLevel(); }

void LevelManager::WinGame() {
    OnWinGame.Raise();
    if (LevelManager* lm = instance.Get()) lm->gameIsWon = true;
    PauseGame(true);
}

void LevelManager::LoseGame() {
    OnLoseGame.Raise();
    if (LevelManager* lm = instance.Get()) lm->gameIsLost = true;
    PauseGame(true);
}

void LevelManager::PauseGame(bool value) {
    if (LevelManager* lm = instance.Get()) lm->gameIsPaused = value;
    if (value)
        OnPauseGame.Raise();
    else
        OnUnpauseGame.Raise();
}

}  // namespace Gloopa::MultisceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MultisceneLevelManagement::LevelManager, "MultisceneLevelManagement.LevelManager") {
    using L = Gloopa::MultisceneLevelManagement::LevelManager;
    t.Field("levelDesign", &L::levelDesign);
    t.Field("gameIsPaused", &L::gameIsPaused);
    t.Field("gameIsWon", &L::gameIsWon);
    t.Field("gameIsLost", &L::gameIsLost);
}
