#include "game/level_management/monoscene/level_builder.h"

#include "game/level_management/monoscene/game_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MonosceneLevelManagement {

void LevelBuilder::Awake() {
    if (!GameManager::IsInstanced()) return;
    const LevelDesign* design = GameManager::CurrentLevelDesign();
    if (!design) {
        platform::Log::Error("LevelMono: chapter " + std::to_string(GameManager::CurrentChapter()) +
                             " has no slot " + std::to_string(GameManager::CurrentChapterLevel()) +
                             " to build a level from");
        return;
    }
    if (design->levelTemplate.empty()) {
        platform::Log::Error("LevelMono: level design '" + design->name + "' names no level template");
        return;
    }
    // The loader logs what went wrong with the file.
    platform::Assets().InstantiateTemplate(*world(), design->levelTemplate);
}

}  // namespace Gloopa::MonosceneLevelManagement

GLOOPA_COMPONENT(Gloopa::MonosceneLevelManagement::LevelBuilder, "MonosceneLevelManagement.LevelBuilder") {}
