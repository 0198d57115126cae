#pragma once
// The developer tools of a developer run (--dev): the log console, the debug
// panel with its frame-rate display, and the cheat keys, placed from their
// templates (dev/debug_console, dev/debug_panel, dev/cheat_keys) and kept
// alive across scene loads, so every scene of the run has them. A kind the
// loaded scenes already hold is not placed twice. The console starts in its
// see-through look, so touches reach the game under it.
namespace platform {
class World;
}

namespace Gloopa {

/// Places the tools that are missing; returns how many were placed. A
/// template that does not load logs its error and is skipped.
int SpawnDeveloperTools(platform::World& world);

/// The debug panel's Restart: every object kept alive across loads goes (the
/// level manager, the analytics objects, ...) but the developer tools, the
/// session starts again (start screen shown), and the scene of that build
/// index loads, so the game begins afresh with one of each manager.
void RestartGame(platform::World& world, int buildIndex);

}  // namespace Gloopa
