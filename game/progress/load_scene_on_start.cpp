/*
 * Checks an authored build index against the world's build list, then asks for that scene.
 */
#include "game/progress/load_scene_on_start.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace Gloopa {

void LoadSceneOnStart::Start() {
    platform::World* w = world();
    // With two scenes listed, 0 and 1 pass; -1 and 2 log an error and load nothing.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(w->buildList().size())) {
        platform::Log::Error("LoadSceneOnStart: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    w->LoadScene(buildIndex);
}

}  // namespace Gloopa

GLOOPA_COMPONENT(Gloopa::LoadSceneOnStart, "LoadSceneOnStart") {
    t.Field("buildIndex", &Gloopa::LoadSceneOnStart::buildIndex);
}
