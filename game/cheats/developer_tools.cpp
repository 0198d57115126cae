/*
 * Places one developer tool of each kind from its template, and restarts the game without losing
 * them. Placed tools are made persistent, and RestartGame later tells them from the other
 * persistent objects by their components. The debug panel's restart handler is connected during
 * static initialisation, so no setup call is needed.
 */
#include "game/cheats/developer_tools.h"

#include <string>

#include "game/cheats/hacker_helper.h"
#include "game/progress/game_manager.h"
#include "maker/morvo_utils/debug_canvas.h"
#include "maker/morvo_utils/debug_console.h"
#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Gloopa {

namespace {

// A tool that is already there and a template that fails to load both give 0, so the caller can
// simply add up the results.
template <class Marker>
int Place(platform::World& world, const char* templateName) {
    if (world.FindObjectOfType<Marker>(true)) return 0;
    std::string error;
    platform::SceneObject* o = platform::Assets().InstantiateTemplate(world, templateName, nullptr, &error);
    if (!o) {
        platform::Log::Error("Developer tools: " + error);
        return 0;
    }
    world.DontDestroyOnLoad(o);
    return 1;
}

bool IsDeveloperTool(const platform::SceneObject* root) {
    return root->GetComponentInChildren<MorvoUtils::DebugConsole>(true) ||
           root->GetComponentInChildren<MorvoUtils::DebugCanvas>(true) ||
           root->GetComponentInChildren<HackerHelper>(true);
}

// The panel's Restart starts the game afresh wherever the panel is.
const bool kRestartHooked = [] {
    // A restart asked for while no world is current does nothing.
    MorvoUtils::DebugCanvas::resetGameHandler = [](int buildIndex) {
        if (platform::World* w = platform::World::Current()) RestartGame(*w, buildIndex);
    };
    return true;
}();

}  // namespace

void RestartGame(platform::World& world, int buildIndex) {
    // The test looks at a root and everything beneath it, so a root holding a tool at any depth is
    // kept whole.
    for (platform::SceneObject* root : world.PersistentScene().GetRootGameObjects())
        if (!IsDeveloperTool(root)) world.Destroy(root);
    GameManager::StartSessionAgain();
    world.LoadScene(buildIndex);
}

int SpawnDeveloperTools(platform::World& world) {
    const int consoles = Place<MorvoUtils::DebugConsole>(world, "dev/debug_console");
    // Over a game being played the log starts see-through, letting touches
    // reach the game under it; its button brings the opaque look back.
    if (consoles > 0)
        if (auto* c = world.FindObjectOfType<MorvoUtils::DebugConsole>(true); c && !c->isTransparent)
            c->ChangeAlpha();
    return consoles + Place<MorvoUtils::DebugCanvas>(world, "dev/debug_panel") +
           Place<HackerHelper>(world, "dev/cheat_keys");
}

}  // namespace Gloopa
