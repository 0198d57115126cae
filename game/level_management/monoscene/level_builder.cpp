/*
 * When the level scene wakes, clones the template named by the current slot's design into the
 * world, or fails the scene's load with a message that points to the authored data concerned.
 */
#include "game/level_management/monoscene/level_builder.h"

#include "game/level_management/monoscene/game_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa::MonosceneLevelManagement {

void LevelBuilder::Awake() {
    // Has to come before the design lookup: with no manager the design is null too, and the scene
    // would fail to load instead of staying empty.
    if (!GameManager::IsInstanced()) return;
    // A level that cannot be built fails the scene's load: an empty tower
    // would be played for ever.
    platform::Scene& scene = *gameObject()->scene();
    const LevelDesign* design = GameManager::CurrentLevelDesign();
    if (!design) {
        world()->FailSceneLoad(
            scene, "LevelMono: chapter " + std::to_string(GameManager::CurrentChapter()) + " has no slot " +
                       std::to_string(GameManager::CurrentChapterLevel()) + " to build a level from");
        return;
    }
    // Both messages below start with the design's source and this field's name, so an author can
    // find the value to correct.
    const std::string place = design->source + "/levelTemplate";
    if (design->levelTemplate.empty()) {
        world()->FailSceneLoad(scene,
                               place + ": level design '" + design->name + "' names no level template");
        return;
    }
    std::string error;
    if (!platform::Assets().InstantiateTemplate(*world(), design->levelTemplate, nullptr, &error))
        world()->FailSceneLoad(scene,
                               place + ": level design '" + design->name + "' cannot be built: " + error);
}

}  // namespace Gloopa::MonosceneLevelManagement

// Nothing is authored on the component itself; its input comes from the manager's current slot.
GLOOPA_COMPONENT(Gloopa::MonosceneLevelManagement::LevelBuilder, "MonosceneLevelManagement.LevelBuilder") {}
