#pragma once
// Brings a world up for the project, the same way for the game, the tests and
// the benchmarks: the assets folder (the world's asset database), the
// settings (build list, tags, layer names and the layer collision matrix),
// the scene factory, the animator controllers, the blob shadows' ground probe,
// the projector of world-space canvases and, with a data folder, the SDK
// event store. Every service goes with the world.
#include <string>

namespace platform {

class World;
class AssetDatabase;

struct WorldSetup {
    /// The assets folder; empty: AssetDatabase::DefaultRoot().
    std::string assetsRoot;
    /// Where the SDK layers store their events; empty: nowhere.
    std::string dataDir;
};

/// Sets up `world`, which must be the current one (the one made last). Returns
/// "" or the error naming the file at fault.
std::string SetUpWorld(World& world, const WorldSetup& setup = {});

/// The asset database the world was set up with (the default one when none).
AssetDatabase& WorldAssets(World& world);

}  // namespace platform
