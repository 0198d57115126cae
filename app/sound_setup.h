#pragma once
// Opens the sound device for a run: window runs always try, headless runs only
// with --sound. No device means a silent game, reported as one info line.
namespace platform {
class World;
}

namespace gloopa_app {

struct Options;

void OpenSound(platform::World& world, const Options& opts);

/// Renders the music the loaded scene's players will start and the effects
/// its sound effects will play, so that neither the first frame nor the first
/// effect of the run pays for it. In the browser this runs while the page
/// waits for its GPU side to start (the window's context), which is otherwise
/// idle time.
void PrepareSceneSound(platform::World& world);

}  // namespace gloopa_app
