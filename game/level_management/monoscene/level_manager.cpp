/*
 * Forwards this flow's level changes to its GameManager and registers the level manager's fields.
 * Keeping the forwarding bodies here spares the header from including the game manager's.
 */
#include "game/level_management/monoscene/level_manager.h"

#include "game/level_management/monoscene/game_manager.h"
#include "platform/core/reflect.h"

namespace Gloopa::MonosceneLevelManagement {

bool LevelManager::FlowManagerAlive() { return GameManager::IsInstanced(); }
void LevelManager::LoadNextLevel() { GameManager::LoadNextLevel(); }
void LevelManager::ResetLevel() { GameManager::ResetLevel(); }

}  // namespace Gloopa::MonosceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MonosceneLevelManagement::LevelManager, "MonosceneLevelManagement.LevelManager") {
    using L = Gloopa::MonosceneLevelManagement::LevelManager;
    // These members are inherited, so &L::levelDesign is a pointer to a base class's member; the
    // field type is given explicitly.
    t.Field<Gloopa::LevelDesign>("levelDesign", &L::levelDesign);
    t.Field<bool>("gameIsPaused", &L::gameIsPaused);
    t.Field<bool>("gameIsWon", &L::gameIsWon);
    t.Field<bool>("gameIsLost", &L::gameIsLost);
}
