#pragma once
// Opens the sound device for a run: window runs always try, headless runs only
// with --sound. No device means a silent game, reported as one info line.
namespace platform {
class World;
}

namespace gloopa_app {

struct Options;

void OpenSound(platform::World& world, const Options& opts);

}  // namespace gloopa_app
