/*
 * Connects the per-level manager to the scene-per-level flow by passing its level changes to that
 * flow's GameManager, and registers its fields. The GameManager include is needed only here, not
 * in the header.
 */
#include "game/level_management/multiscene/level_manager.h"

#include "game/level_management/multiscene/game_manager.h"
#include "platform/core/reflect.h"

namespace Gloopa::MultisceneLevelManagement {

bool LevelManager::FlowManagerAlive() { return GameManager::IsInstanced(); }
void LevelManager::LoadNextLevel() { GameManager::LoadNextLevel(); }
void LevelManager::ResetLevel() { GameManager::ResetLevel(); }

}  // namespace Gloopa::MultisceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MultisceneLevelManagement::LevelManager, "MultisceneLevelManagement.LevelManager") {
    using L = Gloopa::MultisceneLevelManagement::LevelManager;
    // The field types are written out because these members are inherited, which makes
    // &L::levelDesign a pointer to a base class's member.
    t.Field<Gloopa::LevelDesign>("levelDesign", &L::levelDesign);
    t.Field<bool>("gameIsPaused", &L::gameIsPaused);
    t.Field<bool>("gameIsWon", &L::gameIsWon);
    t.Field<bool>("gameIsLost", &L::gameIsLost);
}
